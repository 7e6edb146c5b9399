// The orders list over a store of a few hundred orders, driven through the
// window: random runs of tab and search changes (spaces included), "Load
// More", ticked cards, status changes of one order and of the selection, and
// orders created, changed and deleted by another client through the
// platform's API, also while a page is being answered (the page made before
// the change, the change's message first, then the page). After every step
// the rows shown are the first ones of the platform's set for the query, as
// the platform holds them, "Load More" shows while more remain, and the "All"
// badge, the status tabs' badges and "N selected" are the platform's figures
// (the double's own list filter and its store).

#include "quelva/core/quelva.h"
#include "quelva/orders/order.h"
#include "quelva/orders/order_repository.h"
#include "quelva/realtime/order_events.h"
#include "quelva_ravureda/src/orders/filters/orders_status_tab_bar.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/models/order_list_sync.h"
#include "quelva_ravureda/src/orders/list/views/order_list_delegate.h"
#include "quelva_ravureda/src/orders/list/views/orders_selection_bar.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "tests/quelva_ravureda/orders/orders_screen_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "testing/fake_platform/held_replies.h"
#include "testing/fake_platform/order_generator.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <array>
#include <functional>
#include <sstream>

namespace ravureda {
namespace {

using test_support::waitUntil;
using Json = fake_platform::Json;

const QString& kStore = testing_orders::kScreenStore;

// The tabs after "All", in their order.
constexpr std::array<quelva::OrderStatus, 7> kTabStatuses{
    quelva::OrderStatus::draft,      quelva::OrderStatus::pending,   quelva::OrderStatus::review,
    quelva::OrderStatus::accepted,   quelva::OrderStatus::processing, quelva::OrderStatus::completed,
    quelva::OrderStatus::cancelled};

// Texts typed in the search box: spaces around, none, only spaces.
const char* const kSearches[] = {"", " Sara", "sarah ", "KARIM", "  ", " Yacine ", "ord_gen"};
const char* const kNames[] = {"Sarah Belkacem", "Karim Ouali", "Yacine Haddad", "Nadia Brahimi"};

// The holder's own "nothing runs" where it tells it; its fetch status
// otherwise.
template <typename Holder>
bool holderIdle(const Holder& holder) {
  if constexpr (requires { holder.idle(); })
    return holder.idle();
  else
    return !holder.isBusy() && holder.state().status != FetchStatus::loading;
}

class OrdersListWalk : public testing_orders::OrdersScreenFixture {
 public:
  void TestBody() override {}
  void SetUp() override { OrdersScreenFixture::SetUp(); }
  void TearDown() override {
    listener.reset();
    OrdersScreenFixture::TearDown();
  }

  void open() {
    fake_platform::addGeneratedOrders(server(), kStore, 300);
    server().setDefaultPageSize(20);
    // The standard tabs, with their counts.
    if (store.configs) store.configs->customStatusEnabled = false;
    view = std::make_unique<OrdersView>(bloc, session, kStore, QVariantMap{});
    view->resize(1400, 900);
    view->show();
    RC_ASSERT(waitUntil([&] { return bloc.state().orders && holderIdle(bloc) && bloc.orderEvents(); }));
    RC_ASSERT(waitUntil([&] { return bloc.orderEvents()->isJoined(); }));
    listener = std::make_unique<QObject>();
    QObject::connect(bloc.orderEvents(), &quelva::StoreOrderEvents::changed, listener.get(),
                     [this](const quelva::OrderChange&) { ++told; });
    settle("opened");
  }

  void walk() {
    open();
    // Each step: what is done, and two numbers that choose among what it
    // can do (a tab, a text, a card, a status, an order of the store). A
    // list, so that a failing run shrinks to the steps that matter.
    // Up to fourteen steps, each of its numbers over its whole range
    // whatever the run's size (inRange narrows with the size).
    using Step = std::tuple<int, int, int>;
    const auto whole = [](int end) { return rc::gen::resize(rc::kNominalSize, rc::gen::inRange(0, end)); };
    const auto steps = *rc::gen::resize(
        14, rc::gen::container<std::vector<Step>>(rc::gen::tuple(whole(11), whole(400), whole(400))));
    for (const auto& [kind, a, b] : steps) {
      switch (kind) {
        case 0: chooseTab(a % 8); break;
        case 1: search(QString::fromLatin1(kSearches[size_t(a) % std::size(kSearches)])); break;
        case 2:
        case 3: loadMore(); break;
        case 4: tick(a % 7); break;
        case 5: changeOne(a % 6, b % 6); break;
        case 6: changeSelected(a % 7); break;
        case 7: createElsewhere(a % 7, b % 4); break;
        case 8: updateElsewhere(a, b % 11); break;
        case 9: deleteElsewhere(a); break;
        case 10: changeWhileAPageLoads(a % 2 == 0, b); break;
      }
    }
  }

