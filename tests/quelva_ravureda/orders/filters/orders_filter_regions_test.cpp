// The filter regions of the orders screen against the test double: each
// control's choice sends the list request it stands for, and the list
// narrows to what the platform answers.

#include "quelva/core/quelva.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_filter_builder.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/filters/order_filter_controls.h"
#include "quelva_ravureda/src/orders/filters/orders_filter_row.h"
#include "quelva_ravureda/src/orders/filters/orders_status_tab_bar.h"
#include "quelva_ravureda/src/orders/list/views/orders_smart_filter_bar.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "quelva_ravureda/src/orders/filters/order_date_filter.h"
#include "quelva_ravureda/src/widgets/filter/active_filter_chip.h"
#include "quelva_ravureda/src/widgets/filter/filter_menu_button.h"
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "tests/quelva_ravureda/orders/order_samples.h"
#include "tests/quelva_ravureda/orders/orders_screen_fixture.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/i18n/visible_texts.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QUrlQuery>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using quelva::qv;
using test_support::waitUntil;

const QString& kRegionsStore = testing_orders::kScreenStore;

// Runs the real orders view and its bloc against a test double of the platform. A test acts on a
// widget, the bloc turns that into a list request, and the double records the request and answers
// it; the checks then compare the recorded query and the visible orders with what the double
// holds.
class OrdersFilterRegionsTest : public testing_orders::OrdersScreenFixture {
 protected:
  // The base class prepares the session first. The watch function has to be in place before
  // open(), which hands the session to the view.
  void SetUp() override {
    OrdersScreenFixture::SetUp();
    session.watchStores = [this](QObject* context, std::function<void()> changed) {
      storeWatchers.append({context, std::move(changed)});
    };
  }
  // What the stores holder does when its state changes.
  void storesChanged() {
    for (const auto& [context, changed] : storeWatchers)
      if (context) changed();
  }
  // The guarded pointer turns null when the watching object is destroyed, and storesChanged() then
  // skips its callback.
  QList<QPair<QPointer<QObject>, std::function<void()>>> storeWatchers;

  // Whatever the first build should see, such as the store's custom status switch or the session's
  // preferences, has to be set before this call. The orders are waited for along with the status,
  // since the tests read them directly.
  void open(int width = 1200) {
    view = std::make_unique<OrdersView>(bloc, session, kRegionsStore, QVariantMap{});
    view->resize(width, 800);
    view->show();
    ASSERT_TRUE(waitUntil([&] { return bloc.state().status == FetchStatus::loaded && view->visibleOrders(); }));
  }
  // Dereferences the search result without a check, as row() does, so both need a view from
  // open().
  [[nodiscard]] OrdersStatusTabBar& tabs() const { return *view->findChild<OrdersStatusTabBar*>(); }
  [[nodiscard]] OrdersFilterRow& row() const { return *view->findChild<OrdersFilterRow*>(); }
  // Waits for the list request after `act` and for its answer.
  [[nodiscard]] QUrlQuery reloadAfter(const std::function<void()>& act) {
    // The count is taken before acting because the loaded status alone would still be true from
    // the previous load, and the count alone would be reached before the answer is in. Requiring
    // exactly one more request also makes an action that reloads twice fail.
    const qsizetype before = server().requests("GET", QStringLiteral("/v1/orders")).size();
    act();
    EXPECT_TRUE(waitUntil([&] {
      return server().requests("GET", QStringLiteral("/v1/orders")).size() == before + 1 &&
             bloc.state().status == FetchStatus::loaded;
    }));
    // Gives the widgets a turn of the event loop to rebuild from the new state, so callers can
    // inspect them straight away.
    test_support::drainEvents();
    return QUrlQuery(QString::fromUtf8(server().lastRequest("GET", QStringLiteral("/v1/orders"))->rawQuery));
  }
  // Takes the ids from the visible list but the values from the double's own records, so the
  // narrowing is judged by the platform's data and not by what the client parsed.
  [[nodiscard]] QStringList visibleField(const char* key) {
    QStringList values;
    for (const OrderRef& order : *view->visibleOrders())
      values.append(QString::fromStdString(server().record(QStringLiteral("orders"), order->id)[key].get<std::string>()));
    return values;
  }

