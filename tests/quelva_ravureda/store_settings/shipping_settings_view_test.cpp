// The shipping page against the test double: the section the store's
// country picks, the default table's change with its exact body, a failed
// method delete that keeps the method, and the refresh after the method form.

#include "quelva_ravureda/src/store_settings/sections/shipping_settings_view.h"

#include "quelva/core/quelva.h"
#include "quelva/shipping/shipping_method.h"
#include "quelva/shipping/shipping_price.h"
#include "quelva/shipping/shipping_price_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_shipping_prices.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/shipping_prices/list/shipping_prices_list_cubit.h"
#include "quelva_ravureda/src/store_settings/sections/shipping_settings_bloc.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/src/widgets/windowed_rows.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/window_click.h"
#include "tests/quelva_ravureda/store_settings/shipping_screens_fixture.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace ravureda {
namespace {

using fake_platform::Json;
using test_support::runTask;
using test_support::waitUntil;


// The page is opened on one store with its two ways out, the price editor and the method form,
// replaced by lists of the ids they were asked for. open() makes the store the holder's current
// one, builds the page over that holder and waits for the price tables, so sample data must be
// changed before it is called. After that the tests press buttons, send events or write through
// the repositories, and compare the page's rows with the holder and the server's requests. Rows
// are found by object name, "price_" or "method_" followed by the id.
class ShippingSettingsViewTest : public shipping_testing::ShippingScreensTest {
 protected:
  // The page works on the stores holder, so it is destroyed before the fixture drops the holder.
  void closeScreens() override { view.reset(); }
  void open(const QString& storeId) {
    findStore(storeId);
    ShippingSettingsActions actions;
    // A missing table means that a new one was asked for, and it is noted as "new"; an edit notes
    // the table's id.
    actions.openPriceEditor = [this](const QString&, const std::optional<quelva::ShippingPrice>& price) {
      openedPrices.append(price ? price->id : QStringLiteral("new"));
    };
    actions.openMethodForm = [this](QWidget*, const QString&, const std::optional<quelva::ShippingMethod>& method) {
      openedMethods.append(method ? method->id : QStringLiteral("new"));
    };
    view = std::make_unique<ShippingSettingsView>(storeId, *stores, actions);
    view->resize(800, 900);
    view->show();
    // The price tables load on their own after the page is built. Their rows cannot be looked up
    // before that, while the store itself was already awaited in findStore().
    ASSERT_TRUE(waitUntil([&] { return !view->prices().isBusy(); }));
  }
  // Changes the record on the server, not the holder's copy, so it has an effect when called
  // before open(). A store with no country gets the section of legacy methods.
  void clearSelectedCountry(const QString& storeId) {
    for (Json& store : server().mutableCollection(QStringLiteral("stores")))
      if (store["id"] == storeId.toStdString()) store["configs"]["selectedCountry"] = nullptr;
  }
  // Visibility is asked relative to the page, so a title in a hidden section is left out even
  // though its label still exists.
  [[nodiscard]] QStringList shownTitles() const {
    QStringList titles;
    for (QLabel* label : view->findChildren<QLabel*>(QStringLiteral("entryTitle")))
      if (label->isVisibleTo(view.get())) titles.append(label->text());
    return titles;
  }

  std::unique_ptr<ShippingSettingsView> view;
  QStringList openedPrices;
  QStringList openedMethods;
};

TEST_F(ShippingSettingsViewTest, TheStoresCountryPicksTheSectionAndTheDefaultTableIsMarked) {
  // The texts below are compared word for word, so the language is fixed before the page is built.
  runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  open(QStringLiteral("sto_atlas01"));
  QWidget* row = view->findChild<QWidget*>(QStringLiteral("price_shp_atlas"));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("entrySubtitle"))->text(),
            QStringLiteral("Status: Published • Set as default"));
  // The table already in use has nothing left to choose: its button says so and is disabled.
  QPushButton* selected = row->findChild<QPushButton*>(QStringLiteral("selectPrice"));
  EXPECT_EQ(selected->text(), QStringLiteral("Selected"));
  EXPECT_FALSE(selected->isEnabled());
  common_views_test::pressOnScreen(row->findChild<QToolButton*>(QStringLiteral("editPrice")));
  common_views_test::pressOnScreen(view->findChild<QPushButton*>(QStringLiteral("addPrice")));
  EXPECT_EQ(openedPrices, (QStringList{QStringLiteral("shp_atlas"), QStringLiteral("new")}));

  // Without a country the store keeps its legacy methods.
  quelva::Store store = *stores->state().store;
  // Changed on a copy and handed to the holder as an event. The open page has to change sections
  // by itself, without being built again.
  store.configs->selectedCountry.reset();
  stores->add(stores_event::Set{store});
  ASSERT_TRUE(waitUntil([&] { return view->findChild<QWidget*>(QStringLiteral("method_shm_atlas_1")) != nullptr; }));
  EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("price_shp_atlas")), nullptr);
  EXPECT_TRUE(waitUntil([&] { return shownTitles().contains(QStringLiteral("Shipping Methods (Legacy System)")); }));
  // The language is shared by the whole process, so the next test gets Arabic back.
  runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
}