  // A page asked for ("Load More" where it shows, page 1 of another tab
  // otherwise) is made by the platform as its data stands and its answer
  // held; meanwhile another client changes one order of that page and
  // deletes another, and both messages reach the screen before the answer.
  void changeWhileAPageLoads(bool more, int pick) {
    auto* button = view->findChild<QPushButton*>(QStringLiteral("ordersLoadMore"));
    more = more && button && button->isVisible();
    server().overrideRoute("GET", QStringLiteral("/v1/orders"), fake_platform::Override::holdAnswered(1));
    if (more) {
      RC_LOG() << "load more, its page held\n";
      common_views_test::pressOnScreen(button);
    } else {
      const int now = status ? int(std::find(kTabStatuses.begin(), kTabStatuses.end(), *status) - kTabStatuses.begin()) + 1 : 0;
      const int tab = (now + 1 + pick % 7) % 8;
      RC_LOG() << "tab " << tab << ", its page held\n";
      OrderStatusTab* chip = tabs().tabs().value(tab);
      RC_ASSERT(chip != nullptr);
      common_views_test::pressOnScreen(chip);
      status = tab == 0 ? std::nullopt : std::optional(kTabStatuses[size_t(tab - 1)]);
    }
    RC_ASSERT(!::testing::Test::HasFatalFailure());
    RC_ASSERT(waitUntil([&] { return fake_platform::heldReplies(server()) == 1; }));
    const std::optional<fake_platform::Request> asked = server().lastRequest("GET", QStringLiteral("/v1/orders"));
    RC_ASSERT(asked.has_value());
    // The page as the platform made it.
    quelva::OrderListQuery query = platformQuery();
    query.page = asked->queryValue(QStringLiteral("page")).value_or(QStringLiteral("1")).toLongLong();
    query.limit = asked->queryValue(QStringLiteral("limit")).value_or(QStringLiteral("20")).toLongLong();
    const quelva::OrderListPage page = test_support::runTask(quelva::qv().orders().list(query));
    if (!page.data.isEmpty()) {
      const quelva::Order& changed = page.data[pick % page.data.size()];
      const auto was = std::find(kTabStatuses.begin(), kTabStatuses.end(), changed.status) - kTabStatuses.begin();
      Json body = Json::object();
      body["status"] = quelva::enumText(kTabStatuses[size_t(was + 1 + pick % 6) % kTabStatuses.size()]).toStdString();
      body["customerName"] = kNames[size_t(pick) % std::size(kNames)];
      RC_LOG() << "  meanwhile updated elsewhere " << changed.id.toStdString() << " " << body.dump() << "\n";
      otherClient("PUT", QStringLiteral("/orders/") + changed.id, body);
    }
    if (page.data.size() > 1) {
      const QString gone = page.data[(pick + 1) % page.data.size()].id;
      RC_LOG() << "  meanwhile deleted elsewhere " << gone.toStdString() << "\n";
      otherClient("DELETE", QStringLiteral("/orders/") + gone);
    }
    RC_ASSERT(waitUntil([&] { return told == changes; }));
    server().releaseHeldReplies();
    settle("the page answered after the changes");
  }

