#include "quelva_ravureda/src/orders/list/views/orders_page.h"

#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/update/create_or_update_order_form.h"
#include "quelva_ravureda/src/router/router.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace ravureda {

namespace {

QVariantMap ordersRouteQuery(const PageRequest& request) {
  QVariantMap query;
  for (const auto& item : request.match.location.query) query.insert(item.first, item.second);
  return query;
}

}  // namespace

OrdersPage::OrdersPage(OrdersSession session, FormServices formServices, const PageRequest& request, QWidget* parent)
    : QWidget(parent),
      DraftHolder(this),
      bloc_(std::make_unique<OrdersBloc>()),
      formServices_(std::move(formServices)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new OrdersView(*bloc_, std::move(session), request.match.pathParameters.value(QStringLiteral("storeId")),
                         ordersRouteQuery(request), this);
  layout->addWidget(view_);
  connect(view_, &OrdersView::formOrderChanged, this, &OrdersPage::showForm);
  view_->setFormChangeCheck([this](const OrderRef& next) { return mayReplaceForm(next); });
  view_->installEventFilter(this);
}

QString OrdersPage::unsavedDraft() const { return form_ ? form_->unsavedDraft() : QString(); }

QCoro::Task<bool> OrdersPage::mayReplaceForm(OrderRef next) {
  const QString line = unsavedDraft();
  if (line.isEmpty() || keepsForm(next)) co_return true;
  QPointer<OrdersPage> self(this);
  // Built before the await: g++ 12 has miscompiled temporaries made inside one.
  QStringList lost{line};
  const bool dropped = co_await askToDropDrafts(this, std::move(lost));
  co_return dropped && self;
}

bool OrdersPage::keepsForm(const OrderRef& order) const {
  // What the merchant typed into a form of the same order stays (a new
  // order's form stays for the next opening). The panel keeps its form for
  // the order's id and takes the newer copy of the order (its history); the
  // sheet's form is that of the order as it is now, so a changed order
  // starts a fresh one.
  if (!form_) return false;
  const auto& held = form_->state().order;
  const bool sameOrder = order ? held && held->id == order->id : !held;
  return sameOrder && (!order || view_->isWide() || form_->bloc().givenOrder() == *order);
}

void OrdersPage::showForm(const OrderRef& order) {
  const auto services = formServices_ ? formServices_() : std::nullopt;
  if (!services) return;
  if (keepsForm(order)) {
    if (order) form_->bloc().add(order_form_event::GiveOrder{*order});
    placeForm();
    return;
  }
  delete form_;
  CreateOrUpdateOrderForm::Options options;
  if (order) options.order = *order;
  form_ = new CreateOrUpdateOrderForm(*services, std::move(options));
  form_->setObjectName(QStringLiteral("ordersScreenForm"));
  connect(form_, &CreateOrUpdateOrderForm::saved, this, [this](const quelva::Order& saved, bool created) {
    if (created) {
      bloc_->add(orders_event::Add{saved});
    } else {
      bloc_->add(orders_event::Edit{saved});
    }
  });
  placeForm();
}

void OrdersPage::placeForm() {
  // The wide window's panel is never blank: with no order focused it holds
  // the form for a new one.
  if (!form_ && view_->isWide()) return showForm(OrderRef());
  if (!form_) return;
  QWidget& slot = view_->isWide() ? view_->formPanelSlot() : view_->formSheetSlot();
  if (form_->parentWidget() != &slot) slot.layout()->addWidget(form_);
  form_->show();
}

bool OrdersPage::eventFilter(QObject* watched, QEvent* event) {
  // The view settles its layout in its own handler, after this one.
  if (watched == view_ && event->type() == QEvent::Resize) {
    QMetaObject::invokeMethod(this, &OrdersPage::placeForm, Qt::QueuedConnection);
  }
  return QWidget::eventFilter(watched, event);
}

// The view goes first: it still reads the holder while it is destroyed.
OrdersPage::~OrdersPage() {
  delete view_;
  bloc_->close();
}

void OrdersPage::routeChanged(const PageRequest& request) {
  view_->setRouteStoreId(request.match.pathParameters.value(QStringLiteral("storeId")));
}

void registerOrdersPage(PageRegistry& pages, OrdersSession session, OrdersPage::FormServices formServices) {
  pages.registerPage(QStringLiteral("OrdersPage"), [session, formServices](const PageRequest& request) {
    return new OrdersPage(session, formServices, request, request.parent);
  });
}

}  // namespace ravureda

#include "moc_orders_page.cpp"