TEST_F(ShippingSettingsViewTest, ChoosingAnotherDefaultSendsOnlyItsIdAndRefreshesTheStore) {
  // A second table of the store, so there is one to choose.
  const quelva::ShippingPrice express =
      addPriceTable(QStringLiteral("sto_atlas01"), QStringLiteral("Express"), quelva::ShippingPriceStatus::draft);
  open(QStringLiteral("sto_atlas01"));
  QWidget* row = view->findChild<QWidget*>(QStringLiteral("price_") + express.id);
  ASSERT_NE(row, nullptr);
  // Counted after the page has opened, so the read waited for below is a new one, made after the
  // choice.
  const qsizetype readsBefore = server().requests("GET", QStringLiteral("/v1/stores/sto_atlas01")).size();
  // The list belongs to the page and is deleted with it. The page lives until TearDown, so the
  // pointer stays good for the whole test.
  QStringList* snacks = shipping_testing::collectSnackTexts(view.get());
  common_views_test::pressOnScreen(row->findChild<QPushButton*>(QStringLiteral("selectPrice")));
  // The new id in the holder is not enough: the bloc and the holder must be idle too, and the
  // store must have been read again after the write.
  ASSERT_TRUE(waitUntil([&] {
    return stores->state().store->shippingPriceId == express.id && !view->bloc().isBusy() && !stores->isBusy() &&
           server().requests("GET", QStringLiteral("/v1/stores/sto_atlas01")).size() > readsBefore;
  }));
  const auto put = server().lastRequest("PUT", QStringLiteral("/v1/stores/sto_atlas01"));
  ASSERT_TRUE(put);
  EXPECT_EQ(Json::parse(put->body.toStdString()), Json({{"shippingPriceId", express.id.toStdString()}}));
  // The mark for a choice in progress has to be cleared, or the page would go on treating the
  // table as being selected.
  EXPECT_FALSE(view->bloc().state().selectingId);
  ASSERT_TRUE(waitUntil([&] { return !snacks->isEmpty(); }));
  EXPECT_TRUE(snacks->last().contains(QStringLiteral("Express"))) << snacks->join(u'|').toStdString();
}