 private:
  // ---- what a person does in the window ----
  void chooseTab(int tab) {
    RC_LOG() << "tab " << tab << "\n";
    OrderStatusTab* chip = tabs().tabs().value(tab);
    RC_ASSERT(chip != nullptr);
    common_views_test::pressOnScreen(chip);
    RC_ASSERT(!::testing::Test::HasFatalFailure());
    status = tab == 0 ? std::nullopt : std::optional(kTabStatuses[size_t(tab - 1)]);
    settle("tab");
  }
  void search(const QString& text) {
    RC_LOG() << "search '" << text.toStdString() << "'";
    auto* box = view->findChild<QLineEdit*>(QStringLiteral("ordersSearch"));
    RC_ASSERT(bool(box));
    // The selection bar stands in the filter row's place.
    if (!box->isVisible()) return void(RC_LOG() << " (not shown while selecting)\n");
    common_views_test::pressOnScreen(box);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    if (!text.isEmpty()) QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    RC_LOG() << "\n";
    searched = text.trimmed();
    settle("search");
  }
  void loadMore() {
    auto* button = view->findChild<QPushButton*>(QStringLiteral("ordersLoadMore"));
    if (!button || !button->isVisible()) return;
    RC_LOG() << "load more\n";
    common_views_test::pressOnScreen(button);
    RC_ASSERT(!::testing::Test::HasFatalFailure());
    settle("load more");
  }
  // The rows of cards the list shows whole, in order.
  [[nodiscard]] QList<int> wholeRows() const {
    QList<int> rows;
    const OrderListModel& model = view->listModel();
    const QRect viewport = view->listView().viewport()->rect();
    for (int row = 0; row < model.rowCount(); ++row)
      if (std::holds_alternative<order_list::OrderItem>(model.recordAt(row)) &&
          viewport.contains(view->listView().visualRect(model.index(row, 0))))
        rows.append(row);
    return rows;
  }
  // Presses a part of the `pick`-th whole card; false when there is none.
  bool pressCard(int pick, OrderCardPart part) {
    // The rows stand where they are drawn: the press lands as aimed.
    RC_ASSERT(waitUntil([&] { return !view->listEffects().isRunning(); }));
    const QList<int> rows = wholeRows();
    if (rows.isEmpty()) return false;
    const int row = rows[pick % rows.size()];
    QListView& list = view->listView();
    const auto& entry = std::get<order_list::OrderItem>(view->listModel().recordAt(row));
    RC_LOG() << " (order " << entry.order->id.toStdString() << ")";
    const QRect at = view->delegate().partRect(list.visualRect(view->listModel().index(row, 0)), part,
                                               view->layoutDirection(), *entry.order, list.font());
    RC_ASSERT(at.isValid());
    QTest::mouseClick(view->window()->windowHandle(), Qt::LeftButton, {},
                      list.viewport()->mapTo(view->window(), at.center()));
    return true;
  }
  void tick(int pick) {
    if (pick == 6) {
      // "Select all", on the filter row while nothing is selected.
      auto* all = view->findChild<QCheckBox*>(QStringLiteral("selectAll"));
      if (!all || !all->isVisible()) return;
      RC_LOG() << "select all\n";
      common_views_test::pressOnScreen(all);
      RC_ASSERT(!::testing::Test::HasFatalFailure());
      return settle("select all");
    }
    RC_LOG() << "tick " << pick;
    const bool pressed = pressCard(pick, OrderCardPart::checkbox);
    RC_LOG() << "\n";
    if (pressed) settle("tick");
  }
  void changeOne(int pick, int entry) {
    RC_LOG() << "status of one " << pick << " to entry " << entry;
    const quint64 notices = bloc.state().notice.serial;
    if (!pressCard(pick, OrderCardPart::statusButton)) return void(RC_LOG() << "\n");
    QMenu* menu = nullptr;
    RC_ASSERT(waitUntil([&] { return (menu = common_views_test::shownMenu()) != nullptr; }));
    QList<QAction*> choices;
    for (QAction* action : menu->actions())
      if (action->isEnabled() && !action->isSeparator()) choices.append(action);
    RC_ASSERT(!choices.isEmpty());
    QAction* chosen = choices[entry % choices.size()];
    RC_LOG() << " (" << chosen->text().toStdString() << ")\n";
    common_views_test::pressMenuEntry(menu, chosen);
    RC_ASSERT(!::testing::Test::HasFatalFailure());
    RC_ASSERT(waitUntil([&] { return bloc.state().notice.serial > notices; }));
    ++changes;
    settle("status of one");
  }
  void changeSelected(int to) {
    if (bloc.state().selected.isEmpty()) return;
    const quelva::OrderStatus target = kTabStatuses[size_t(to)];
    RC_LOG() << "status of " << bloc.state().selected.size() << " selected to " << quelva::enumText(target).toStdString()
             << "\n";
    const quint64 notices = bloc.state().notice.serial;
    const qsizetype selected = bloc.state().selected.size();
    common_views_test::chooseInMenuOf(
        view->selectionBar().findChild<QToolButton*>(QStringLiteral("ordersMoreButton")),
        {common_views_test::entryNamed(QStringLiteral("ordersChangeStatus")),
         common_views_test::entryNamed(QStringLiteral("ordersStatusTo_") + quelva::enumText(target))});
    RC_ASSERT(!::testing::Test::HasFatalFailure());
    FormDialog* dialog = nullptr;
    RC_ASSERT(waitUntil([&] {
      return (dialog = testing_orders::shownNamed<FormDialog>(QStringLiteral("ordersChangeStatusDialog"))) != nullptr;
    }));
    common_views_test::pressOnScreen(dialog->shell().submitButton());
    RC_ASSERT(!::testing::Test::HasFatalFailure());
    RC_ASSERT(waitUntil([&] { return bloc.state().notice.serial > notices; }));
    changes += int(selected);
    settle("status of the selection");
  }

