#pragma once
// The Yalidine parcel edit dialog: one prepared request corrected before it
// goes out, in a centred modal form. It sends nothing: it gives the
// corrected request back, or nothing when closed without submitting. Its
// only requests are the commune and centre look-ups of the matcher.

#include "quelva/integrations/yalidine/yalidine_order_create_request.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"

#include <qcorotask.h>

#include <QIcon>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace quelva {
class HttpClient;
}

namespace ravureda {

class DispatchChoiceField;
class DispatchForm;
class DispatchPicker;
class DispatchLoadingPlace;
class DispatchSwitchRow;
class DispatchTextField;
class YalidineAddressMatcher;

// The title and the submit label word themselves when drawn (a FormText of
// the tables), so that the dialog follows a change of language.
struct YalidineEditArguments {
  QIcon submitIcon;
  FormText submitLabel;
  quelva::YalidineOrderCreateRequest request;
  // The last attempt's refusal: shown until the dialog closes, worded when
  // the form reads it.
  KeptRefusal serverError;
  quelva::Order order;
  quelva::Store store;
  FormText title;
  // The platform client the wilayas' communes and centres are asked through.
  quelva::HttpClient& http;
};

// The wilaya the dialog opens on: the order's own shipping state (not the
// request's), matched by name when it is no code, else "09".
[[nodiscard]] QString yalidineEditOpeningState(const quelva::Order& order);

class YalidineEditForm final : public QWidget {
  Q_OBJECT

 public:
  YalidineEditForm(FormKey& key, const YalidineEditArguments& arguments, QWidget* parent = nullptr);
  ~YalidineEditForm() override;

  [[nodiscard]] const quelva::YalidineOrderCreateRequest& request() const;
  [[nodiscard]] YalidineAddressMatcher& matcher() const { return *matcher_; }
  [[nodiscard]] DispatchForm& form() const { return *form_; }
  [[nodiscard]] DispatchTextField* field(const QString& key) const;
  [[nodiscard]] DispatchPicker* wilayaPicker() const { return wilaya_; }
  [[nodiscard]] DispatchPicker* communePicker() const { return commune_; }
  [[nodiscard]] DispatchChoiceField* centreField() const { return centre_; }
  [[nodiscard]] DispatchSwitchRow* freeShippingSwitch() const { return freeShipping_; }
  [[nodiscard]] DispatchSwitchRow* stopDeskSwitch() const { return stopDesk_; }
  [[nodiscard]] DispatchSwitchRow* insuranceSwitch() const { return insurance_; }
  // Starts the first commune load (once the dialog stands).
  QCoro::Task<void> loadInitialCommunes();

 private:
  void edit(const quelva::YalidineRequestChanges& changes);
  void pickWilaya(const QString& code);
  QCoro::Task<void> pickCommune(QString name);
  QCoro::Task<void> setStopDesk(bool on);
  void render();

  YalidineAddressMatcher* matcher_;
  DispatchForm* form_;
  QList<DispatchTextField*> fields_;
  DispatchPicker* wilaya_;
  DispatchPicker* commune_;
  DispatchChoiceField* centre_;
  DispatchLoadingPlace* centrePlace_ = nullptr;
  DispatchSwitchRow* insurance_;
  DispatchSwitchRow* freeShipping_;
  DispatchSwitchRow* stopDesk_;
};

// Opens the dialog over `context`; `onSubmit` gets the request when the
// merchant submits, and the dialog then closes. Closing any other way calls
// nothing.
FormDialog* openEditYalidineOrder(QWidget* context, const YalidineEditArguments& arguments,
                                  std::function<void(quelva::YalidineOrderCreateRequest)> onSubmit);

// The dialog as a value: the corrected request, or none.
QCoro::Task<std::optional<quelva::YalidineOrderCreateRequest>> showEditYalidineOrder(
    QWidget* context, QIcon submitIcon, FormText submitLabel, quelva::YalidineOrderCreateRequest request,
    KeptRefusal serverError, quelva::Order order, quelva::Store store, FormText title,
    quelva::HttpClient& http);

}  // namespace ravureda
