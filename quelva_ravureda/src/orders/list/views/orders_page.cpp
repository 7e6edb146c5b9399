#include "quelva_ravureda/src/orders/list/views/orders_page.h"

#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"

#include <QVBoxLayout>

namespace ravureda {

namespace {

QVariantMap ordersRouteQuery(const PageRequest& request) {
  QVariantMap query;
  for (const auto& item : request.match.location.query) query.insert(item.first, item.second);
  return query;
}

}  // namespace

OrdersPage::OrdersPage(OrdersSession session, const PageRequest& request, QWidget* parent)
    : QWidget(parent), bloc_(std::make_unique<OrdersBloc>()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new OrdersView(*bloc_, std::move(session), request.match.pathParameters.value(QStringLiteral("storeId")),
                         ordersRouteQuery(request), this);
  layout->addWidget(view_);
}

// The view goes first: it still reads the holder while it is destroyed.
OrdersPage::~OrdersPage() {
  delete view_;
  bloc_->close();
}

void OrdersPage::routeChanged(const PageRequest& request) {
  view_->setRouteStoreId(request.match.pathParameters.value(QStringLiteral("storeId")));
}

void registerOrdersPage(PageRegistry& pages, OrdersSession session) {
  pages.registerPage(QStringLiteral("OrdersPage"),
                     [session](const PageRequest& request) { return new OrdersPage(session, request); });
}

}  // namespace ravureda