  // The store's orders of `status` as the double holds them; none: all.
  [[nodiscard]] qint64 storeCount(std::optional<const char*> status = std::nullopt) {
    // Orders of other stores, and orders without a store id, are left out; an order without a
    // status counts only when no status is asked for.
    qint64 count = 0;
    for (const auto& order : server().collection(QStringLiteral("orders")))
      if (order.value("storeId", "") == kRegionsStore.toStdString() && (!status || order.value("status", "") == *status))
        ++count;
    return count;
  }
};

// The tabs count the store's orders by status as the list's holder keeps
// them (read from the platform when the screen opens).
TEST_F(OrdersFilterRegionsTest, StatusTabsShowTheStoresCountsAndNarrowByStatus) {
  // The sample store works with custom statuses; this one does not.
  if (store.configs) store.configs->customStatusEnabled = false;
  open();
  // The counts come from a different request than the list, so a loaded list does not mean they
  // are there. value(2) gives null while there are fewer than three tabs, which keeps the
  // condition from reading past the end.
  ASSERT_TRUE(waitUntil([&] { return tabs().tabs().value(2) && tabs().tabs()[2]->count(); }));
  const QList<OrderStatusTab*> all = tabs().tabs();
  // "All" and one tab for each of seven statuses.
  ASSERT_EQ(all.size(), 8);
  EXPECT_EQ(all[0]->name(), QStringLiteral("All"));
  EXPECT_TRUE(all[0]->isSelected());
  EXPECT_EQ(all[0]->count(), bloc.state().total);
  EXPECT_EQ(all[1]->count(), storeCount("draft"));
  EXPECT_EQ(all[2]->name(), QStringLiteral("New"));
  EXPECT_EQ(all[2]->count(), storeCount("pending"));
  EXPECT_EQ(all[3]->count(), storeCount("review"));
  EXPECT_EQ(all[2]->color().rgba(), 0xFFFF9800u);
  test_support::keepScreenshot(view->grab().toImage(), QStringLiteral("orders_filters_tabs_en"));

  const QUrlQuery query = reloadAfter([&] { all[2]->tap(); });
  // Compares the whole query and not single items, so an extra, dropped or reordered parameter
  // fails as well. Decoding keeps the brackets of orderBy readable.
  EXPECT_EQ(query.query(QUrl::FullyDecoded),
            QStringLiteral("page=1&store_id=%1&status=pending&orderBy[column]=created_at&orderBy[direction]=desc")
                .arg(kRegionsStore));
  // Without this the loop below would pass on an empty list and prove nothing.
  ASSERT_FALSE(view->visibleOrders()->isEmpty());
  for (const QString& status : visibleField("status")) EXPECT_EQ(status, QStringLiteral("pending"));
  // Reads the tabs again after the reload, since the bar may have built new ones and the pointers
  // in `all` belong to the earlier state.
  const QList<OrderStatusTab*> after = tabs().tabs();
  EXPECT_TRUE(after[2]->isSelected());
  EXPECT_FALSE(after[0]->isSelected());
  // "All" still counts the store's orders while a tab narrows the list.
  EXPECT_EQ(tabs().tabs()[0]->count(), storeCount());
  // "All" clears the status again.
  const QUrlQuery cleared = reloadAfter([&] { tabs().tabs()[0]->tap(); });
  EXPECT_FALSE(cleared.hasQueryItem(QStringLiteral("status")));
  // An order saved from the form is one more.
  const std::optional<qint64> total = bloc.state().total;
  // The total is optional and is dereferenced below, so the test ends here if the list brought
  // none.
  ASSERT_TRUE(total);
  // A copy of a visible order under a new id, so it counts as an addition to the same store. The
  // tab's count is checked directly after the event, with no reload in between.
  quelva::Order created = *view->visibleOrders()->first();
  created.id = QStringLiteral("ord_from_form");
  bloc.add(orders_event::Add{created});
  EXPECT_EQ(tabs().tabs()[0]->count(), *total + 1);
}

