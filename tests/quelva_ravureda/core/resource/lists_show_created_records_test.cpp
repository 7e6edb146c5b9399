// Every list a merchant returns to after creating a record elsewhere (a
// wizard, a dialog, a form on another screen) against the double: the record
// made through the repository the program shares is listed as soon as the
// platform has answered its create, before any realtime word of it, and the
// echo of it (as the list's realtime handling takes it) leaves it listed
// once. A list of records that some path creates gets a row here.

#include "quelva/categories/category_repository.h"
#include "quelva/core/quelva.h"
#include "quelva/orders/order_repository.h"
#include "quelva/product_landing_pages/landing_page_defaults.h"
#include "quelva/product_landing_pages/product_landing_page_repository.h"
#include "quelva/products/product_repository.h"
#include "quelva/realtime/landing_page_events.h"
#include "quelva/shipping/shipping_price_repository.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/product_landing_pages_bloc.h"
#include "quelva_ravureda/src/products/list/bloc/products_bloc.h"
#include "quelva_ravureda/src/shipping_prices/list/shipping_prices_list_cubit.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace ravureda {
namespace {

using test_support::waitUntil;

const QString kCreatedStore = QStringLiteral("sto_atlas01");

template <typename T>
QString listedIdOf(const T& record) {
  if constexpr (requires { record->id; })
    return record->id;
  else
    return record.id;
}

template <typename List>
QStringList listedIds(const List& records) {
  QStringList ids;
  for (const auto& record : records) ids.append(listedIdOf(record));
  return ids;
}

// One list, opened over the store and loaded; then a record created as the
// path creates it, and its echo.
class CreatedList {
 public:
  virtual ~CreatedList() = default;
  [[nodiscard]] virtual bool loaded() = 0;
  [[nodiscard]] virtual QStringList ids() = 0;
  // Creates the record through the program's repository; gives its id.
  virtual QString create() = 0;
  // The realtime echo of the created record, as the list takes it; false:
  // the list has no realtime of its own.
  virtual bool echo(const QString& id) = 0;
};

class LandingPagesList final : public CreatedList {
 public:
  LandingPagesList() : holder_(quelva::qv().productLandingPages(), kCreatedStore) { holder_.list().load(); }
  bool loaded() override {
    return !holder_.list().isBusy() && holder_.list().state().status == ResourceStatus::success;
  }
  QStringList ids() override {
    return listedIds(holder_.list().state().items.value_or(QList<quelva::ProductLandingPage>{}));
  }
  QString create() override {
    // What the wizard's empty page sends (a duplicate is the same create).
    quelva::ProductLandingPageCreate create;
    create.name = QStringLiteral("Page de l'Aïd");
    create.productId = QStringLiteral("prd_001");
    create.storeId = kCreatedStore;
    create.defaults = quelva::emptyLandingPageDefaults();
    created_ = test_support::runTask(quelva::qv().productLandingPages().create(create));
    return created_.id;
  }
  bool echo(const QString& id) override {
    quelva::LandingPageChange change;
    change.kind = quelva::LandingPageChangeKind::created;
    change.pageId = id;
    change.page = created_;
    holder_.applyChange(change);
    return true;
  }

 private:
  ProductLandingPagesBloc holder_;
  quelva::ProductLandingPage created_;
};

class OrdersList final : public CreatedList {
 public:
  OrdersList() { holder_.add(orders_event::Open{kCreatedStore}); }
  bool loaded() override { return !holder_.isBusy() && holder_.state().orders.has_value(); }
  QStringList ids() override { return listedIds(holder_.state().orders.value_or(OrderList{})); }
  QString create() override {
    // What the order form and the point of sale send.
    quelva::OrderCreate create;
    create.storeId = kCreatedStore;
    create.shippingState = QStringLiteral("16");
    quelva::OrderItem line;
    line.productId = QStringLiteral("prd_001");
    line.productName = QStringLiteral("Caftan brodé");
    line.price = 12500;
    line.quantity = 1;
    create.items = {line};
    created_ = test_support::runTask(quelva::qv().orders().create(create));
    return created_.id;
  }
  bool echo(const QString&) override {
    // The store's order channel hands a created order to the same keyed put.
    holder_.add(orders_event::Add{created_});
    return true;
  }

