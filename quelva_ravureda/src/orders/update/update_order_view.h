#pragma once
// The order editing screen: the order form alone on a page, empty to create
// an order or filled with the order it first fetches by id, behind a warning
// when another member is reviewing that order.

#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/orders/update/order_form_services.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace quelva {
class Quelva;
}

namespace ravureda {

class CreateOrUpdateOrderForm;
class PageRegistry;
class UpdateOrderBloc;

class UpdateOrderView final : public QWidget, public DraftHolder {
  Q_OBJECT

 public:
  // `bloc` is the page's; `onLeave` goes back (the warning's "Cancel").
  UpdateOrderView(UpdateOrderBloc& bloc, OrderFormServices services, std::optional<QString> orderId,
                  std::function<void()> onLeave, QWidget* parent = nullptr);

  [[nodiscard]] CreateOrUpdateOrderForm* form() const { return form_; }
  // The order form's draft.
  [[nodiscard]] QString unsavedDraft() const override;
  [[nodiscard]] bool reviewWarningPassed() const { return reviewWarningPassed_; }

 private:
  void render();
  void setContent(QWidget* content);

  UpdateOrderBloc& bloc_;
  OrderFormServices services_;
  std::function<void()> onLeave_;
  const bool editsOrder_;
  bool reviewWarningPassed_ = false;
  // The state the content was built for: a new state builds a new form.
  int builtFor_ = -1;
  QWidget* content_ = nullptr;
  CreateOrUpdateOrderForm* form_ = nullptr;
};

// UpdateOrderPage: a new holder for each order id, closed with the page.
class UpdateOrderPage final : public QWidget {
  Q_OBJECT

 public:
  UpdateOrderPage(OrderFormServices services, std::optional<QString> orderId, std::function<void()> onLeave,
                  QWidget* parent = nullptr);

  [[nodiscard]] UpdateOrderBloc& bloc() const { return *bloc_; }
  [[nodiscard]] UpdateOrderView* view() const { return view_; }

 private:
  UpdateOrderBloc* bloc_;
  UpdateOrderView* view_;
};

// The form's services over the platform client, for `store`; lines are added
// through the product chooser of the record pickers.
[[nodiscard]] OrderFormServices orderFormServicesOf(quelva::Quelva& qv, quelva::Store store,
                                                    std::optional<QString> signedInUserId);

// Registers "UpdateOrderPage". `servicesFor` gives the form's services for
// the current store (none outside a store: the page then shows an error);
// `goBack` leaves the screen.
void registerUpdateOrderPage(PageRegistry& pages, std::function<std::optional<OrderFormServices>()> servicesFor,
                             std::function<void()> goBack);

}  // namespace ravureda
