#pragma once
// The orders screen of a generated store, for the benchmarks of its steps:
// the double (bench_platform.h) given `count` generated orders of the store
// (one page holds them all, as the screen reads a whole store), half of them
// sent to Ecotrack (every second pair sharing a tracking, as a split parcel
// does) and a quarter to Maystro, and the screen opened over them with the
// store's carrier integrations, shown until its list holds every order and
// the event loop is quiet.

#include "bench/bench_platform.h"
#include "bench/bench_quiet.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/order_generator.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace bench_support {

// The sample store whose record carries every carrier's integration.
inline const QString kOrdersBenchStore = QStringLiteral("sto_sahel02");

// Generates the store's orders in the double once; how many it lists.
inline int ordersBenchStoreFilled(int count) {
  static int listed = [count] {
    fake_platform::FakePlatform& platform = benchPlatform();
    platform.setDefaultPageSize(count + 1000);
    fake_platform::addGeneratedOrders(platform, kOrdersBenchStore, count);
    const std::string store = kOrdersBenchStore.toStdString();
    int n = 0;
    for (fake_platform::Json& order : platform.mutableCollection(QStringLiteral("orders"))) {
      if (!order.is_object() || order.value("storeId", std::string()) != store) continue;
      fake_platform::Json delivery;
      if (n % 2 == 0) {
        delivery["service"] = "ecotrack";
        delivery["payload"]["tracking"] = "ECO-" + std::to_string(n / 4);
      } else if (n % 4 == 1) {
        delivery["service"] = "maystroDelivery";
        delivery["payload"]["orderId"] = "M-" + std::to_string(n);
      }
      if (!delivery.is_null()) order["metadata"]["delivery"] = std::move(delivery);
      ++n;
    }
    return n;
  }();
  return listed;
}

struct OrdersBenchScreen {
  quelva::Store store;
  ravureda::OrdersBloc bloc;
  std::unique_ptr<ravureda::OrdersView> view;
  QLineEdit* search = nullptr;

  explicit OrdersBenchScreen(int count) {
    // The store's sample orders are listed with the generated ones.
    const int listed = std::min(count, ordersBenchStoreFilled(count));
    store = quelva::Store::fromJson(
        quelva::Json(benchPlatform().record(fake_platform::FakePlatform::kStores, kOrdersBenchStore)));
    ravureda::OrdersSession session;
    session.currentStore = [this] { return std::optional<quelva::Store>(store); };
    session.signedInUserId = [] { return std::optional<QString>(QStringLiteral("usr_merchant01")); };
    view = std::make_unique<ravureda::OrdersView>(bloc, session, kOrdersBenchStore, QVariantMap{});
    view->resize(1280, 800);
    view->show();
    search = view->findChild<QLineEdit*>(QStringLiteral("ordersSearch"));
    if (!search) throw std::runtime_error("the orders screen has no search field");
    spinUntil([&] { return bloc.state().visible && bloc.state().visible->size() >= listed; }, std::chrono::minutes(5));
    if (!bloc.state().visible || bloc.state().visible->size() < listed)
      throw std::runtime_error("the orders screen did not list the store");
    untilQuiet();
  }

  // Lets a typed search settle as it does on screen: the pause in the
  // typing passes (the holder's is shorter) and the page it asked for
  // arrives.
  void settle() {
    QEventLoop pause;
    QTimer::singleShot(600, &pause, &QEventLoop::quit);
    pause.exec();
    spinUntil([&] { return bloc.state().status != ravureda::FetchStatus::loading; }, std::chrono::minutes(5));
    untilQuiet();
  }
};

}  // namespace bench_support