// A store with 300 tables, in Arabic: the page holds rows for the tables in
// sight, each laid from the right; the wheel brings the others in and the
// last one's editor opens from its row; a rename of a table in sight shows
// in its row with the page where the merchant left it.
TEST_F(ShippingSettingsViewTest, ALongListShowsTheRowsInSightAndARenameWhereTheMerchantIs) {
  resetApplicationLocale();
  // The layout direction belongs to the application, not to this page. A destructor puts it back
  // even when an ASSERT leaves the test halfway.
  struct LeftToRightAfter {
    ~LeftToRightAfter() { QApplication::setLayoutDirection(Qt::LeftToRight); }
  } leftToRightAfter;
  // Lets one answer hold the whole list, so the page has more than 300 tables from the start.
  server().setDefaultPageSize(1000);
  for (int i = 0; i < 300; ++i)
    server().putRecord(QStringLiteral("shipping_prices"),
                       Json{{"id", QStringLiteral("shp_long_%1").arg(i, 3, 10, QChar(u'0')).toStdString()},
                            {"name", QStringLiteral("Table %1").arg(i, 3, 10, QChar(u'0')).toStdString()},
                            {"storeId", "sto_atlas01"},
                            {"status", "published"},
                            {"prices", Json::object()},
                            {"metadata", Json::object()},
                            {"logoUrl", nullptr}});
  open(QStringLiteral("sto_atlas01"));
  const QList<quelva::ShippingPrice> all = view->prices().all();
  // The store's own sample table comes on top of the 300 added here.
  ASSERT_GT(all.size(), 300);
  const WindowedRows& rows = view->priceRows();
  QScrollBar* bar = view->findChild<QScrollArea*>()->verticalScrollBar();
  // Until the page is laid out the bar has no range, and neither the number of rows nor their
  // places mean anything.
  ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));
  EXPECT_LT(rows.shown().size(), 40);
  QWidget* first = rows.shown().first();
  EXPECT_EQ(first->width(), rows.width());
  // Laid from the right, the icon comes before the title and so has the larger x.
  EXPECT_GT(first->findChild<LineIconWidget*>()->x(), first->findChild<QLabel*>(QStringLiteral("entryTitle"))->x());

  // Gives null for a table that is out of sight, because such a table has no row widget; the loop
  // below uses this to know when to stop.
  const auto row = [&](const QString& id) { return view->findChild<QWidget*>(QStringLiteral("price_") + id); };
  const QString lastId = all.last().id;
  const QPoint centre = view->rect().center();
  // The limit of 1000 notches makes a list that stops scrolling fail the check below instead of
  // running on without end. The number of rows is checked at each notch, so rows left behind must
  // be given up as new ones come.
  for (int notch = 0; notch < 1000 && !row(lastId); ++notch) {
    test_support::wheelOnWindow(*view, centre);
    ASSERT_LT(rows.shown().size(), 40);
  }
  ASSERT_NE(row(lastId), nullptr);
  // An ASSERT inside the helper leaves only the helper; the wrapper makes its failure end this
  // test as well.
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(row(lastId)->findChild<QToolButton*>(QStringLiteral("editPrice"))));
  EXPECT_EQ(openedPrices, QStringList{lastId});

  const int scrolled = bar->value();
  ASSERT_GT(scrolled, 0);
  QWidget* viewport = view->findChild<QScrollArea*>()->viewport();
  // A row from the middle of those in sight, so it has neighbours on both sides. mid(6) cuts off
  // "price_" and leaves the table's id.
  const QString renamedId = rows.shown().at(rows.shown().size() / 2)->objectName().mid(6);
  const QPoint place = row(renamedId)->mapTo(viewport, QPoint(0, 0));
  // Kept as a pointer: the same address after the rename shows that this row was left in place,
  // not rebuilt with equal content.
  const QWidget* neighbour = rows.shown().first();
  quelva::ShippingPriceUpdate update;
  update.name = QStringLiteral("Express 24h");
  update.prices = quelva::ShippingPrices{};
  (void)runTask(quelva::qv().shippingPrices().update(update, renamedId));
  // The rename goes through the repository, not through the page, which has to hear of it by
  // itself. The row is looked up anew each time and checked for null, since it may be replaced
  // meanwhile.
  ASSERT_TRUE(waitUntil([&] {
    return row(renamedId) && row(renamedId)->findChild<QLabel*>(QStringLiteral("entryTitle"))->text().contains(u"Express 24h");
  }));
  // Lets a late layout or scroll happen before the positions are compared; a jump that came
  // afterwards would go unseen.
  test_support::drainEvents();
  EXPECT_EQ(bar->value(), scrolled);
  EXPECT_EQ(row(renamedId)->mapTo(viewport, QPoint(0, 0)), place);
  EXPECT_EQ(rows.shown().first(), neighbour);
}

// A change to one table touches only its own row: the other rows stay the
// same widgets, in the list's order.
TEST_F(ShippingSettingsViewTest, AChangeToOneTableRedrawsOnlyItsRow) {
  const quelva::ShippingPrice express =
      addPriceTable(QStringLiteral("sto_atlas01"), QStringLiteral("Express"), quelva::ShippingPriceStatus::draft);
  const quelva::ShippingPrice relay =
      addPriceTable(QStringLiteral("sto_atlas01"), QStringLiteral("Relay"), quelva::ShippingPriceStatus::published);
  open(QStringLiteral("sto_atlas01"));
  // The rows as the list shows them, by table id.
  const auto rows = [&] {
    QList<std::pair<QString, QWidget*>> shown;
    // Pairs the table's id with its widget, so comparing two such lists checks the order and
    // whether the widgets are the same ones.
    for (QWidget* row : view->priceRows().shown()) shown.append({row->objectName().mid(6), row});
    return shown;
  };
  const auto ids = [](const QList<std::pair<QString, QWidget*>>& shown) {
    QStringList list;
    for (const auto& [id, row] : shown) list.append(id);
    return list;
  };
  // An empty text stands for a missing row, so waiting on a title is possible while the row is
  // being replaced.
  const auto title = [&](const QString& id) {
    QWidget* row = view->findChild<QWidget*>(QStringLiteral("price_") + id);
    return row ? row->findChild<QLabel*>(QStringLiteral("entryTitle"))->text() : QString();
  };
  const auto before = rows();
  // The sample table and the two added above.
  ASSERT_EQ(before.size(), 3);
  QStringList listed;
  for (const quelva::ShippingPrice& price : view->prices().all()) listed.append(price.id);
  EXPECT_EQ(ids(before), listed);

  quelva::ShippingPriceUpdate update;
  update.name = QStringLiteral("Express 24h");
  // An update carries the prices along with the name; passing the present ones leaves the name as
  // the one change.
  update.prices = express.prices;
  (void)runTask(quelva::qv().shippingPrices().update(update, express.id));
  ASSERT_TRUE(waitUntil([&] { return title(express.id).contains(QStringLiteral("Express 24h")); }));
  const auto renamed = rows();
  EXPECT_EQ(ids(renamed), ids(before));
  // The renamed table may get a new widget. The others must keep theirs, compared by address at
  // the same place in the list.
  for (qsizetype i = 0; i < before.size(); ++i)
    if (before[i].first != express.id) EXPECT_EQ(renamed[i].second, before[i].second) << before[i].first.toStdString();

  runTask(quelva::qv().shippingPrices().remove(relay.id));
  ASSERT_TRUE(waitUntil([&] { return view->findChild<QWidget*>(QStringLiteral("price_") + relay.id) == nullptr; }));
  // The expected result is the earlier list without the removed table. The widgets are compared
  // too, so a removal that rebuilt the remaining rows would fail even with the right order.
  QList<std::pair<QString, QWidget*>> kept = renamed;
  kept.removeIf([&](const auto& row) { return row.first == relay.id; });
  EXPECT_EQ(rows(), kept);
}

