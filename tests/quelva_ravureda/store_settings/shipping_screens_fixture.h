#pragma once
// What the shipping screens' tests share: the client signed in as the sample
// merchant against a fresh test double, the application's stores holder
// over it, and the texts of the snack bars as they show.

#include "quelva/core/quelva.h"
#include "quelva/shipping/shipping_price.h"
#include "quelva/shipping/shipping_price_repository.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QStringList>

#include <memory>

namespace ravureda::shipping_testing {

// Every snack bar's text as it shows, while `context` lives.
inline QStringList* collectSnackTexts(QObject* context) {
  auto* texts = new QStringList;
  QObject::connect(&SnackBarQueue::instance(), &SnackBarQueue::snackBarShown, context, [texts](SnackBarView* bar) {
    const auto labels = bar->findChildren<QLabel*>(QStringLiteral("snackBarText"));
    texts->append(labels.isEmpty() ? QString() : labels.first()->text());
  });
  QObject::connect(context, &QObject::destroyed, [texts] { delete texts; });
  return texts;
}

class ShippingScreensTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    stores = std::make_unique<ReravuzaStoresBloc>(quelva::qv());
  }
  // The screens go first (closeScreens), then the holder.
  void TearDown() override {
    SnackBarQueue::instance().clear();
    closeScreens();
    stores.reset();
    FreshQuelvaTest::TearDown();
  }
  virtual void closeScreens() {}
  // A further price table of the store, made on the platform.
  [[nodiscard]] static quelva::ShippingPrice addPriceTable(const QString& storeId, const QString& name,
                                                           quelva::ShippingPriceStatus status) {
    quelva::ShippingPriceCreate create;
    create.name = name;
    create.storeId = storeId;
    create.status = status;
    const quelva::Json params;
    return test_support::runTask(quelva::qv().shippingPrices().create(create, params));
  }
  // Makes `id` the holder's current store, with its shipping methods.
  void findStore(const QString& id) {
    stores->add(stores_event::Find{id});
    ASSERT_TRUE(test_support::waitUntil([&] { return !stores->isBusy() && stores->state().store; }));
  }

  std::unique_ptr<ReravuzaStoresBloc> stores;
};

}  // namespace ravureda::shipping_testing