// The back control says what it does, "Sync Orders" syncs and a selection
// brings the selection bar;
// "All", the back control and "Columns" follow a change of language.
TEST_F(OrdersFilterRegionsTest, ControlsSayWhatTheyDoAndFollowTheLanguage) {
  QTemporaryDir folder;
  PreferencesStore preferences(folder.filePath("prefs.ini"));
  session.preferences = &preferences;
  open();
  QToolButton* back = tabs().backButton();
  EXPECT_EQ(back->text(), QStringLiteral("Back"));
  EXPECT_EQ(back->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  EXPECT_EQ(back->toolTip(), QStringLiteral("Back"));

  // A store without Ecotrack has nothing to sync: the sync ends at once
  // and reloads nothing.
  auto* menuButton = row().findChild<QToolButton*>(QStringLiteral("ordersRowMenuButton"));
  ASSERT_NE(menuButton, nullptr);
  // Remembered so that the end of the sync can be shown to have sent no further list request.
  const qsizetype lists = server().requests("GET", QStringLiteral("/v1/orders")).size();
  // The helper uses fatal assertions, which would return only from the helper; the wrapper makes
  // such a failure end this test.
  ASSERT_NO_FATAL_FAILURE(
      common_views_test::chooseInMenuOf(menuButton, common_views_test::entryNamed(QStringLiteral("ordersSyncAction"))));
  ASSERT_TRUE(waitUntil([&] { return !bloc.state().syncing; }));
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/orders")).size(), lists);
  // A selection puts the selection bar in the filter row's place.
  view->toggleSelection(view->visibleOrders()->first());
  auto* bar = view->findChild<QWidget*>(QStringLiteral("ordersSelectionBar"));
  ASSERT_NE(bar, nullptr);
  // Asks for visibility relative to the view, so the answer depends on whether the bar or a parent
  // below the view is hidden, not on the window being on screen.
  EXPECT_TRUE(bar->isVisibleTo(view.get()));
  EXPECT_FALSE(row().isVisibleTo(view.get()));
  // Cancelling must undo both sides: the selection kept in the bloc's state and the swap of bar
  // and filter row.
  pressOnScreen(bar->findChild<QToolButton*>(QStringLiteral("ordersCancelSelection")));
  EXPECT_TRUE(bloc.state().selected.isEmpty());
  EXPECT_FALSE(bar->isVisibleTo(view.get()));
  EXPECT_TRUE(row().isVisibleTo(view.get()));

  auto* columns = view->findChild<QPushButton*>(QStringLiteral("columnChooserButton"));
  ASSERT_NE(columns, nullptr);
  // English comes last because the test starts in it: this way each round is a real change, and
  // the way back is covered too. `back` and `columns` are the same widgets throughout, so their
  // texts must be renewed in place.
  for (const AppLocale locale : {AppLocale::ar, AppLocale::fr, AppLocale::en}) {
    setLocale(locale);
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    SCOPED_TRACE(texts.app().general().all().toStdString());
    EXPECT_EQ(tabs().tabs()[0]->name(), texts.app().general().all());
    EXPECT_EQ(back->text(), texts.app().general().back());
    EXPECT_EQ(columns->text(), texts.ordersView().columnChooser().columns());
  }
}

TEST_F(OrdersFilterRegionsTest, TabsMoveToTheChosenStatusOnTheClockAndShowTheCountsAsTheyCome) {
  if (store.configs) store.configs->customStatusEnabled = false;
  // Exists before the view is built, so the animations run on it and move only when the test
  // advances it.
  timing::TestClock clock;
  // Holds back the answer that carries the counts, so the tabs start without them and the test
  // decides when they arrive.
  server().overrideRoute("GET", QStringLiteral("/v1/stores/%1/summary").arg(kRegionsStore), fake_platform::Override::hold());
  open();
  // Scaled the way the interface is, so the expected width follows the interface scale in force.
  const int full = UiScale::instance().px(50);
  EXPECT_EQ(tabs().tabs()[0]->indicatorWidth(), full) << "the first build does not move";
  const QUrlQuery query = reloadAfter([&] { tabs().tabs()[2]->tap(); });
  ASSERT_EQ(query.queryItemValue(QStringLiteral("status")), QStringLiteral("pending"));
  // Looks the tabs up on each call, because the reload can rebuild them during the move.
  const auto widths = [&] {
    const QList<OrderStatusTab*> now = tabs().tabs();
    return std::pair{now[0]->indicatorWidth(), now[2]->indicatorWidth()};
  };
  // The list's own rebuilds on the way do not start the move again.
  clock.advance(std::chrono::milliseconds(150));
  test_support::drainEvents();
  // Halfway, the old tab's indicator shrinks while the new one's grows. The checks ask only for
  // values strictly between 0 and full, so they do not depend on the easing curve; after 300
  // milliseconds in all, the end values must be exact.
  const auto [allHalf, newHalf] = widths();
  EXPECT_GT(allHalf, 0);
  EXPECT_LT(allHalf, full);
  EXPECT_GT(newHalf, 0);
  EXPECT_LT(newHalf, full);
  clock.advance(std::chrono::milliseconds(150));
  test_support::drainEvents();
  EXPECT_EQ(widths(), (std::pair<double, double>{0, full}));

  // Counts that arrive later show without a list change, the badge growing
  // in from nothing.
  EXPECT_FALSE(tabs().tabs()[2]->count());
  server().releaseHeldReplies();
  ASSERT_TRUE(waitUntil([&] { return tabs().tabs()[2]->count().has_value(); }));
  OrderStatusTab* pending = tabs().tabs()[2];
  EXPECT_EQ(pending->count(), storeCount("pending"));
  // The count is there but the clock has not moved since, so the badge is still at the start of
  // its growth.
  EXPECT_EQ(pending->badgeWidth(), 0);
  clock.advance(std::chrono::milliseconds(300));
  test_support::drainEvents();
  EXPECT_EQ(pending->badgeWidth(), pending->targetBadgeWidth());
  // Guards against a target of 0, with which the comparison above would pass without any badge
  // showing.
  EXPECT_GT(pending->badgeWidth(), 0);
}

TEST_F(OrdersFilterRegionsTest, CustomModeTabsTakeTheEnabledMappingsAndSwitchTheCustomStatus) {
  // Starts from the store's own configuration where there is one, and changes just the custom
  // status parts.
  quelva::StoreConfigs configs = store.configs.value_or(quelva::StoreConfigs{});
  configs.customStatusEnabled = true;
  quelva::CustomStatusMapping green;
  green.name = QStringLiteral("Injoignable");
  green.color = 0xFF00FF00;
  quelva::CustomStatusMapping plain;
  plain.name = QStringLiteral("Rappel");
  quelva::CustomStatusMapping off;
  off.name = QStringLiteral("Off");
  off.enabled = false;
  configs.customStatusMappings = {green, plain, off};
  store.configs = configs;
  open();
  QList<OrderStatusTab*> all = tabs().tabs();
  // "All" and the two enabled mappings; the disabled one gets no tab.
  ASSERT_EQ(all.size(), 3);
  EXPECT_EQ(all[0]->count(), bloc.state().total);
  EXPECT_EQ(all[1]->color(), QColor(0, 255, 0));
  EXPECT_FALSE(all[1]->count());
  // This mapping sets no colour, so its tab takes the theme's primary colour.
  EXPECT_EQ(all[2]->color(), currentTheme().colorScheme.primary);

  OrderListFilters withStatus = view->filters();
  withStatus.status = quelva::OrderStatus::accepted;
  // The order status is set directly through the view, because in this mode no tab offers it. It
  // still goes into the request, while the tabs look at the custom status alone.
  const QUrlQuery first = reloadAfter([&] { view->updateFilters(withStatus); });
  EXPECT_EQ(first.queryItemValue(QStringLiteral("status")), QStringLiteral("accepted"));
  EXPECT_TRUE(tabs().tabs()[0]->isSelected()) << "custom mode: All while no custom status";
  const QUrlQuery chosen = reloadAfter([&] { tabs().tabs()[1]->tap(); });
  EXPECT_EQ(chosen.queryItemValue(QStringLiteral("customStatus")), QStringLiteral("Injoignable"));
  // Choosing a custom status replaces the order status set before.
  EXPECT_FALSE(chosen.hasQueryItem(QStringLiteral("status")));
  // A second tap on the selected tab switches its custom status off again, where an order status
  // menu would set the same value once more.
  const QUrlQuery again = reloadAfter([&] { tabs().tabs()[1]->tap(); });
  EXPECT_FALSE(again.hasQueryItem(QStringLiteral("customStatus")));
}

TEST_F(OrdersFilterRegionsTest, AWilayaFromItsMenuAndADateRangeGoToTheListRequest) {
  open();
  auto* wilaya = view->findChild<FilterMenuButton*>(QStringLiteral("orderFilter_shippingState"));
  if (!wilaya) {
    // Quick filters show once pinned or in use; the bar's menu holds the rest.
    row().smartBar()->bar()->toggleFilterPin(QStringLiteral("shippingState"));
    test_support::drainEvents();
    // The control did not exist before the pin, so it has to be looked up again once the events
    // have run.
    wilaya = view->findChild<FilterMenuButton*>(QStringLiteral("orderFilter_shippingState"));
  }
  ASSERT_TRUE(wilaya);
  // A filter in use shows a chip and an unused one its button; the press goes to whichever is
  // there.
  ASSERT_NO_FATAL_FAILURE(pressOnScreen(wilaya->chip() ? static_cast<QWidget*>(wilaya->chip()) : wilaya->button()));
  ASSERT_TRUE(waitUntil([&] { return common_views_test::shownMenu() == wilaya->menu(); }));
  test_support::keepScreenshot(wilaya->menu()->grab().toImage(), QStringLiteral("orders_filters_menu_en"));
  // Finds the entry by its text and not by position, so the test does not depend on the menu's
  // order or columns.
  QAction* oran = nullptr;
  for (QAction* entry : wilaya->menu()->actions())
    if (entry->text() == QStringLiteral("Oran")) oran = entry;
  ASSERT_TRUE(oran);
  const QUrlQuery query = reloadAfter([&] { common_views_test::pressMenuEntry(wilaya->menu(), oran); });
  EXPECT_EQ(query.queryItemValue(QStringLiteral("shippingState")), QStringLiteral("31"));
  // Compares as numbers, so a record with a leading zero still matches; text that is not a number
  // converts to 0 and fails.
  for (const QString& state : visibleField("shippingState")) EXPECT_EQ(state.toInt(), 31);

  auto* date = view->findChild<QWidget*>(QStringLiteral("orderFilter_date"));
  // The first lookup only tells whether the date control has to be pinned; the typed lookup below
  // fetches the one that is used.
  if (!date) {
    row().smartBar()->bar()->toggleFilterPin(QStringLiteral("date"));
    test_support::drainEvents();
  }
  auto* control = view->findChild<OrderDateFilterControl*>();
  ASSERT_TRUE(control);
  control->open();
  test_support::drainEvents();
  test_support::keepScreenshot(view->window()->grab().toImage(), QStringLiteral("orders_filters_date_en"));
  control->cardPanel()->setStartDate(QDate(2026, 12, 13));
  // The same day at both ends makes a range of one whole day.
  control->cardPanel()->setEndDate(QDate(2026, 12, 13));
  const QUrlQuery dated = reloadAfter([&] { control->cardPanel()->apply(); });
  // The day starts at local midnight but the request carries UTC. At one hour ahead of UTC that is
  // 23:00 on 12 December, so the expected text is derived here and not written out.
  const auto after = quelva::DateTime::fromQDateTime(QDateTime(QDate(2026, 12, 13), QTime(0, 0)));
  EXPECT_EQ(dated.queryItemValue(QStringLiteral("created_after"), QUrl::FullyDecoded), after.toUtc().toIso8601());
  // The wilaya chosen earlier must still be in the request: filters add up across controls.
  EXPECT_EQ(dated.queryItemValue(QStringLiteral("shippingState")), QStringLiteral("31"));
}

TEST_F(OrdersFilterRegionsTest, ASavedFilterSwitchedOnNarrowsTheList) {
  open();
  const SavedFilter pending(QStringLiteral("sf_1"), QStringLiteral("Pending"),
                            quelva::Json::parse(QStringLiteral(
                                R"({"filtering":{"condition":"and","filters":[{"field":"status","operation":"equals","value":"pending"}]}})")));
  // Hands the saved filter to the row directly, without going through the preferences.
  row().setSavedFilters({pending});
  // The same call switches the filter on here and off again at the end. Its conditions travel as
  // one text in a single parameter, which the double applies to its list.
  const QUrlQuery query = reloadAfter([&] { row().smartBar()->bar()->toggleSavedFilter(pending); });
  EXPECT_EQ(query.queryItemValue(QStringLiteral("filterator"), QUrl::FullyDecoded), pending.queryText());
  ASSERT_FALSE(view->visibleOrders()->isEmpty());
  for (const QString& status : visibleField("status")) EXPECT_EQ(status, QStringLiteral("pending"));
  const QUrlQuery off = reloadAfter([&] { row().smartBar()->bar()->toggleSavedFilter(pending); });
  EXPECT_FALSE(off.hasQueryItem(QStringLiteral("filterator")));
}

}  // namespace
}  // namespace ravureda