TEST_F(ShippingSettingsViewTest, AFailedMethodDeleteSaysSoAndKeepsTheMethod) {
  // No count is given, so this refusal holds for every delete until the overrides are cleared
  // further down.
  server().overrideRoute("DELETE", QStringLiteral("/v1/shipping_methods/shm_atlas_1"),
                         fake_platform::Override::reply(400, Json{{"message", "down"}}));
  clearSelectedCountry(QStringLiteral("sto_atlas01"));
  open(QStringLiteral("sto_atlas01"));
  QStringList* snacks = shipping_testing::collectSnackTexts(view.get());
  // Sent straight to the bloc, so the test covers what follows a delete and not the button that
  // starts it.
  view->bloc().add(shipping_settings_event::DeleteMethod{QStringLiteral("shm_atlas_1")});
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().notice.has_value(); }));
  EXPECT_EQ(view->bloc().state().notice->kind, ShippingSettingsState::Notice::Kind::deleteFailed);
  ASSERT_TRUE(waitUntil([&] { return !snacks->isEmpty(); }));
  EXPECT_TRUE(snacks->last().contains(QStringLiteral("down"))) << snacks->join(u'|').toStdString();
  // Gives a wrong removal the time to happen before the row and the holder's list are checked.
  test_support::drainEvents();
  EXPECT_NE(view->findChild<QWidget*>(QStringLiteral("method_shm_atlas_1")), nullptr);
  ASSERT_TRUE(stores->state().shippingMethods);
  EXPECT_TRUE(std::any_of(stores->state().shippingMethods->cbegin(), stores->state().shippingMethods->cend(),
                          [](const quelva::ShippingMethod& m) { return m.id == u"shm_atlas_1"; }));

  // A delete that goes through drops it from the stores holder.
  server().clearOverrides();
  // The same event as before, now with the normal route answering: the row has to go without the
  // page being opened again.
  view->bloc().add(shipping_settings_event::DeleteMethod{QStringLiteral("shm_atlas_1")});
  ASSERT_TRUE(waitUntil([&] { return view->findChild<QWidget*>(QStringLiteral("method_shm_atlas_1")) == nullptr; }));
}

TEST_F(ShippingSettingsViewTest, TheMethodFormRefreshesTheStore300msAfterItOpened) {
  // Made before the page, so the delay that starts with the button runs on this clock.
  timing::TestClock clock;
  clearSelectedCountry(QStringLiteral("sto_atlas01"));
  open(QStringLiteral("sto_atlas01"));
  const qsizetype readsBefore = server().requests("GET", QStringLiteral("/v1/stores/sto_atlas01")).size();
  common_views_test::pressOnScreen(view->findChild<QPushButton*>(QStringLiteral("addMethod")));
  EXPECT_EQ(openedMethods, QStringList{QStringLiteral("new")});
  // One millisecond short of the delay: 299 ms must bring no read, and the single millisecond
  // below completes the 300.
  clock.advance(std::chrono::milliseconds(299));
  test_support::drainEvents();
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/stores/sto_atlas01")).size(), readsBefore);
  clock.advance(std::chrono::milliseconds(1));
  // The holder must also be idle again, so the test does not end in the middle of the refresh.
  ASSERT_TRUE(waitUntil([&] {
    return server().requests("GET", QStringLiteral("/v1/stores/sto_atlas01")).size() > readsBefore && !stores->isBusy();
  }));
}

}  // namespace
}  // namespace ravureda