  // ---- another client, over the platform's API ----
  Json otherClient(const QByteArray& method, const QString& path, const Json& body = Json()) {
    QNetworkRequest request(QUrl(apiBaseUrl() + path));
    request.setRawHeader("Authorization", sampleMerchantBearer());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply* reply =
        network.sendCustomRequest(request, method, body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()));
    RC_ASSERT(waitUntil([&] { return reply->isFinished(); }));
    const QByteArray bytes = reply->readAll();
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    RC_ASSERT(code >= 200 && code < 300);
    ++changes;
    return bytes.isEmpty() ? Json() : Json::parse(bytes.toStdString());
  }
  [[nodiscard]] QList<Json> storeOrders() {
    QList<Json> out;
    for (const Json& order : server().collection(QStringLiteral("orders")))
      if (QString::fromStdString(order.value("storeId", "")) == kStore) out.append(order);
    return out;
  }
  void createElsewhere(int statusAt, int nameAt) {
    Json order = storeOrders().first();
    order.erase("id");
    order["customerName"] = kNames[nameAt];
    order["status"] = quelva::enumText(kTabStatuses[size_t(statusAt)]).toStdString();
    const Json made = otherClient("POST", QStringLiteral("/orders"), order);
    RC_LOG() << "created elsewhere " << made.value("id", "") << " " << kNames[nameAt] << " "
             << order["status"].get<std::string>() << "\n";
    settle("created elsewhere");
  }
  void updateElsewhere(int at, int change) {
    const QList<Json> orders = storeOrders();
    const Json& order = orders[at % orders.size()];
    Json body = Json::object();
    if (change < 7)
      body["status"] = quelva::enumText(kTabStatuses[size_t(change)]).toStdString();
    else
      body["customerName"] = kNames[change - 7];
    const std::string id = order["id"].get<std::string>();
    RC_LOG() << "updated elsewhere " << id << " " << body.dump() << "\n";
    otherClient("PUT", QStringLiteral("/orders/") + QString::fromStdString(id), body);
    settle("updated elsewhere");
  }
  void deleteElsewhere(int at) {
    const QList<Json> orders = storeOrders();
    if (orders.isEmpty()) return;
    const std::string id = orders[at % orders.size()]["id"].get<std::string>();
    RC_LOG() << "deleted elsewhere " << id << "\n";
    otherClient("DELETE", QStringLiteral("/orders/") + QString::fromStdString(id));
    settle("deleted elsewhere");
  }

  // ---- the check after each step ----
  // Every change made so far has reached the screen (each one sends one
  // message on the store's channel), and the holder and the rows are still.
  void settle(const char* step) {
    RC_ASSERT(waitUntil([&] { return told == changes; }));
    RC_ASSERT(waitUntil([&] { return holderIdle(bloc) && shownRows() == holderRows(); }));
    test_support::drainEvents();
    expectThePlatforms(step);
  }
  [[nodiscard]] QStringList shownRows() const {
    QStringList ids;
    const OrderListModel& model = view->listModel();
    for (int row = 0; row < model.rowCount(); ++row)
      if (const auto* entry = std::get_if<order_list::OrderItem>(&model.recordAt(row))) ids.append(entry->order->id);
    return ids;
  }
  [[nodiscard]] QStringList holderRows() const {
    QStringList ids;
    for (const OrderRef& order : bloc.state().visible.value_or(OrderList{})) ids.append(order->id);
    return ids;
  }
  [[nodiscard]] OrdersStatusTabBar& tabs() const { return *view->findChild<OrdersStatusTabBar*>(); }

  // The list request of the query as the merchant set it.
  [[nodiscard]] quelva::OrderListQuery platformQuery() const {
    OrderListFilters filters;
    filters.status = status;
    return ordersListQuery(
        orders_event::Load{kStore, filters, 1, searched.isEmpty() ? std::nullopt : std::optional(searched)});
  }