namespace ravureda {
namespace {

TEST_F(OrdersFilterRegionsTest, InArabicTheRegionsRunRightToLeft) {
  // Set before open(), so the view is laid out from right to left from its first build and not by
  // a later switch.
  applyLocaleToApplication(AppLocale::ar);
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  if (store.configs) store.configs->customStatusEnabled = false;
  open();
  // The tabs of the last load are laid out once the loop turns.
  test_support::drainEvents();
  const QList<OrderStatusTab*> all = tabs().tabs();
  ASSERT_GE(all.size(), 2);
  // The tabs and the filter row have different parents, so positions are mapped to the view before
  // they are compared.
  const auto x = [&](QWidget* w) { return w->mapTo(view.get(), QPoint(0, 0)).x(); };
  EXPECT_GT(x(all[0]), x(all[1])) << "\"All\" stands at the right";
  EXPECT_GT(x(tabs().backButton()), x(all[0]));
  EXPECT_LT(x(row().menuButton()), x(row().smartBar()));

  row().smartBar()->bar()->toggleFilterPin(QStringLiteral("date"));
  row().smartBar()->bar()->toggleFilterPin(QStringLiteral("status"));
  test_support::drainEvents();
  auto* status = view->findChild<FilterMenuButton*>(QStringLiteral("orderFilter_status"));
  ASSERT_TRUE(status);
  status->toggleMenu();
  test_support::drainEvents();
  // One entry for each order status, the same seven that have a tab beside "All".
  EXPECT_EQ(status->menu()->actions().size(), 7);
  test_support::keepScreenshot(status->menu()->grab().toImage(), QStringLiteral("orders_filters_menu_ar"));
  // Closed before the date card opens, so the two do not overlap in the next picture.
  status->menu()->close();
  // The view can hold more than one date control, some of them hidden; opening needs one that is
  // on screen.
  OrderDateFilterControl* date = nullptr;
  for (auto* candidate : view->findChildren<OrderDateFilterControl*>())
    if (candidate->isVisible()) date = candidate;
  ASSERT_TRUE(date);
  date->open();
  test_support::drainEvents();
  test_support::keepScreenshot(view->window()->grab().toImage(), QStringLiteral("orders_filters_date_ar"));
}

}  // namespace
}  // namespace ravureda

