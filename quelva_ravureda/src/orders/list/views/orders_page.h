#pragma once
// The page of "/stores/:storeId/orders": one orders holder for the visit,
// closed with the page, above the orders view, and the order form beside the
// list (in the panel of wide windows, in the sheet of narrow ones) for a new
// order or the focused one. A saved order goes into the list at once.
// Every change of the form's order inside the screen is asked for first
// (OrdersView::setFormChangeCheck): one that would replace an edited form
// asks the one leave question (askToDropDrafts) naming its draft; Cancel
// keeps the form, its edit and the order it shows.

#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "quelva_ravureda/src/orders/update/order_form_services.h"
#include "quelva_ravureda/src/router/page_registry.h"

#include <QWidget>

#include <memory>

namespace ravureda {

class CreateOrUpdateOrderForm;
class OrdersBloc;

class OrdersPage final : public QWidget, public RoutedPage, public DraftHolder {
  Q_OBJECT

 public:
  // `formServices` gives the form's services for the current store; none
  // (or no function) leaves the form out.
  using FormServices = std::function<std::optional<OrderFormServices>()>;
  OrdersPage(OrdersSession session, FormServices formServices, const PageRequest& request, QWidget* parent = nullptr);
  ~OrdersPage() override;

  void routeChanged(const PageRequest& request) override;
  // The order form's draft.
  [[nodiscard]] QString unsavedDraft() const override;

  [[nodiscard]] OrdersBloc& bloc() const { return *bloc_; }
  [[nodiscard]] OrdersView& view() const { return *view_; }
  // The form on show; null before the first request of one.
  [[nodiscard]] CreateOrUpdateOrderForm* form() const { return form_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showForm(const OrderRef& order);
  // The form on show goes on showing `order` (showForm keeps it).
  [[nodiscard]] bool keepsForm(const OrderRef& order) const;
  // Into the panel or the sheet, whichever the view's width shows.
  void placeForm();
  // The editor's question before a change of the form's order (another
  // card, the sheet's close, the add button) replaces an edited form.
  QCoro::Task<bool> mayReplaceForm(OrderRef next);

  std::unique_ptr<OrdersBloc> bloc_;
  OrdersView* view_ = nullptr;
  FormServices formServices_;
  CreateOrUpdateOrderForm* form_ = nullptr;
};

// Registers "OrdersPage"; `session` gives the current store and user.
void registerOrdersPage(PageRegistry& pages, OrdersSession session, OrdersPage::FormServices formServices = {});

}  // namespace ravureda