  void expectThePlatforms(const char* step) {
    const QStringList rows = shownRows();
    // The platform's set for the query, by its own filter: its first orders,
    // as many as the rows, and its total.
    quelva::OrderListQuery query = platformQuery();
    query.limit = std::max<qint64>(rows.size(), 1);
    const quelva::OrderListPage page = test_support::runTask(quelva::qv().orders().list(query));
    QStringList set;
    for (const quelva::Order& order : page.data) set.append(order.id);
    const qint64 total = page.total.value_or(-1);
    // The store's orders by status, as the double holds them.
    std::array<qint64, 7> byStatus{};
    qint64 all = 0;
    for (const Json& order : storeOrders()) {
      ++all;
      for (size_t at = 0; at < kTabStatuses.size(); ++at)
        if (order.value("status", "") == quelva::enumText(kTabStatuses[at]).toStdString()) ++byStatus[at];
    }

    RC_LOG() << "  after " << step << ": " << rows.size() << " rows of " << total << "\n";
    RC_ASSERT(rows == set.mid(0, rows.size()));
    // Each row as the platform holds its order now.
    const OrderListModel& model = view->listModel();
    qsizetype at = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
      const auto* entry = std::get_if<order_list::OrderItem>(&model.recordAt(row));
      if (!entry) continue;
      const quelva::Order& held = page.data[at++];
      RC_ASSERT(entry->order->status == held.status);
      RC_ASSERT(entry->order->customerName == held.customerName);
      RC_ASSERT(entry->order->updatedAt.microsecondsSinceEpoch() == held.updatedAt.microsecondsSinceEpoch());
    }
    auto* button = view->findChild<QPushButton*>(QStringLiteral("ordersLoadMore"));
    RC_ASSERT(button->isVisible() == (rows.size() < total));

    const QList<OrderStatusTab*> chips = tabs().tabs();
    RC_ASSERT(chips.size() == 8);
    RC_ASSERT(chips[0]->count() == std::optional<qint64>(status ? all : total));
    for (size_t at = 0; at < kTabStatuses.size(); ++at) RC_ASSERT(chips[int(at) + 1]->count() == std::optional(byStatus[at]));

    const OrderList& selected = bloc.state().selected;
    for (const OrderRef& order : selected) RC_ASSERT(rows.contains(order->id));
    if (!selected.isEmpty()) {
      auto* count = view->selectionBar().findChild<QLabel*>(QStringLiteral("ordersSelectedCount"));
      RC_ASSERT(count != nullptr);
      RC_ASSERT(count->text().contains(QString::number(selected.size())));
    }
  }

  QNetworkAccessManager network;
  std::unique_ptr<QObject> listener;
  // The changes made (by the screen or the other client) and the messages
  // of the store's channel that reached the screen.
  int changes = 0;
  int told = 0;
  // The query as the merchant set it.
  std::optional<quelva::OrderStatus> status;
  QString searched;
};

// Runs `walk` over a fresh screen and double, `runs` times at most.
void checkWalks(const char* id, int runs, const std::function<void(OrdersListWalk&)>& walk) {
  rc::detail::TestParams params = rc::detail::configuration().testParams;
  params.maxSuccess = std::min(params.maxSuccess, runs);
  rc::detail::TestMetadata metadata;
  metadata.id = id;
  const auto result = rc::detail::checkTestable(
      [&] {
        OrdersListWalk screen;
        screen.SetUp();
        try {
          walk(screen);
        } catch (...) {
          screen.TearDown();
          throw;
        }
        screen.TearDown();
      },
      metadata, params);
  if (!result.is<rc::detail::SuccessResult>()) {
    std::ostringstream message;
    rc::detail::printResultMessage(result, message);
    FAIL() << message.str();
  }
}

// Two runs of up to fourteen steps (RC_PARAMS="max_success=N" asks for
// fewer): each opens the screen over its own double, and each step waits for
// the platform's answers (a run takes one to four seconds).
TEST(OrdersListModelProperty, RowsAndCountsAreThePlatformsAfterEveryStep) {
  checkWalks("OrdersListModelProperty/RowsAndCountsAreThePlatformsAfterEveryStep", 2,
             [](OrdersListWalk& screen) { screen.walk(); });
}

// The changes made while a page is answered win over that page, whether it
// is "Load More"'s or page 1 of another tab, over pages read before.
TEST(OrdersListModelProperty, ChangesMadeWhileAPageIsAnsweredWinOverIt) {
  checkWalks("OrdersListModelProperty/ChangesMadeWhileAPageIsAnsweredWinOverIt", 1, [](OrdersListWalk& screen) {
    screen.open();
    screen.changeWhileAPageLoads(true, 3);
    screen.changeWhileAPageLoads(true, 0);
    screen.changeWhileAPageLoads(false, 2);
    screen.changeWhileAPageLoads(false, 4);
  });
}

}  // namespace
}  // namespace ravureda