namespace ravureda {
namespace {

// The filter row's controls, their chips, tooltips and menus speak the
// interface language after each switch, the states' names included.
TEST_F(OrdersFilterRegionsTest, FilterControlsChipsAndMenusFollowTheLanguage) {
  open();
  // Starts from the filters in force and changes five of them in one event, so a single reload
  // follows, which is all reloadAfter() accepts.
  OrderListFilters filters = bloc.state().filters;
  filters.status = quelva::OrderStatus::pending;
  filters.paymentStatus = quelva::PaymentStatus::unpaid;
  filters.deliveryStatus = quelva::DeliveryStatus::delivering;
  filters.source = QStringLiteral("direct");
  // Today's midnight gives the chip its "since today" wording. It is taken from the real date
  // because this test pins no clock.
  filters.createdAfter = quelva::DateTime::fromQDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
  (void)reloadAfter([&] { bloc.add(orders_event::SetFilters{filters}); });
  // These five have no value set, so they appear in the row only when pinned; the filters set
  // above show by themselves.
  for (const char* key : {"deliveryService", "shippingState", "product", "member", "tag"})
    row().smartBar()->bar()->toggleFilterPin(QString::fromLatin1(key));
  test_support::drainEvents();
  const visible_texts::LanguageTables tables;
  for (const AppLocale locale : {AppLocale::ar, AppLocale::fr, AppLocale::en}) {
    setLocale(locale);
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    SCOPED_TRACE(languageCode(locale).toStdString());
    // Tooltips are gathered along with the visible texts, so one left in the previous language is
    // caught too.
    const QStringList shown = visible_texts::visibleTextsUnder(row()) + visible_texts::visibleToolTips(row());
    // Joins whatever belongs to another language into one text and expects it to be empty, so a
    // failure prints the offending texts.
    EXPECT_EQ(visible_texts::foreignAmong(tables, locale, shown).join(QStringLiteral(" | ")).toStdString(), "");
    EXPECT_TRUE(shown.contains(orderPaymentStatusText(quelva::PaymentStatus::unpaid, texts))) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(orderDeliveryStatusText(quelva::DeliveryStatus::delivering, texts)));
    EXPECT_TRUE(shown.contains(texts.ordersView().filterBuilder().sourceOptions().direct()));
    EXPECT_TRUE(shown.contains(texts.ordersView().filters().sinceToday()));
    EXPECT_TRUE(shown.contains(texts.ordersView().filters().stateFilter()));

    // Looked up again in each round, since a change of language may rebuild the row's controls.
    auto* payment = view->findChild<FilterMenuButton*>(QStringLiteral("orderFilter_paymentStatus"));
    ASSERT_NE(payment, nullptr);
    payment->toggleMenu();
    test_support::drainEvents();
    QStringList entries;
    for (const QAction* action : payment->menu()->actions()) entries.append(action->text());
    // The texts are already copied into `entries`, so the menu can close before the checks and the
    // next switch of language.
    payment->menu()->close();
    // Fixes the order of the entries as well as their wording.
    EXPECT_EQ(entries, (QStringList{orderPaymentStatusText(quelva::PaymentStatus::unpaid, texts),
                                    orderPaymentStatusText(quelva::PaymentStatus::paid, texts),
                                    orderPaymentStatusText(quelva::PaymentStatus::received, texts)}));
    EXPECT_EQ(visible_texts::foreignAmong(tables, locale, entries).join(QStringLiteral(" | ")).toStdString(), "");
  }
  // Taken after the loop, whose last language is English, as the picture's name says.
  test_support::keepScreenshot(view->grab().toImage(), QStringLiteral("orders_filters_chips_en"));
}

}  // namespace
}  // namespace ravureda
