#pragma once
// The orders screen against the test double: the platform client signed in
// as the sample merchant, English, the sample store as the current store,
// and the screen's holder. Tests open the view themselves, each at its size.

#include "quelva/core/quelva.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <QApplication>
#include <QWidget>

#include <memory>

namespace ravureda::testing_orders {

inline const QString kScreenStore = QStringLiteral("sto_atlas01");

// The shown widget of that object name (a dialog, a menu's window); null
// while none shows.
template <typename T>
[[nodiscard]] T* shownNamed(const QString& name) {
  for (QWidget* widget : QApplication::allWidgets())
    if (widget->objectName() == name && widget->isVisible()) return qobject_cast<T*>(widget);
  return nullptr;
}

class OrdersScreenFixture : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    quelva::qv().setRealtimeBaseUrl(hostUrl());
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    setLocale(AppLocale::en);
    store = quelva::Store::fromJson(quelva::Json(server().record(fake_platform::FakePlatform::kStores, kScreenStore)));
    session.currentStore = [this] { return std::optional<quelva::Store>(store); };
    session.signedInUserId = [] { return std::optional<QString>(QStringLiteral("usr_merchant01")); };
  }
  void TearDown() override {
    view.reset();
    resetApplicationLocale();
    FreshQuelvaTest::TearDown();
  }
  // As the root does: the new texts first, then the application's switch,
  // whose language change the views retranslate on.
  static void setLocale(AppLocale locale) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    test_support::drainEvents();
  }

  quelva::Store store;
  OrdersSession session;
  OrdersBloc bloc;
  std::unique_ptr<OrdersView> view;
};

}  // namespace ravureda::testing_orders