 private:
  OrdersBloc holder_;
  quelva::Order created_;
};

class ProductsList final : public CreatedList {
 public:
  ProductsList() { holder_.add(products_event::Open{kCreatedStore}); }
  bool loaded() override { return !holder_.isBusy() && holder_.state().products.has_value(); }
  QStringList ids() override {
    return holder_.state().products ? listedIds(*holder_.state().products) : QStringList();
  }
  QString create() override {
    // What the product editor, the copy dialog and the importers send.
    quelva::ProductCreate create;
    create.name = QStringLiteral("Burnous en laine");
    create.slug = QStringLiteral("burnous-en-laine");
    create.storeId = kCreatedStore;
    create.price = 18000;
    return test_support::runTask(quelva::qv().products().create(create)).id;
  }
  bool echo(const QString&) override { return false; }

 private:
  ProductsBloc holder_;
};

// The products screen's category menu.
class ProductCategoriesList final : public CreatedList {
 public:
  ProductCategoriesList() { holder_.add(products_event::Open{kCreatedStore}); }
  bool loaded() override { return !holder_.isBusy() && holder_.state().categories.has_value(); }
  QStringList ids() override {
    return holder_.state().categories ? listedIds(*holder_.state().categories) : QStringList();
  }
  QString create() override {
    // What the product editor's category field and the categories page send.
    quelva::CategoryCreate create;
    create.name = QStringLiteral("Burnous");
    create.storeId = kCreatedStore;
    return test_support::runTask(quelva::qv().categories().create(create)).id;
  }
  bool echo(const QString&) override { return false; }

 private:
  ProductsBloc holder_;
};

class ShippingPricesList final : public CreatedList {
 public:
  ShippingPricesList() : holder_(kCreatedStore) { holder_.load(); }
  bool loaded() override { return !holder_.isBusy() && holder_.pages().has_value(); }
  QStringList ids() override { return listedIds(holder_.all()); }
  QString create() override {
    // What the shipping price editor and the carriers' rate import send.
    quelva::ShippingPriceCreate create;
    create.name = QStringLiteral("Tarifs d'hiver");
    create.storeId = kCreatedStore;
    return test_support::runTask(quelva::qv().shippingPrices().create(create)).id;
  }
  bool echo(const QString&) override { return false; }

 private:
  ShippingPricesListCubit holder_;
};

struct CreatedListRow {
  const char* name;
  std::function<std::unique_ptr<CreatedList>()> open;
};

void PrintTo(const CreatedListRow& row, std::ostream* out) { *out << row.name; }

class ListsShowCreatedRecordsTest : public test_support::FreshQuelvaTest,
                                    public ::testing::WithParamInterface<CreatedListRow> {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
  }
};

TEST_P(ListsShowCreatedRecordsTest, ARecordMadeElsewhereIsListedAtOnceAndOnce) {
  std::unique_ptr<CreatedList> list = GetParam().open();
  ASSERT_TRUE(waitUntil([&] { return list->loaded(); }));
  const QStringList before = list->ids();
  const QString id = list->create();
  ASSERT_FALSE(id.isEmpty());
  ASSERT_FALSE(before.contains(id));
  ASSERT_TRUE(waitUntil([&] { return list->ids().contains(id); })) << list->ids().join(u',').toStdString();
  EXPECT_EQ(list->ids().count(id), 1);
  EXPECT_EQ(list->ids().size(), before.size() + 1);
  if (list->echo(id)) {
    test_support::drainEvents();
    EXPECT_EQ(list->ids().count(id), 1);
    EXPECT_EQ(list->ids().size(), before.size() + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryList, ListsShowCreatedRecordsTest,
                         ::testing::Values(CreatedListRow{"LandingPages", [] { return std::unique_ptr<CreatedList>(new LandingPagesList); }},
                                           CreatedListRow{"Orders", [] { return std::unique_ptr<CreatedList>(new OrdersList); }},
                                           CreatedListRow{"Products", [] { return std::unique_ptr<CreatedList>(new ProductsList); }},
                                           CreatedListRow{"ProductCategories",
                                                          [] { return std::unique_ptr<CreatedList>(new ProductCategoriesList); }},
                                           CreatedListRow{"ShippingPrices",
                                                          [] { return std::unique_ptr<CreatedList>(new ShippingPricesList); }}),
                         [](const ::testing::TestParamInfo<CreatedListRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravureda
