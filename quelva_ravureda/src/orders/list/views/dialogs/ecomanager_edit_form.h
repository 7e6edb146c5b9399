#pragma once
// The Ecomanager edit form: one order's package corrected before it goes to
// the carrier (customer, place, product lines, shipping price, notes), with
// the platform's errors under the fields they name. The values start from
// the package, falling back on the order; the form gives back the corrected
// order, or nothing when closed.

#include "quelva/core/json.h"
#include "quelva/orders/order.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_payload.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"

#include <qcorotask.h>

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace ravureda {

class DispatchChoiceField;
class DispatchForm;
class DispatchSwitchRow;
class DispatchTextField;

// One product line as its fields show it.
struct EcomanagerProductLine {
  QString sku;
  QString quantity;
  QString price;
  bool operator==(const EcomanagerProductLine&) const = default;
};

// The package's product objects, else the order's items; quantities and
// prices rounded to whole numbers.
[[nodiscard]] QList<EcomanagerProductLine> ecomanagerProductsOf(const quelva::Json& payload,
                                                                const quelva::Order& order);

// What the form edits.
struct EcomanagerEditValues {
  QString customerName;
  QString customerPhone;
  QString customerPhone2;
  QString wilaya;
  QString commune;
  QString address;
  QString note;
  double total = 0;  // shown only
  double totalShipping = 0;
  double totalDiscount = 0;
  bool isStopdesk = false;
  std::optional<QString> email;
  std::optional<QString> refererUrl;
  QString sourceOrderId;
  QString sourceOrderNumber;
  QList<EcomanagerProductLine> products;

  [[nodiscard]] static EcomanagerEditValues of(const quelva::Json& payload, const quelva::Order& order);
  [[nodiscard]] EcomanagerOrder buildOrder() const;
};

// A product field's message: the line's own key, then "products.<field>",
// then the field alone.
[[nodiscard]] std::optional<QString> ecomanagerProductError(const std::optional<LaravelValidationError>& error,
                                                            int line, const QString& field);
[[nodiscard]] bool ecomanagerProductLineHasError(const std::optional<LaravelValidationError>& error, int line);

class EcomanagerEditForm final : public QWidget {
  Q_OBJECT

 public:
  EcomanagerEditForm(FormKey& key, const quelva::Json& payload, const quelva::Order& order,
                     KeptRefusal error, QWidget* parent = nullptr);
  // Opens with the note `standing` words, worded when shown until
  // updateValidationError replaces it.
  void showStanding(std::function<std::optional<QString>()> standing);

  [[nodiscard]] const EcomanagerEditValues& values() const { return values_; }
  // The refusal the form shows, worded now.
  [[nodiscard]] std::optional<LaravelValidationError> validationError() const { return error_.read(); }
  void updateValidationError(KeptRefusal error);
  // After a refused submit, the shell's line: the refusal's summary, else a
  // request to correct the highlighted fields; worded again on a change of
  // language while the shell shows it.
  void showRefused();
  [[nodiscard]] EcomanagerOrder buildOrder() const { return values_.buildOrder(); }

  [[nodiscard]] DispatchForm& form() const { return *form_; }
  // By error key: "full_name", "telephone", "telephone_2", "address",
  // "total_shipping", "note"; a product line's by "products.<line>.<field>".
  [[nodiscard]] DispatchTextField* field(const QString& key) const;
  [[nodiscard]] DispatchChoiceField* wilayaField() const { return wilaya_; }
  [[nodiscard]] DispatchChoiceField* communeField() const { return commune_; }
  [[nodiscard]] QList<QWidget*> productBoxes() const { return boxes_; }
  // Whether a product box shows the red border of a server error.
  [[nodiscard]] bool productBoxMarked(int line) const;
  void addProduct();
  void removeProduct(int line);

 private:
  void buildProducts();
  void renderPlaces();

  EcomanagerEditValues values_;
  // Kept to be worded when shown (KeptRefusal).
  KeptRefusal error_;
  bool refusedShown_ = false;
  DispatchForm* form_;
  QList<DispatchTextField*> fields_;
  QList<DispatchTextField*> productFields_;
  QList<QWidget*> boxes_;
  QList<bool> boxMarks_;
  QVBoxLayout* productColumn_ = nullptr;
  DispatchChoiceField* wilaya_;
  DispatchChoiceField* commune_;
  DispatchSwitchRow* stopdesk_;
};

// The send step the single-send dialog gives the form: it reports the
// refusal through `sync` and answers whether the order was accepted.
using EcomanagerSubmit = std::function<QCoro::Task<bool>(
    EcomanagerOrder order, std::function<void(KeptRefusal)> sync)>;

// The title and the submit label word themselves when drawn (a FormText of
// the tables), so that the dialog follows a change of language.
struct EcomanagerEditArguments {
  QIcon submitIcon;
  FormText submitLabel;
  quelva::Json payload;
  KeptRefusal error;
  quelva::Order order;
  FormText title;
  EcomanagerSubmit onSubmit;  // may be empty
  // The note the form opens with instead of `error` (what the dispatch
  // ledger knows of the order), worded again on a change of language until
  // a send's answer replaces it; none: no note.
  std::function<std::optional<QString>()> standing;
};

// Opens the form over `context`. `onDone` gets the built order when the
// form closes with it (after `onSubmit` accepted it, when given).
FormDialog* openEditEcomanagerOrder(QWidget* context, const EcomanagerEditArguments& arguments,
                                    std::function<void(EcomanagerOrder)> onDone);
// The same as a value: the corrected order, or none.
QCoro::Task<std::optional<EcomanagerOrder>> showEditEcomanagerOrder(QWidget* context, EcomanagerEditArguments arguments);

}  // namespace ravureda
