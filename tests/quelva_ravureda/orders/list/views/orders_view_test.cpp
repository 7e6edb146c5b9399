#include "quelva_ravureda/src/orders/list/views/orders_view.h"

#include "quelva/core/date_time.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/quelva.h"
#include "quelva/orders/order.h"
#include "quelva/orders/order_repository.h"
#include "quelva/realtime/order_events.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"
#include "quelva_ravureda/src/orders/list/models/order_list_sync.h"
#include "quelva_ravureda/src/orders/list/views/order_list_delegate.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "quelva_ravureda/src/orders/filters/orders_status_tab_bar.h"
#include "quelva_ravureda/src/widgets/shown_picture.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/tab_chip.h"
#include "quelva_ravureda/src/orders/list/views/order_swipe_row.h"
#include "quelva_ravureda/src/orders/list/views/orders_page.h"
#include "quelva_ravureda/src/orders/list/views/orders_selection_bar.h"
#include "quelva_ravureda/src/orders/update/create_or_update_order_form.h"
#include "quelva_ravureda/src/orders/update/order_form_details_panel.h"
#include "quelva_ravureda/src/orders/update/order_form_widgets.h"
#include "quelva_ravureda/src/orders/update/update_order_view.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/orders/order_samples.h"
#include "tests/quelva_ravureda/orders/orders_screen_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/steady_selection.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/text_recording_device.h"
#include "testing/fake_platform/order_generator.h"
#include "timing/test_clock.h"
#include "timing/test_clock_fires.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QToolButton>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using quelva::qv;
using test_support::waitUntil;

const QString& kViewStore = testing_orders::kScreenStore;

class OrdersViewTest : public testing_orders::OrdersScreenFixture {
 protected:
  // `settle`: wait until the rows have come in; a test on the test clock
  // moves it itself.
  void open(int width = 1000, int height = 800, bool settle = true) {
    view = std::make_unique<OrdersView>(bloc, session, kViewStore, QVariantMap{});
    view->resize(width, height);
    view->show();
    ASSERT_TRUE(waitUntil([&] { return view->listModel().rowCount() > 0; }));
    if (settle) { ASSERT_TRUE(waitUntil([&] { return !view->listEffects().isRunning(); })); }
  }

  // The ids of the order rows, and the number of separators.
  [[nodiscard]] QStringList orderRows(int* separators = nullptr) const {
    QStringList ids;
    int count = 0;
    const OrderListModel& model = view->listModel();
    for (int row = 0; row < model.rowCount(); ++row) {
      if (const auto* entry = std::get_if<order_list::OrderItem>(&model.recordAt(row)))
        ids.append(entry->order->id);
      else
        ++count;
    }
    if (separators) *separators = count;
    return ids;
  }

  // The ids of the orders the holder shows, in order.
  [[nodiscard]] QStringList shownIds() const {
    QStringList ids;
    for (const OrderRef& order : view->visibleOrders().value_or(OrderList{})) ids.append(order->id);
    return ids;
  }

  // The "All" tab's badge.
  [[nodiscard]] std::optional<qint64> allCount() const {
    const auto* tabs = view->findChild<OrdersStatusTabBar*>();
    if (!tabs || tabs->tabs().isEmpty()) return std::nullopt;
    return tabs->tabs().first()->count();
  }

  [[nodiscard]] quelva::Json orderJson(const QString& id, const QString& createdAt) {
    fake_platform::Json json = server().collection(QStringLiteral("orders"))[0];
    json["id"] = id.toStdString();
    json["storeId"] = kViewStore.toStdString();
    json["createdAt"] = createdAt.toStdString();
    return quelva::Json(json);
  }

};

TEST_F(OrdersViewTest, ListsTheStoresOrdersNewestFirstGroupedByDayAndFollowsTheChannel) {
  open();
  int separators = 0;
  const QStringList ids = orderRows(&separators);
  ASSERT_FALSE(ids.isEmpty());
  EXPECT_GT(separators, 0);
  // Newest first, as asked of the platform, and only this store's.
  QString previous = QStringLiteral("9999");
  for (const QString& id : ids) {
    const fake_platform::Json record = server().record(QStringLiteral("orders"), id);
    EXPECT_EQ(record["storeId"], kViewStore.toStdString());
    const QString created = QString::fromStdString(record["createdAt"].get<std::string>());
    EXPECT_LE(created, previous) << id.toStdString();
    previous = created;
  }
  test_support::keepScreenshot(view->grab().toImage(), QStringLiteral("orders_view_1000_en"));

  const QString channel = QStringLiteral("stores/%1/orders").arg(kViewStore);
  // Made now, as a created order is: the newest.
  const quelva::Json created =
      orderJson(QStringLiteral("ord_live"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
  // Told again until it shows: the double takes the subscription a moment
  // before the screen listens to it; "created" and "deleted" are idempotent.
  const auto pushUntil = [&](const char* event, const std::function<bool()>& shown) {
    return waitUntil([&] {
      server().push(channel, fake_platform::Json{{"event", event}, {"data", created.raw()}});
      return shown();
    });
  };
  ASSERT_TRUE(pushUntil("created", [&] { return !orderRows().isEmpty() && orderRows().first() == "ord_live"; }));
  ASSERT_TRUE(pushUntil("deleted", [&] { return !orderRows().contains(QStringLiteral("ord_live")); }));
  EXPECT_EQ(orderRows(), ids);
}

// A realtime change of a shown order that keeps its card's height repaints
// that card alone and lays no row out again.
TEST_F(OrdersViewTest, ARealtimeChangeOfAShownOrderRepaintsItsCardAlone) {
  open();
  const QStringList ids = orderRows();
  ASSERT_GE(ids.size(), 3);
  const QString id = ids[1];
  QListView& list = view->listView();
  test_support::drainEvents();

  struct PaintRecorder final : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
      return QObject::eventFilter(watched, event);
    }
    QRegion painted;
  } recorder;
  int layouts = 0;
  const QMetaObject::Connection asked =
      QObject::connect(&view->delegate(), &QAbstractItemDelegate::sizeHintChanged, [&] { ++layouts; });
  list.viewport()->installEventFilter(&recorder);

  fake_platform::Json record = server().record(QStringLiteral("orders"), id);
  record["customerName"] = "Nadia Realtime";
  const QString channel = QStringLiteral("stores/%1/orders").arg(kViewStore);
  const auto row = [&] {
    const OrderListModel& model = view->listModel();
    for (int r = 0; r < model.rowCount(); ++r)
      if (const auto* entry = std::get_if<order_list::OrderItem>(&model.recordAt(r)))
        if (entry->order->id == id) return r;
    return -1;
  };
  const auto renamed = [&] {
    const int r = row();
    return r >= 0 && std::get<order_list::OrderItem>(view->listModel().recordAt(r)).order->customerName ==
                         QStringLiteral("Nadia Realtime");
  };
  ASSERT_TRUE(waitUntil([&] {
    if (!renamed()) server().push(channel, fake_platform::Json{{"event", "updated"}, {"data", record}});
    return renamed() && !recorder.painted.isEmpty();
  }));
  test_support::drainEvents();
  list.viewport()->removeEventFilter(&recorder);
  QObject::disconnect(asked);

  const QRect card = list.visualRect(view->listModel().index(row(), 0));
  EXPECT_TRUE(QRegion(card).contains(recorder.painted.boundingRect())) << "painted " << recorder.painted.boundingRect().y()
                                                                        << "+" << recorder.painted.boundingRect().height()
                                                                        << ", card " << card.y() << "+" << card.height();
  EXPECT_EQ(layouts, 0);
  EXPECT_EQ(orderRows().size(), ids.size());
}

// A long list takes realtime changes of its orders in the holder's own
// list, which its rows share: no copy of the list, and each change shows in
// its row, whether the rows were in step (an order on screen, then far
// below) or were to be synced anyway (a change right behind a search typed
// and taken back in the same turn).
TEST_F(OrdersViewTest, RealtimeChangesOfALongListShowInTheirRowsWithoutCopyingTheList) {
  fake_platform::addGeneratedOrders(server(), kViewStore, 300);
  server().setDefaultPageSize(400);
  open();
  ASSERT_GT(view->listModel().rowCount(), kMaxAnimatedRows);
  const OrderRef* storage = bloc.state().orders->constData();
  const OrderList loaded = *bloc.state().orders;
  const auto rowOrder = [&](const QString& id) -> OrderRef {
    const OrderListModel& model = view->listModel();
    for (int r = 0; r < model.rowCount(); ++r)
      if (const auto* entry = std::get_if<order_list::OrderItem>(&model.recordAt(r)); entry && entry->order->id == id)
        return entry->order;
    return nullptr;
  };
  const QString channel = QStringLiteral("stores/%1/orders").arg(kViewStore);
  const auto change = [&](qsizetype at, const QString& name, bool behindASearch) {
    fake_platform::Json record = server().record(QStringLiteral("orders"), loaded[at]->id);
    record["customerName"] = name.toStdString();
    const auto shown = [&] {
      const OrderRef row = rowOrder(loaded[at]->id);
      return row && row->customerName == name;
    };
    if (behindASearch) {
      bloc.add(orders_event::SetSearch{QStringLiteral("zzz-none")});
      bloc.add(orders_event::SetSearch{QString()});
      quelva::Order edited = *loaded[at];
      edited.customerName = name;
      bloc.add(orders_event::Edit{edited});
    }
    return waitUntil([&] {
      if (!shown() && !behindASearch) server().push(channel, fake_platform::Json{{"event", "updated"}, {"data", record}});
      return shown();
    });
  };
  EXPECT_TRUE(change(1, QStringLiteral("Nadia One"), false));
  EXPECT_TRUE(change(250, QStringLiteral("Nadia Far"), false));
  EXPECT_TRUE(change(2, QStringLiteral("Nadia Behind"), true));
  test_support::drainEvents();
  EXPECT_EQ(bloc.state().orders->constData(), storage) << "the list was copied";
  EXPECT_TRUE(bloc.state().visible->isSharedWith(*bloc.state().orders));
  for (const qsizetype at : {1, 250, 2})
    EXPECT_EQ(rowOrder(loaded[at]->id), bloc.state().orders->at(at)) << at;
  EXPECT_EQ(orderRows().size(), loaded.size());
}

// A store's long list enters the empty list a part per turn of the event
// loop: the first cards are painted while later rows still wait, no part
// holds more orders than a fill's, the rows are the whole list's, and a change of an order that comes while rows
// wait (the holder's own edit, on the turn after the first part) leaves the
// rows the holder's list, each order once, the change shown.
TEST_F(OrdersViewTest, ALongListEntersAPartPerTurnItsFirstCardsPaintedBeforeTheLastArrive) {
  constexpr int kOrders = 3500;
  fake_platform::addGeneratedOrders(server(), kViewStore, kOrders);
  server().setDefaultPageSize(kOrders + 1000);
  view = std::make_unique<OrdersView>(bloc, session, kViewStore, QVariantMap{});
  view->resize(1000, 800);
  const OrderListModel& model = view->listModel();
  // The orders of each part that entered the model (its rows hold their
  // day separators too).
  std::vector<int> parts;
  const auto ordersIn = [&](int first, int last) {
    int orders = 0;
    for (int row = first; row <= last; ++row)
      orders += std::holds_alternative<order_list::OrderItem>(model.recordAt(row)) ? 1 : 0;
    return orders;
  };
  QString edited;
  QObject::connect(&model, &QAbstractItemModel::modelReset, view.get(), [&] {
    if (model.rowCount() == 0) return;
    parts.push_back(ordersIn(0, model.rowCount() - 1));
    if (!edited.isEmpty()) return;
    // The turn after the first part, while the next parts wait.
    QTimer::singleShot(0, view.get(), [&] {
      quelva::Order changed = *bloc.state().orders->at(1);
      changed.customerName = QStringLiteral("Nadia While Filling");
      edited = changed.id;
      bloc.add(orders_event::Edit{changed});
    });
  });
  QObject::connect(&model, &QAbstractItemModel::rowsInserted, view.get(),
                   [&](const QModelIndex&, int first, int last) { parts.push_back(ordersIn(first, last)); });
  struct PaintWatch final : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint) rowsAtPaints.push_back(rows());
      return QObject::eventFilter(watched, event);
    }
    std::function<int()> rows;
    std::vector<int> rowsAtPaints;
  } paints;
  paints.rows = [&] { return model.rowCount(); };
  view->listView().viewport()->installEventFilter(&paints);
  view->show();

  ASSERT_TRUE(waitUntil([&] { return bloc.state().orders && bloc.state().orders->size() >= kOrders; }));
  const qsizetype orders = bloc.state().orders->size();
  ASSERT_TRUE(waitUntil([&] { return orderRows().size() == orders; }));
  test_support::drainEvents();
  view->listView().viewport()->removeEventFilter(&paints);

  const int rows = model.rowCount();
  ASSERT_GE(parts.size(), 3U) << "the list came in one part";
  EXPECT_EQ(parts.front(), OrderListRows::kRowsPerFill);
  for (const int part : parts) EXPECT_LE(part, OrderListRows::kRowsPerFill);
  EXPECT_TRUE(std::any_of(paints.rowsAtPaints.begin(), paints.rowsAtPaints.end(),
                          [&](int shown) { return shown > 0 && shown < rows; }))
      << "no card was painted before the last rows came";
  // Each part's rows built where the last one stopped: the rows and their
  // day separators are the whole list's.
  const QDate today = QDateTime::fromMSecsSinceEpoch(quelva::DateTime::now().millisecondsSinceEpoch()).date();
  QStringList keys;
  for (int row = 0; row < rows; ++row) keys.append(model.idAt(row));
  QStringList wholeKeys;
  for (const OrderListItem& item :
       buildOrdersWithDateSeparators(*bloc.state().visible, today, LocaleSettings::instance().currentTranslations()))
    wholeKeys.append(orderListItemKey(item));
  EXPECT_EQ(keys, wholeKeys);
  EXPECT_EQ(orderRows(), shownIds());
  ASSERT_FALSE(edited.isEmpty());
  const OrderRef shown = bloc.state().orders->at(1);
  EXPECT_EQ(shown->id, edited);
  EXPECT_EQ(shown->customerName, QStringLiteral("Nadia While Filling"));
  EXPECT_EQ(std::get<order_list::OrderItem>(model.recordAt(model.rowOfId(edited))).order->customerName,
            QStringLiteral("Nadia While Filling"));
}

// A burst of changes read in one chunk while a long list still enters a
// part per turn: no event of the window thread builds more rows than a
// part's (a change of an order shown changes its row, one not entered yet
// enters changed), and the rows end as the whole list's, each change shown.
TEST_F(OrdersViewTest, ABurstOfChangesWhileTheListFillsBuildsNoMoreThanAPartAnEvent) {
  constexpr int kOrders = 12000;
  fake_platform::addGeneratedOrders(server(), kViewStore, kOrders);
  server().setDefaultPageSize(kOrders + 1000);
  // The list's reply waits until the screen listens to its channel, so
  // that the burst comes while the rows enter.
  server().overrideRoute("GET", QStringLiteral("/v1/orders"), fake_platform::Override::hold());
  view = std::make_unique<OrdersView>(bloc, session, kViewStore, QVariantMap{});
  view->resize(1000, 800);
  view->show();
  ASSERT_TRUE(waitUntil([&] { return bloc.orderEvents() && bloc.orderEvents()->isJoined(); }));
  server().clearOverrides();
  server().releaseHeldReplies();

  const OrderListModel& model = view->listModel();
  // Orders among the first part's and far below it.
  std::vector<qsizetype> changedAt;
  for (qsizetype at = 1; at <= 150; ++at) changedAt.push_back(at);
  for (qsizetype at = 8000; at < 8150; ++at) changedAt.push_back(at);
  QStringList changedIds;
  int rowsAtFirstChange = -1;
  const QString channel = QStringLiteral("stores/%1/orders").arg(kViewStore);
  QObject::connect(&model, &QAbstractItemModel::modelReset, view.get(), [&] {
    if (model.rowCount() == 0 || !changedIds.isEmpty()) return;
    QList<fake_platform::Json> burst;
    for (const qsizetype at : changedAt) {
      const QString id = bloc.state().orders->at(at)->id;
      changedIds.append(id);
      fake_platform::Json record = server().record(QStringLiteral("orders"), id);
      record["customerName"] = "Burst " + id.toStdString();
      burst.append(fake_platform::Json{{"event", "updated"}, {"data", record}});
    }
    server().pushAll(channel, burst);
  });
  QObject::connect(&bloc, &OrdersBloc::stateChanged, view.get(), [&] {
    if (rowsAtFirstChange >= 0 || changedIds.isEmpty() || !bloc.state().orders) return;
    if (bloc.state().orders->at(changedAt.front())->customerName.value_or(QString()).startsWith(QStringLiteral("Burst ")))
      rowsAtFirstChange = model.rowCount();
  });
  // The rows each event of the window thread built, the largest of them.
  struct BuiltPerEvent final : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (QThread::currentThread() == qApp->thread()) {
        const qint64 now = OrderRowsBuilder::ordersBuilt();
        most = std::max(most, now - last);
        last = now;
      }
      return QObject::eventFilter(watched, event);
    }
    qint64 last = OrderRowsBuilder::ordersBuilt();
    qint64 most = 0;
  } built;
  qApp->installEventFilter(&built);
  const auto allShown = [&] {
    if (!bloc.state().orders || orderRows().size() != bloc.state().orders->size()) return false;
    for (const QString& id : std::as_const(changedIds)) {
      const int row = model.rowOfId(id);
      if (row < 0 || !std::get<order_list::OrderItem>(model.recordAt(row))
                           .order->customerName.value_or(QString())
                           .startsWith(QStringLiteral("Burst ")))
        return false;
    }
    return !changedIds.isEmpty();
  };
  const bool shown = waitUntil(allShown);
  qApp->removeEventFilter(&built);
  ASSERT_TRUE(shown);
  test_support::drainEvents();

  ASSERT_GE(rowsAtFirstChange, 0);
  EXPECT_LT(rowsAtFirstChange, model.rowCount()) << "the burst came once every row had entered";
  EXPECT_LE(built.most, OrderListRows::kRowsPerFill);
  const QDate today = QDateTime::fromMSecsSinceEpoch(quelva::DateTime::now().millisecondsSinceEpoch()).date();
  QStringList keys;
  for (int row = 0; row < model.rowCount(); ++row) keys.append(model.idAt(row));
  QStringList wholeKeys;
  for (const OrderListItem& item :
       buildOrdersWithDateSeparators(*bloc.state().visible, today, LocaleSettings::instance().currentTranslations()))
    wholeKeys.append(orderListItemKey(item));
  EXPECT_EQ(keys, wholeKeys);
}

// A burst of changes in one chunk of the stream (a bulk status change's
// echoes) reaches the screen as one state per slice: no event of the window
// thread emits the holder's state, and so renders the screen and its tabs,
// more than once, and every row and count ends as the changes left them.
TEST_F(OrdersViewTest, ABurstOfChangesRendersOncePerSliceNotOncePerMessage) {
  constexpr int kOrders = 400;
  constexpr int kBurst = 300;
  fake_platform::addGeneratedOrders(server(), kViewStore, kOrders);
  server().setDefaultPageSize(kOrders + 100);
  open();
  ASSERT_TRUE(waitUntil([&] { return bloc.orderEvents() && bloc.orderEvents()->isJoined(); }));
  ASSERT_TRUE(waitUntil([&] { return orderRows().size() >= kOrders; }));
  test_support::drainEvents();
  const OrderListModel& model = view->listModel();
  const QString channel = QStringLiteral("stores/%1/orders").arg(kViewStore);
  QStringList changedIds;
  QList<fake_platform::Json> burst;
  for (int at = 0; at < kBurst; ++at) {
    const QString id = bloc.state().orders->at(at)->id;
    changedIds.append(id);
    fake_platform::Json record = server().record(QStringLiteral("orders"), id);
    record["customerName"] = "Burst " + id.toStdString();
    record["status"] = record.value("status", std::string()) == "processing" ? "completed" : "processing";
    burst.append(fake_platform::Json{{"event", "updated"}, {"data", record}});
  }
  // The states emitted within each event of the window thread that is not
  // a widget's own (a read of the stream, a slice of the one queue, a posted
  // call): a render's nested widget events do not split one.
  struct StatesPerEvent final : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (QThread::currentThread() == qApp->thread() && !watched->isWidgetType() && !watched->inherits("QWindow")) {
        most = std::max(most, inThisEvent);
        inThisEvent = 0;
      }
      return QObject::eventFilter(watched, event);
    }
    int inThisEvent = 0;
    int most = 0;
  } states;
  int emitted = 0;
  const QMetaObject::Connection counting = QObject::connect(&bloc, &OrdersBloc::stateChanged, [&] {
    ++states.inThisEvent;
    ++emitted;
  });
  const QList<OrderStatusTab*> chipsBefore = view->findChild<OrdersStatusTabBar*>()->tabs();
  qApp->installEventFilter(&states);
  server().pushAll(channel, burst);
  const auto allShown = [&] {
    for (const QString& id : std::as_const(changedIds)) {
      const int row = model.rowOfId(id);
      if (row < 0 || std::get<order_list::OrderItem>(model.recordAt(row)).order->customerName !=
                         QStringLiteral("Burst ") + id)
        return false;
    }
    return true;
  };
  const bool shown = waitUntil(allShown);
  test_support::drainEvents();
  qApp->removeEventFilter(&states);
  QObject::disconnect(counting);
  states.most = std::max(states.most, states.inThisEvent);
  ASSERT_TRUE(shown);

  EXPECT_LE(states.most, 1) << "an event rendered the screen more than once";
  EXPECT_LT(emitted, kBurst / 2) << "the screen rendered once per message";
  EXPECT_EQ(orderRows(), shownIds());
  // The rows are the holder's orders, each the one it holds now.
  for (const QString& id : std::as_const(changedIds)) {
    const int row = model.rowOfId(id);
    const auto at = std::find_if(bloc.state().orders->cbegin(), bloc.state().orders->cend(),
                                 [&](const OrderRef& order) { return order->id == id; });
    ASSERT_NE(at, bloc.state().orders->cend());
    EXPECT_EQ(std::get<order_list::OrderItem>(model.recordAt(row)).order, *at) << id.toStdString();
  }
  // The tabs count what the holder counts.
  ASSERT_TRUE(bloc.state().counts);
  const auto* tabs = view->findChild<OrdersStatusTabBar*>();
  ASSERT_NE(tabs, nullptr);
  for (const OrderStatusTab* tab : tabs->tabs())
    if (tab->objectName() == QStringLiteral("orderStatusTab_processing"))
      EXPECT_EQ(tab->count(), bloc.state().counts->processing);
  // The counts moved on the chips shown: none was built again.
  EXPECT_EQ(tabs->tabs(), chipsBefore);
}

TEST_F(OrdersViewTest, FormPanelFromFourteenHundredPixelsAndTheSheetBelow) {
  open(1399);
  EXPECT_FALSE(view->isWide());
  EXPECT_FALSE(view->formPanelSlot().isVisible());
  auto* add = view->findChild<QWidget*>(QStringLiteral("ordersAddButton"));
  EXPECT_TRUE(add->isVisible());
  view->setSheetSize(0.5);
  EXPECT_TRUE(view->formSheetSlot().isVisible());
  EXPECT_EQ(view->formSheetSlot().width(), 400);
  // The open sheet's form and buttons are not covered by the add button.
  EXPECT_FALSE(add->isVisible());

  view->resize(1400, 800);
  test_support::drainEvents();
  EXPECT_TRUE(view->isWide());
  EXPECT_TRUE(view->formPanelSlot().isVisible());
  EXPECT_FALSE(view->formSheetSlot().isVisible());
  EXPECT_TRUE(add->isVisible());

  view->resize(480, 800);
  test_support::drainEvents();
  ASSERT_EQ(view->width(), 480);
  EXPECT_EQ(view->formSheetSlot().width(), 480) << "narrow windows give the sheet their whole width";
}

// The cards follow the window: made narrow, wide again, they show the texts
// in the places that a screen opened at that width shows.
TEST_F(OrdersViewTest, CardsFollowAResizeInPlaceAsAScreenOpenedAtThatWidth) {
  const auto cards = [](OrdersView& shown) {
    test_support::drainEvents();
    QWidget* viewport = shown.listView().viewport();
    test_support::TextRecordingDevice device(viewport->size());
    renderAsShown(*viewport, device);
    QStringList runs;
    for (qsizetype i = 0; i < device.engine.texts.size(); ++i)
      runs.append(QStringLiteral("%1,%2 %3")
                      .arg(device.engine.origins[i].x())
                      .arg(device.engine.origins[i].y())
                      .arg(device.engine.texts[i]));
    return runs;
  };
  open(1400, 800);
  for (const int width : {420, 1400}) {
    SCOPED_TRACE(width);
    view->resize(width, 800);
    const QStringList resized = cards(*view);
    ASSERT_FALSE(resized.isEmpty());
    OrdersBloc freshBloc;
    OrdersView fresh(freshBloc, session, kViewStore, QVariantMap{});
    fresh.resize(width, 800);
    fresh.show();
    ASSERT_TRUE(waitUntil([&] { return fresh.listModel().rowCount() == view->listModel().rowCount(); }));
    ASSERT_TRUE(waitUntil([&] { return !fresh.listEffects().isRunning(); }));
    EXPECT_EQ(resized, cards(fresh));
  }
}

// A language switch leaves every card as high, and where, as a screen
// opened in that language shows it: the rows are measured again when a
// card's control line may wrap otherwise, and only then.
TEST_F(OrdersViewTest, ALanguageSwitchLeavesEveryCardAsInAScreenOpenedInThatLanguage) {
  const auto rowRects = [](OrdersView& shown) {
    test_support::drainEvents();
    QStringList rects;
    const OrderListModel& model = shown.listModel();
    for (int row = 0; row < model.rowCount(); ++row) {
      const QRect rect = shown.listView().visualRect(model.index(row, 0));
      rects.append(QStringLiteral("%1:%2+%3").arg(row).arg(rect.top()).arg(rect.height()));
    }
    return rects;
  };
  // Cards whose control lines end at every few pixels, so that some of
  // them wrap in one language and not in another.
  server().setDefaultPageSize(200);
  int added = 0;
  for (int tags = 1; tags <= 12; ++tags) {
    for (int lastLength = 1; lastLength <= 7; lastLength += 2) {
      fake_platform::Json json = server().collection(QStringLiteral("orders"))[0];
      json["id"] = "ord_tags_" + std::to_string(++added);
      json["storeId"] = kViewStore.toStdString();
      json["createdAt"] = "2030-01-01T10:" + std::to_string(10 + added % 50) + ":00.000Z";
      if (!json["metadata"].is_object()) json["metadata"] = fake_platform::Json::object();
      fake_platform::Json entries = fake_platform::Json::array();
      for (int tag = 0; tag < tags; ++tag) {
        const std::string name = tag + 1 < tags ? "tag" : std::string(static_cast<size_t>(lastLength), 'x');
        entries.push_back({{"tag", {{"name", name}, {"color", 4280391411LL}}}, {"createdAt", "2030-01-01T09:00:00.000Z"}});
      }
      json["metadata"]["customOrderTagHistories"] = entries;
      server().putRecord(QStringLiteral("orders"), json);
    }
  }
  for (const int width : {1000, 560}) {
    SCOPED_TRACE(width);
    setLocale(AppLocale::en);
    open(width, 800);
    for (const AppLocale locale : {AppLocale::fr, AppLocale::ar, AppLocale::en}) {
      SCOPED_TRACE(static_cast<int>(locale));
      setLocale(locale);
      const QStringList switched = rowRects(*view);
      ASSERT_FALSE(switched.isEmpty());
      OrdersBloc freshBloc;
      OrdersView fresh(freshBloc, session, kViewStore, QVariantMap{});
      fresh.resize(width, 800);
      fresh.show();
      ASSERT_TRUE(waitUntil([&] { return fresh.listModel().rowCount() == view->listModel().rowCount(); }));
      ASSERT_TRUE(waitUntil([&] { return !fresh.listEffects().isRunning(); }));
      EXPECT_EQ(switched, rowRects(fresh));
    }
    view.reset();
  }
}

// A selected order changed (the echo of a bulk status change) repaints its
// own card alone; a change of the selection repaints every card's box.
TEST_F(OrdersViewTest, AChangedSelectedOrderRepaintsItsCardAlone) {
  open(1000, 800);
  const OrderList shown = *view->visibleOrders();
  ASSERT_GE(shown.size(), 3);
  bloc.add(orders_event::ToggleSelection{shown[0]});
  bloc.add(orders_event::ToggleSelection{shown[1]});
  test_support::drainEvents();
  struct PaintRegions final : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
      return QObject::eventFilter(watched, event);
    }
    QRegion painted;
  } regions;
  QWidget* viewport = view->listView().viewport();
  viewport->installEventFilter(&regions);
  quelva::Order changed = *shown[1];
  changed.customerName = QStringLiteral("Changed Customer");
  bloc.add(orders_event::Edit{changed});
  ASSERT_TRUE(waitUntil([&] { return !regions.painted.isEmpty(); }));
  test_support::drainEvents();
  const OrderListModel& model = view->listModel();
  QRect rowRect;
  for (int row = 0; row < model.rowCount(); ++row)
    if (const auto* entry = std::get_if<order_list::OrderItem>(&model.recordAt(row)); entry && entry->order->id == changed.id)
      rowRect = view->listView().visualRect(model.index(row, 0));
  ASSERT_TRUE(rowRect.isValid());
  EXPECT_TRUE(rowRect.contains(regions.painted.boundingRect())) << "painted beyond the changed card";
  EXPECT_EQ(bloc.state().selected.size(), 2);

  regions.painted = QRegion();
  bloc.add(orders_event::ToggleSelection{shown[2]});
  ASSERT_TRUE(waitUntil([&] { return !regions.painted.isEmpty(); }));
  EXPECT_EQ(regions.painted.boundingRect(), viewport->rect()) << "every card's box";
  viewport->removeEventFilter(&regions);
}

// A wide window's panel is never blank: with no order focused it holds the
// form for a new order, whether the screen opened wide or was made wide.
TEST_F(OrdersViewTest, TheWidePanelHoldsTheFormForANewOrderWhenNoneIsFocused) {
  PageRequest request;
  request.page = QStringLiteral("OrdersPage");
  request.match.pathParameters.insert(QStringLiteral("storeId"), kViewStore);
  const auto formServices = [this] { return std::optional(orderFormServicesOf(qv(), store, QStringLiteral("usr_merchant01"))); };
  for (const int openedAt : {1800, 1000}) {
    SCOPED_TRACE(openedAt);
    OrdersPage page(session, formServices, request);
    page.resize(openedAt, 800);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.view().visibleOrders().has_value(); }));
    page.resize(1800, 800);
    ASSERT_TRUE(waitUntil([&] { return page.form() && page.form()->isVisible(); }));
    EXPECT_EQ(page.form()->parentWidget(), &page.view().formPanelSlot());
    EXPECT_EQ(page.view().formPanelSlot().width(), 400);
    EXPECT_GT(page.form()->width(), 0);
    EXPECT_FALSE(page.form()->state().order.has_value()) << "the form of a new order";
  }
}

// The screen's own form: "+" opens it in the panel, and the created order
// leads the list at once.
TEST_F(OrdersViewTest, AnOrderCreatedInTheScreensFormLeadsTheList) {
  PageRequest request;
  request.page = QStringLiteral("OrdersPage");
  request.match.pathParameters.insert(QStringLiteral("storeId"), kViewStore);
  OrdersPage page(session, [this] { return std::optional(orderFormServicesOf(qv(), store, QStringLiteral("usr_merchant01"))); },
                  request);
  page.resize(1400, 800);
  page.show();
  const auto rows = [&] {
    QStringList ids;
    const OrderListModel& model = page.view().listModel();
    for (int row = 0; row < model.rowCount(); ++row) {
      if (const auto* entry = std::get_if<order_list::OrderItem>(&model.recordAt(row))) ids.append(entry->order->id);
    }
    return ids;
  };
  ASSERT_TRUE(waitUntil([&] { return !rows().isEmpty(); }));

  QTest::mouseClick(page.findChild<QToolButton*>(QStringLiteral("ordersAddButton")), Qt::LeftButton);
  CreateOrUpdateOrderForm* form = page.form();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->parentWidget(), &page.view().formPanelSlot());
  EXPECT_TRUE(form->isVisible());
  const auto type = [&](const char* field, const char* text) {
    auto* edit = form->findChild<QWidget*>(QStringLiteral("formField_") + QLatin1String(field))->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
  };
  type("customerName", "Yacine");
  type("customerPhone", "0550123456");
  auto* wilaya = form->findChild<QComboBox*>(QStringLiteral("wilayaChooser"));
  wilaya->setCurrentIndex(16);
  emit wilaya->activated(16);
  quelva::OrderItem item;
  item.productId = QStringLiteral("prd_002");
  item.productName = QStringLiteral("Item prd_002");
  item.price = quelva::Number(6900);
  item.quantity = 1;
  form->bloc().add(order_form_event::AddItem{std::move(item)});
  form->save();
  ASSERT_TRUE(waitUntil([&] { return form->saveStatus() == FutureStatus::success; }))
      << form->state().saveErrorText().toStdString();
  const QString created = form->state().order->id;
  ASSERT_TRUE(waitUntil([&] { return rows().first() == created; }));

  // Narrow, the same form moves into the sheet.
  page.resize(900, 800);
  test_support::drainEvents();
  EXPECT_EQ(form->parentWidget(), &page.view().formSheetSlot());
}

// The history card shows the entries of the order the screen gives the
// form: a status changed from the list (the platform writes it into the
// order's history) shows there once the changed order is focused again, in
// the panel of a wide window and in the sheet of a narrow one.
TEST_F(OrdersViewTest, TheFormsHistoryIsThatOfTheOrderTheScreenGivesIt) {
  for (const int width : {1400, 1000}) {
    SCOPED_TRACE(width);
    PageRequest request;
    request.page = QStringLiteral("OrdersPage");
    request.match.pathParameters.insert(QStringLiteral("storeId"), kViewStore);
    OrdersPage page(
        session, [this] { return std::optional(orderFormServicesOf(qv(), store, QStringLiteral("usr_merchant01"))); },
        request);
    page.resize(width, 800);
    page.show();
    const auto shown = [&](const QString& id) -> OrderRef {
      if (page.view().visibleOrders())
        for (const OrderRef& order : *page.view().visibleOrders())
          if (order->id == id) return order;
      return {};
    };
    ASSERT_TRUE(waitUntil([&] { return page.view().visibleOrders() && !page.view().visibleOrders()->isEmpty(); }));
    OrderRef plain;
    for (const OrderRef& order : *page.view().visibleOrders())
      if (quelva::orderHistory(*order).isEmpty() && order->status != quelva::OrderStatus::processing) plain = order;
    ASSERT_TRUE(plain) << "an order without history";
    page.view().toggleFocus(plain);
    ASSERT_NE(page.form(), nullptr);
    const auto history = [&] {
      return page.form()->findChild<OrderFormSection*>(QStringLiteral("historySection"))->summary();
    };
    EXPECT_EQ(history(), QStringLiteral("No information available"));

    page.bloc().add(orders_event::ChangeStatus{plain, quelva::OrderStatus::processing});
    ASSERT_TRUE(waitUntil([&] {
      const OrderRef now = shown(plain->id);
      return now && now->status == quelva::OrderStatus::processing;
    }));
    const OrderRef changed = shown(plain->id);
    ASSERT_EQ(quelva::orderHistory(*changed).size(), 1) << "the platform wrote the change into the history";
    page.view().toggleFocus(changed);
    ASSERT_TRUE(page.view().focusedOrder()) << "a changed order is opened again";
    ASSERT_TRUE(waitUntil([&] { return history() != QStringLiteral("No information available"); }));
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    EXPECT_TRUE(history().startsWith(orderFormStatusText(quelva::OrderStatus::processing, texts)))
        << history().toStdString();
    const quelva::OrderStatus working = width < 1400 ? quelva::OrderStatus::processing : plain->status;
    EXPECT_EQ(page.form()->state().orderStatus, working)
        << "the sheet's form starts afresh from the changed order; the panel keeps what it holds";
  }
}

// The sheet's form scrolls with the sheet: over a focused order's form the
// wheel first moves the sheet to its full height, then scrolls the form; at
// the form's top it moves the sheet down again.
TEST_F(OrdersViewTest, TheWheelOverTheSheetsFormMovesTheSheetBeforeTheForm) {
  PageRequest request;
  request.page = QStringLiteral("OrdersPage");
  request.match.pathParameters.insert(QStringLiteral("storeId"), kViewStore);
  OrdersPage page(
      session, [this] { return std::optional(orderFormServicesOf(qv(), store, QStringLiteral("usr_merchant01"))); },
      request);
  page.resize(1000, 800);
  page.show();
  ASSERT_TRUE(waitUntil([&] { return page.view().visibleOrders() && !page.view().visibleOrders()->isEmpty(); }));
  page.view().toggleFocus(page.view().visibleOrders()->first());
  ASSERT_TRUE(waitUntil([&] { return std::abs(page.view().sheetSize() - 0.27) < 1e-9; }));
  CreateOrUpdateOrderForm* form = page.form();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->parentWidget(), &page.view().formSheetSlot());
  QWidget* content = form->scrollArea()->viewport();
  QScrollBar* bar = form->scrollArea()->verticalScrollBar();
  const auto wheel = [&](int notches) {
    const QPointF at(content->width() / 2.0, content->height() / 2.0);
    QWheelEvent event(at, content->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(content, &event);
    test_support::drainEvents();
  };
  wheel(-1);
  EXPECT_NEAR(page.view().sheetSize(), 0.27 + 60.0 / 800, 1e-6) << "a notch lifts the sheet by 60 pixels";
  EXPECT_EQ(bar->value(), bar->minimum());
  // Nine notches more make 0.27 + 10 x 0.075, past the full height.
  for (int i = 0; i < 9; ++i) wheel(-1);
  EXPECT_DOUBLE_EQ(page.view().sheetSize(), 1.0);
  EXPECT_EQ(page.view().formSheetSlot().height(), 800) << "the whole form's height";
  ASSERT_GT(bar->maximum(), bar->minimum());
  EXPECT_EQ(bar->value(), bar->minimum()) << "the form has not moved yet";
  wheel(-1);
  EXPECT_GT(bar->value(), bar->minimum()) << "at full height the form scrolls";
  EXPECT_DOUBLE_EQ(page.view().sheetSize(), 1.0);
  wheel(1);
  wheel(1);
  EXPECT_EQ(bar->value(), bar->minimum());
  wheel(1);
  EXPECT_LT(page.view().sheetSize(), 1.0) << "from the form's top the sheet moves down";
}

TEST_F(OrdersViewTest, RouteStatusPresetAndTheSearchNarrowTheList) {
  view = std::make_unique<OrdersView>(bloc, session, kViewStore,
                                      QVariantMap{{QStringLiteral("status"), QStringLiteral("pending")},
                                                  {QStringLiteral("deliveryService"), QStringLiteral("bogus")}});
  view->resize(1000, 800);
  view->show();
  ASSERT_TRUE(waitUntil([&] { return bloc.state().status == FetchStatus::loaded; }));
  const auto request = server().lastRequest("GET", QStringLiteral("/v1/orders"));
  ASSERT_TRUE(request);
  EXPECT_TRUE(request->rawQuery.contains("status=pending"));
  EXPECT_FALSE(request->rawQuery.contains("deliveryService"));

  ASSERT_TRUE(view->visibleOrders() && !view->visibleOrders()->isEmpty());
  const OrderRef first = view->visibleOrders()->first();
  view->setSearchText(QStringLiteral("  ") + first->customerPhone.value_or(QString()) + QStringLiteral(" "));
  for (const OrderRef& order : *view->visibleOrders()) EXPECT_EQ(order->customerPhone, first->customerPhone);

  // No orders: the message stands in the middle of the page, not under an
  // empty list.
  view->setSearchText(QString());
  const fake_platform::Json none = {{"data", fake_platform::Json::array()},
                                    {"meta", {{"currentPage", 1}, {"perPage", 20}, {"total", 0}}}};
  server().overrideRoute("GET", QStringLiteral("/v1/orders"), fake_platform::Override::reply(200, none, 1));
  view->refresh();
  auto* title = view->findChild<QLabel*>(QStringLiteral("ordersEmptyTitle"));
  ASSERT_NE(title, nullptr);
  ASSERT_TRUE(waitUntil([&] { return title->isVisible() && view->listModel().rowCount() == 0; }));
  test_support::drainEvents();
  const QPoint middle = title->mapTo(view.get(), title->rect().center());
  EXPECT_LT(std::abs(middle.y() - view->height() / 2), view->height() / 5) << middle.y();
  EXPECT_FALSE(view->listView().isVisible());
  view->refresh();
  ASSERT_TRUE(waitUntil([&] { return view->listView().isVisible() && !title->isVisible(); }));
}

// A search with one match: typed, it narrows the loaded rows and the further
// pages are still offered; submitted with Enter, the first page is asked
// for with the text and, with one order in all, the list ends there.
TEST_F(OrdersViewTest, ATypedSearchKeepsLoadMoreAndASubmittedOneWithOneMatchEndsTheList) {
  // Typing pauses only as the test clock moves.
  timing::TestClock clock;
  server().setDefaultPageSize(20);
  open(1000, 800, /*settle=*/false);
  auto* loadMore = view->findChild<QPushButton*>(QStringLiteral("ordersLoadMore"));
  ASSERT_NE(loadMore, nullptr);
  ASSERT_TRUE(waitUntil([&] { return loadMore->isVisible(); }));
  ASSERT_TRUE(bloc.state().hasMore);
  // A phone that only one order of the store has.
  QString phone;
  for (const OrderRef& order : *view->visibleOrders()) {
    const QString candidate = order->customerPhone.value_or(QString());
    if (candidate.isEmpty()) continue;
    int matches = 0;
    for (const fake_platform::Json& record : server().collection(QStringLiteral("orders")))
      if (record.value("storeId", "") == kViewStore.toStdString() &&
          record.value("customerPhone", fake_platform::Json()).dump().find(candidate.toStdString()) != std::string::npos)
        ++matches;
    if (matches == 1) {
      phone = candidate;
      break;
    }
  }
  ASSERT_FALSE(phone.isEmpty()) << "a phone of one order";
  auto* search = view->findChild<QLineEdit*>(QStringLiteral("ordersSearch"));
  ASSERT_NE(search, nullptr);
  QTest::mouseClick(view->findChild<QToolButton*>(QStringLiteral("ordersSearchButton")), Qt::LeftButton);
  const qsizetype requests = server().requests("GET", QStringLiteral("/v1/orders")).size();
  QTest::keyClicks(search, phone);
  ASSERT_TRUE(waitUntil([&] { return view->visibleOrders() && view->visibleOrders()->size() == 1; }));
  test_support::drainEvents();
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/orders")).size(), requests) << "typing asks for nothing";
  EXPECT_TRUE(loadMore->isVisible()) << "the further pages may hold more matches";

  QTest::keyClick(search, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] {
    return server().requests("GET", QStringLiteral("/v1/orders")).size() > requests &&
           bloc.state().status == FetchStatus::loaded;
  }));
  const auto request = server().lastRequest("GET", QStringLiteral("/v1/orders"));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->queryValue(QStringLiteral("page")), QStringLiteral("1"));
  EXPECT_EQ(request->queryValue(QStringLiteral("q")), phone);
  EXPECT_EQ(bloc.state().total, 1);
  EXPECT_FALSE(bloc.state().hasMore);
  test_support::drainEvents();
  EXPECT_EQ(view->visibleOrders()->size(), 1);
  EXPECT_FALSE(loadMore->isVisible()) << "one match in all: nothing further";
}

// A search of a few orders spread over the store's pages: typed, it narrows
// the loaded page at once; once the typing pauses the platform is asked for
// page 1 with it, "Load More" goes on with that search, the "All" badge
// counts its matches, and clearing it brings back the whole list and count.
TEST_F(OrdersViewTest, ASearchAsksForItsOwnPagesAndCountsAndClearingItRestoresTheList) {
  timing::TestClock clock;
  server().setDefaultPageSize(3);
  open(1000, 800, /*settle=*/false);
  ASSERT_TRUE(waitUntil([&] { return bloc.state().status == FetchStatus::loaded; }));
  // The store's orders whose customer is "Sara...", newest first: the
  // loaded page holds one of them.
  QStringList saras;
  qint64 storeOrders = 0;
  {
    std::vector<std::pair<std::string, std::string>> found;
    for (const fake_platform::Json& record : server().collection(QStringLiteral("orders"))) {
      if (record.value("storeId", "") != kViewStore.toStdString()) continue;
      ++storeOrders;
      if (QString::fromStdString(record.value("customerName", "")).contains(QStringLiteral("sara"), Qt::CaseInsensitive))
        found.emplace_back(record.value("createdAt", ""), record.value("id", ""));
    }
    std::sort(found.begin(), found.end(), std::greater<>());
    for (const auto& [created, id] : found) saras.append(QString::fromStdString(id));
  }
  ASSERT_GE(saras.size(), 4);
  ASSERT_EQ(shownIds().size(), 3);
  ASSERT_EQ(shownIds().count(saras.first()), 1) << "the first page holds the newest of them";
  ASSERT_TRUE(waitUntil([&] { return allCount() == storeOrders; }));
  const auto listRequests = [&] { return server().requests("GET", QStringLiteral("/v1/orders")); };
  const qsizetype before = listRequests().size();

  auto* search = view->findChild<QLineEdit*>(QStringLiteral("ordersSearch"));
  ASSERT_NE(search, nullptr);
  test_support::drainEvents();
  ASSERT_TRUE(search->isVisible());
  QTest::keyClicks(search, QStringLiteral("Sara"));
  EXPECT_EQ(shownIds(), QStringList{saras.first()}) << "the loaded page, narrowed at once";
  clock.advance(std::chrono::milliseconds(100));
  test_support::drainEvents();
  EXPECT_EQ(listRequests().size(), before) << "no request while the merchant types";

  clock.advance(std::chrono::seconds(1));
  ASSERT_TRUE(waitUntil([&] { return listRequests().size() == before + 1 && bloc.state().status == FetchStatus::loaded; }));
  auto asked = listRequests().back();
  EXPECT_EQ(asked.queryValue(QStringLiteral("page")), QStringLiteral("1"));
  EXPECT_EQ(asked.queryValue(QStringLiteral("q")), QStringLiteral("Sara"));
  EXPECT_EQ(shownIds(), saras.mid(0, 3));
  EXPECT_TRUE(waitUntil([&] { return allCount() == saras.size(); })) << "the search's count, not the store's";

  // "Load More", pressed where it stands in the window.
  auto* loadMore = view->findChild<QPushButton*>(QStringLiteral("ordersLoadMore"));
  ASSERT_NE(loadMore, nullptr);
  ASSERT_TRUE(waitUntil([&] { return loadMore->isVisible(); }));
  test_support::drainEvents();
  QTest::mouseClick(view->window()->windowHandle(), Qt::LeftButton, {},
                    loadMore->mapTo(view->window(), loadMore->rect().center()));
  ASSERT_TRUE(waitUntil([&] { return listRequests().size() == before + 2 && bloc.state().status == FetchStatus::loaded; }));
  asked = listRequests().back();
  EXPECT_EQ(asked.queryValue(QStringLiteral("page")), QStringLiteral("2"));
  EXPECT_EQ(asked.queryValue(QStringLiteral("q")), QStringLiteral("Sara"));
  EXPECT_EQ(shownIds(), saras);
  EXPECT_EQ(allCount(), saras.size());

  // Cleared: the whole list's first page, and the store's count.
  search->selectAll();
  QTest::keyClick(search, Qt::Key_Backspace);
  clock.advance(std::chrono::seconds(1));
  ASSERT_TRUE(waitUntil([&] { return listRequests().size() == before + 3 && bloc.state().status == FetchStatus::loaded; }));
  asked = listRequests().back();
  EXPECT_EQ(asked.queryValue(QStringLiteral("page")), QStringLiteral("1"));
  EXPECT_FALSE(asked.queryValue(QStringLiteral("q")));
  EXPECT_EQ(shownIds().size(), 3);
  EXPECT_TRUE(waitUntil([&] { return allCount() == storeOrders; }));
}

// Hidden, the screen spends nothing: in 3 s none of its timers fires, its
// loading marks' (hidden even while it shows) included.
TEST_F(OrdersViewTest, HiddenItFiresNoTimerOfItsOwn) {
  timing::TestClock clock;
  open(1000, 800, /*settle=*/false);
  ASSERT_TRUE(waitUntil([&] { return bloc.state().status == FetchStatus::loaded; }));
  // The rows' entrances end.
  clock.advance(std::chrono::seconds(1));
  view->hide();
  test_support::drainEvents();
  QStringList fired;
  timing::setTestClockFireObserver([&](QObject* context) {
    for (const QObject* owner = context; owner; owner = owner->parent()) {
      if (owner != view.get()) continue;
      const QObject* named = context;
      while (named->objectName().isEmpty() && named->parent()) named = named->parent();
      fired.append(QString::fromLatin1(context->metaObject()->className()) + QLatin1String(" in ") + named->objectName());
      return;
    }
  });
  clock.advance(std::chrono::seconds(3));
  timing::setTestClockFireObserver({});
  EXPECT_TRUE(fired.isEmpty()) << fired.join(QStringLiteral(", ")).toStdString();
}

TEST_F(OrdersViewTest, ScrollingAsksForTheNextPageAtNineTenthsAtMostOnceInASecondAndAHalf) {
  timing::TestClock clock;
  fake_platform::addGeneratedOrders(server(), kViewStore, 100);
  server().setDefaultPageSize(20);
  open(1000, 600, /*settle=*/false);
  ASSERT_TRUE(waitUntil([&] { return bloc.state().status == FetchStatus::loaded; }));
  // The rows grow in and fade in on the test clock.
  clock.advance(std::chrono::milliseconds(700));
  const auto pageRequests = [&] { return server().requests("GET", QStringLiteral("/v1/orders")).size(); };
  const qsizetype before = pageRequests();
  QScrollBar* bar = view->listView().verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  const auto scrollTo = [&](double share) {
    bar->setValue(static_cast<int>(std::ceil(bar->maximum() * share)));
    test_support::drainEvents();
  };
  scrollTo(0.89);
  EXPECT_EQ(pageRequests(), before);
  scrollTo(0.9);
  ASSERT_TRUE(waitUntil([&] { return bloc.state().status == FetchStatus::loaded && bloc.state().page == 2; }));
  EXPECT_EQ(pageRequests(), before + 1);
  EXPECT_TRUE(server().lastRequest("GET", QStringLiteral("/v1/orders"))->rawQuery.startsWith("page=2&"));
  test_support::drainEvents();
  scrollTo(1.0);
  EXPECT_EQ(pageRequests(), before + 1) << "not again within 1.5 s";
  clock.advance(std::chrono::milliseconds(1501));
  scrollTo(0.95);
  ASSERT_TRUE(waitUntil([&] { return bloc.state().page == 3; }));
}

TEST_F(OrdersViewTest, StatusMenuOffersTheOtherStatusesOrTheStoresCustomOnesAndSendsTheChoice) {
  ASSERT_TRUE(store.configs && store.configs->customStatusEnabled);
  quelva::Store custom = store;
  store.configs->customStatusEnabled = false;
  open();
  QListView& list = view->listView();
  int row = 0;
  while (!std::holds_alternative<order_list::OrderItem>(view->listModel().recordAt(row))) ++row;
  const OrderRef order = std::get<order_list::OrderItem>(view->listModel().recordAt(row)).order;
  // The status button sits after the selection box on the control line.
  const QRect rowRect = list.visualRect(view->listModel().index(row, 0));
  const QPoint statusButton(rowRect.left() + 12 + 30 + 12, rowRect.top() + 12 + 52 + 15);
  const auto openMenu = [&]() -> QMenu* {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, statusButton);
    return view->findChild<QMenu*>();
  };
  QMenu* menu = openMenu();
  ASSERT_TRUE(menu);
  QStringList enabled;
  QStringList disabled;
  for (QAction* action : menu->actions()) (action->isEnabled() ? enabled : disabled).append(action->text());
  EXPECT_EQ(enabled.size(), 6);
  EXPECT_EQ(disabled, QStringList{orderStatusText(order->status, LocaleSettings::instance().currentTranslations())});
  delete menu;

  // With the store's custom statuses: one entry per enabled mapping, all
  // enabled; the choice goes out as the order's custom status.
  store = custom;
  menu = openMenu();
  ASSERT_TRUE(menu);
  QStringList names;
  for (QAction* action : menu->actions()) names.append(action->text());
  EXPECT_EQ(names, (QStringList{QStringLiteral("Injoignable"), QStringLiteral("Confirmée")}));
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressMenuEntry(menu, menu->actions().first()));
  const QString path = QStringLiteral("/v1/orders/") + order->id;
  ASSERT_TRUE(waitUntil([&] { return server().lastRequest("PUT", path).has_value(); }));
  EXPECT_EQ(server().lastRequest("PUT", path)->json["customStatus"], "Injoignable");
  ASSERT_TRUE(waitUntil([&] {
    const auto& orders = bloc.state().orders;
    return bloc.state().status == FetchStatus::loaded && orders &&
           std::any_of(orders->begin(), orders->end(),
                       [&](const OrderRef& o) { return o->id == order->id && o->customStatus == "Injoignable"; });
  }));
}

TEST_F(OrdersViewTest, AnUnreadableOrderAFailedFurtherPageAndAFailedStatusChangeAreShown) {
  fake_platform::addGeneratedOrders(server(), kViewStore, 30);
  server().setDefaultPageSize(10);
  // The newest order of the store is one the reader refuses.
  fake_platform::Json orders = server().collection(QStringLiteral("orders"));
  fake_platform::Json* newest = nullptr;
  for (fake_platform::Json& order : orders)
    if (order["storeId"] == kViewStore.toStdString() && (!newest || order["createdAt"] > (*newest)["createdAt"]))
      newest = &order;
  ASSERT_TRUE(newest);
  const QString refused = QString::fromStdString((*newest)["id"].get<std::string>());
  (*newest)["status"] = "on_hold";
  server().setCollection(QStringLiteral("orders"), orders);
  // Snack bars of earlier tests would hold ours back in the queue.
  SnackBarQueue::instance().clear();
  testing_orders::SnackBarTexts snacks;
  open();
  const auto shown = [&](const char* name) {
    auto* widget = view->findChild<QWidget*>(QString::fromLatin1(name));
    return widget && widget->isVisible();
  };
  const auto labelText = [&](const char* name) { return view->findChild<QLabel*>(QString::fromLatin1(name))->text(); };
  EXPECT_EQ(orderRows().size(), 9);
  EXPECT_FALSE(orderRows().contains(refused));
  EXPECT_TRUE(shown("ordersUnreadable"));
  EXPECT_EQ(labelText("ordersUnreadable"), QStringLiteral("1 order could not be shown"));
  ASSERT_TRUE(shown("ordersLoadMore"));

  // A further page that fails with an HTML page: our text, Retry, and Load More stays.
  server().overrideRoute("GET", QStringLiteral("/v1/orders"),
                         fake_platform::Override::reply(500, QByteArrayLiteral("<html><body>Bad gateway</body></html>"), 1));
  QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("ordersLoadMore")), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return shown("ordersPageFailure"); }));
  EXPECT_EQ(labelText("ordersPageFailure"),
            QStringLiteral("More orders could not be loaded. Check your connection and try again."));
  EXPECT_TRUE(shown("ordersRetry"));
  EXPECT_TRUE(shown("ordersLoadMore"));
  test_support::keepScreenshot(view->grab().toImage(), QStringLiteral("orders_view_page_failed_en"));
  setLocale(AppLocale::ar);
  test_support::drainEvents();
  EXPECT_EQ(labelText("ordersUnreadable"), QStringLiteral("تعذّر عرض طلب واحد"));
  EXPECT_EQ(labelText("ordersPageFailure"),
            QStringLiteral("تعذّر تحميل المزيد من الطلبات. تحقّق من اتصالك ثم أعد المحاولة."));
  const Translations& arabic = LocaleSettings::instance().currentTranslations();
  EXPECT_EQ(view->findChild<QPushButton*>(QStringLiteral("ordersRetry"))->text(), arabic.ordersView().listNotices().retry());
  EXPECT_EQ(view->findChild<QPushButton*>(QStringLiteral("ordersLoadMore"))->text(), arabic.app().loadMore());
  test_support::keepScreenshot(view->grab().toImage(), QStringLiteral("orders_view_page_failed_ar"));
  setLocale(AppLocale::en);
  test_support::drainEvents();

  QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("ordersRetry")), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return bloc.state().status == FetchStatus::loaded && bloc.state().page == 2; }));
  EXPECT_TRUE(server().lastRequest("GET", QStringLiteral("/v1/orders"))->rawQuery.startsWith("page=2&"));
  test_support::drainEvents();
  EXPECT_FALSE(shown("ordersPageFailure"));
  EXPECT_EQ(orderRows().size(), 19);

  // A status change from the card's menu that fails is told, and paging goes on.
  server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"),
                         fake_platform::Override::reply(500, QByteArrayLiteral("<html>oops</html>"), 1));
  QListView& list = view->listView();
  list.scrollToTop();
  test_support::drainEvents();
  int row = 0;
  while (!std::holds_alternative<order_list::OrderItem>(view->listModel().recordAt(row))) ++row;
  const QRect rowRect = list.visualRect(view->listModel().index(row, 0));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(rowRect.left() + 12 + 30 + 12, rowRect.top() + 12 + 52 + 15));
  auto* menu = view->findChild<QMenu*>();
  ASSERT_TRUE(menu);
  const QList<QAction*> actions = menu->actions();
  const auto enabledAction = std::find_if(actions.begin(), actions.end(), [](QAction* a) { return a->isEnabled(); });
  ASSERT_NE(enabledAction, actions.end());
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressMenuEntry(menu, *enabledAction));
  ASSERT_TRUE(waitUntil([&] {
    return std::any_of(snacks.texts.begin(), snacks.texts.end(),
                       [](const QString& text) { return text.startsWith("The order's status could not be changed: "); });
  })) << snacks.texts.join('|').toStdString();
  EXPECT_TRUE(shown("ordersLoadMore"));
  QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("ordersLoadMore")), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return bloc.state().status == FetchStatus::loaded && bloc.state().page == 3; }));
}

// Pictures for a person to look at (kept only with QUELVA_SCREENSHOT_DIR);
// the add button must stay at the bottom end corner of the list area.
TEST_F(OrdersViewTest, AddButtonAtTheEndCornerInBothDirections) {
  for (const AppLocale locale : {AppLocale::en, AppLocale::ar}) {
    applyLocaleToApplication(locale);
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    open(1000);
    for (const int width : {480, 1000, 1600}) {
      view->resize(width, 800);
      test_support::drainEvents();
      const QRect button = view->findChild<QWidget*>(QStringLiteral("ordersAddButton"))->geometry();
      // The panel takes the trailing 401 px: on the left in right to left.
      const int panel = width >= 1400 ? 401 : 0;
      if (locale == AppLocale::ar)
        EXPECT_LT(button.left(), panel + 40) << width;
      else
        EXPECT_GT(button.right(), width - panel - 40) << width;
      EXPECT_GT(button.bottom(), 800 - 40) << width;
      test_support::keepScreenshot(view->grab().toImage(),
                                   QStringLiteral("orders_view_%1_%2").arg(width).arg(locale == AppLocale::ar ? "ar" : "en"));
    }
  }
}

// A switch of the language's direction while the screen shows moves the add
// button and the sheet to the other end at once, as a screen opened in that
// direction has them.
TEST_F(OrdersViewTest, TheAddButtonAndTheSheetFollowADirectionSwitchAtOnce) {
  open(1000);
  auto* add = view->findChild<QWidget*>(QStringLiteral("ordersAddButton"));
  ASSERT_GT(add->geometry().right(), 1000 - 40);
  setLocale(AppLocale::ar);
  ASSERT_EQ(view->layoutDirection(), Qt::RightToLeft);
  EXPECT_LT(add->geometry().left(), 40) << "the add button went to the left end";
  view->setSheetSize(0.5);
  EXPECT_EQ(view->formSheetSlot().geometry().left(), 0);
  setLocale(AppLocale::en);
  EXPECT_EQ(view->formSheetSlot().geometry().right(), 999) << "the sheet went back to the right end";
  view->setSheetSize(0);
  EXPECT_GT(add->geometry().right(), 1000 - 40);
}

// Scrolled to the end, the last card's row menu is not under the add button
// (the list keeps room below its last row), in both directions.
TEST_F(OrdersViewTest, TheLastRowsMenuStaysClearOfTheAddButton) {
  // One page, so nothing is left to load and the list reaches the bottom.
  fake_platform::Json few = fake_platform::Json::array();
  for (const auto& order : server().collection(QStringLiteral("orders")))
    if (order["storeId"] == kViewStore.toStdString() && few.size() < 8) few.push_back(order);
  server().setCollection(QStringLiteral("orders"), few);
  for (const AppLocale locale : {AppLocale::en, AppLocale::ar}) {
    applyLocaleToApplication(locale);
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    open(1600, 500);
    QListView& list = view->listView();
    const int last = view->listModel().rowCount() - 1;
    ASSERT_TRUE(std::holds_alternative<order_list::OrderItem>(view->listModel().recordAt(last)));
    list.scrollToBottom();
    test_support::drainEvents();
    const QModelIndex index = view->listModel().index(last, 0);
    const quelva::Order& order = *std::get<order_list::OrderItem>(view->listModel().recordAt(last)).order;
    const QRect menu = view->delegate().partRect(list.visualRect(index), OrderCardPart::rowMenu, view->layoutDirection(),
                                                 order, list.font());
    ASSERT_FALSE(menu.isEmpty());
    const QRect menuInView(list.viewport()->mapTo(view.get(), menu.topLeft()), menu.size());
    const QRect button = view->findChild<QWidget*>(QStringLiteral("ordersAddButton"))->geometry();
    EXPECT_FALSE(menuInView.intersects(button)) << (locale == AppLocale::ar ? "ar" : "en");
    EXPECT_TRUE(list.viewport()->rect().contains(menu)) << "the whole menu button is on screen";
    test_support::keepScreenshot(view->grab().toImage(),
                                 QStringLiteral("orders_view_end_%1").arg(locale == AppLocale::ar ? "ar" : "en"));
  }
}

// Under "Load More" the bar counts as room for the add button as far as it
// reaches: the blank between the rows and the bar is only what the button
// needs beyond the bar; once every page is in, the whole room comes back.
TEST_F(OrdersViewTest, TheLoadMoreBarCountsAsRoomForTheAddButton) {
  fake_platform::addGeneratedOrders(server(), kViewStore, 30);
  server().setDefaultPageSize(20);
  open(1000, 600);
  QListView& list = view->listView();
  auto* loadMore = view->findChild<QPushButton*>(QStringLiteral("ordersLoadMore"));
  ASSERT_NE(loadMore, nullptr);
  ASSERT_TRUE(waitUntil([&] { return loadMore->isVisible(); }));
  test_support::drainEvents();
  const auto blankAboveTail = [&] {
    const int rowsEnd = list.viewport()->mapTo(view.get(), QPoint(0, list.viewport()->height())).y();
    const QWidget* tail = loadMore->parentWidget();
    return tail->mapTo(view.get(), QPoint(0, 0)).y() - rowsEnd;
  };
  const int beyondBar = std::max(0, 56 + 2 * 16 - loadMore->parentWidget()->height());
  EXPECT_LE(blankAboveTail(), beyondBar + 2);
  EXPECT_GE(blankAboveTail(), beyondBar - 2);
  // Scrolled to the end, the last card's row menu is clear of the button
  // standing over the bar's corner.
  list.scrollToBottom();
  test_support::drainEvents();
  const int last = view->listModel().rowCount() - 1;
  if (const auto* item = std::get_if<order_list::OrderItem>(&view->listModel().recordAt(last))) {
    const QRect menu = view->delegate().partRect(list.visualRect(view->listModel().index(last, 0)), OrderCardPart::rowMenu,
                                                 view->layoutDirection(), *item->order, list.font());
    const QRect menuInView(list.viewport()->mapTo(view.get(), menu.topLeft()), menu.size());
    EXPECT_FALSE(menuInView.intersects(view->findChild<QWidget*>(QStringLiteral("ordersAddButton"))->geometry()));
  } else {
    ADD_FAILURE() << "the list does not end with an order";
  }
  test_support::keepScreenshot(view->grab().toImage(), QStringLiteral("orders_view_load_more"));

  while (bloc.state().hasMore) {
    const int page = bloc.state().page;
    view->loadMore();
    ASSERT_TRUE(waitUntil([&] { return bloc.state().status == FetchStatus::loaded && bloc.state().page > page; }));
  }
  test_support::drainEvents();
  EXPECT_FALSE(loadMore->isVisible());
  EXPECT_GE(blankAboveTail(), 56 + 16);
}

// A mouse drag on the list, as the pointer moves: pressed at `from`, moved
// sideways by `dx` in a few steps, let go.
void dragListRow(QListView& list, QPoint from, int dx) {
  QWidget* viewport = list.viewport();
  const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  for (int step = 1; step <= 4; ++step) send(QEvent::MouseMove, from + QPoint(dx * step / 4, 0), Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::LeftButton, Qt::NoButton);
}

TEST_F(OrdersViewTest, ADraggedRowShowsItsActionsAndAClickRunsOne) {
  testing_orders::RecordingUrlLauncher launcher;
  session.launcher = &launcher;
  open();
  QListView& list = view->listView();
  OrderSwipeRow& swipe = view->swipeRow();
  int row = 0;
  while (!std::holds_alternative<order_list::OrderItem>(view->listModel().recordAt(row))) ++row;
  const OrderRef order = std::get<order_list::OrderItem>(view->listModel().recordAt(row)).order;
  ASSERT_NE(order->status, quelva::OrderStatus::cancelled);
  const QRect rowRect = list.visualRect(view->listModel().index(row, 0));
  const QRect card = rowRect.adjusted(0, 0, 0, -8);
  const auto labels = [&] {
    QStringList shown;
    for (const auto& [place, action] : swipe.shownActions(card)) shown.append(action.label);
    return shown;
  };
  // Back in place means closed, too.
  const auto settledAt = [&](double offset) {
    return waitUntil([&] { return std::abs(swipe.offset() - offset) < 0.5 && (offset != 0 || !swipe.isOpen()); });
  };

  // To the right in left-to-right text: the status moves, 80 px each.
  const QList<OrderSwipeAction> moves = orderSwipeActions(*order, OrderSwipeSide::leading, {});
  dragListRow(list, rowRect.center(), 100);
  ASSERT_EQ(swipe.key(), order->id);
  ASSERT_TRUE(settledAt(80.0 * moves.size()));
  QStringList expected;
  for (const OrderSwipeAction& move : moves) expected.append(move.label);
  EXPECT_EQ(labels(), expected);
  test_support::keepScreenshot(view->grab().toImage(), QStringLiteral("orders_swipe_leading"));
  const QRect firstMove = swipe.shownActions(card).first().first;
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, firstMove.center());
  const QString path = QStringLiteral("/v1/orders/") + order->id;
  ASSERT_TRUE(waitUntil([&] { return server().lastRequest("PUT", path).has_value(); }));
  const auto sent = server().lastRequest("PUT", path)->json;
  EXPECT_NE(sent["status"], quelva::enumText(order->status).toStdString());
  EXPECT_EQ(sent["storeId"], kViewStore.toStdString());
  ASSERT_TRUE(settledAt(0));
  EXPECT_FALSE(swipe.isOpen()) << "closed after its action ran";

  // To the left: call, SMS, assignment; "Call" opens the phone's address.
  dragListRow(list, rowRect.center(), -150);
  ASSERT_TRUE(settledAt(-240));
  EXPECT_EQ(labels(), (QStringList{"Call", "SMS", "Assign"}));
  test_support::keepScreenshot(view->grab().toImage(), QStringLiteral("orders_swipe_trailing"));
  // The nearest to the edge is the first: "Call" is at the right end.
  const QRect call = swipe.shownActions(card).first().first;
  EXPECT_EQ(call.right(), card.right());
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, call.center());
  ASSERT_EQ(launcher.opened.size(), 1);
  EXPECT_EQ(launcher.opened.first().scheme(), QStringLiteral("tel"));

  // A short drag falls back, and is no click on the row.
  ASSERT_TRUE(settledAt(0));
  dragListRow(list, rowRect.center(), -30);
  EXPECT_TRUE(swipe.isOpen());
  EXPECT_TRUE(settledAt(0));
  EXPECT_FALSE(view->focusedOrder());

  // Past three quarters of the width and let go: the side's first action.
  dragListRow(list, rowRect.center(), -rowRect.width());
  EXPECT_EQ(launcher.opened.size(), 2);
}

TEST_F(OrdersViewTest, PullingPastTheTopLoadsThePageAgainAndTheRowsEnterAgain) {
  open();
  // Requests for page 1 (scrolling to the end asks for page 2).
  const auto pageRequests = [&] {
    const auto all = server().requests("GET", QStringLiteral("/v1/orders"));
    return std::count_if(all.begin(), all.end(), [](const auto& r) { return r.rawQuery.startsWith("page=1&"); });
  };
  const auto before = pageRequests();
  ASSERT_FALSE(view->listEffects().isRunning());
  QWidget* viewport = view->listView().viewport();
  const auto wheel = [&](int notches) {
    QWheelEvent event(QPointF(100, 100), viewport->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
  };
  wheel(1);
  test_support::drainEvents();
  EXPECT_EQ(pageRequests(), before) << "one notch is no pull yet";
  wheel(1);
  test_support::drainEvents();
  EXPECT_TRUE(view->listEffects().isRunning()) << "the rows come in as a new list";
  ASSERT_TRUE(waitUntil([&] { return pageRequests() == before + 1; }));
  ASSERT_TRUE(waitUntil([&] { return bloc.state().status == FetchStatus::loaded && !view->listEffects().isRunning(); }));

  // Scrolled down, the wheel turned up scrolls; it pulls nothing.
  QScrollBar* bar = view->listView().verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());
  wheel(1);
  wheel(1);
  test_support::drainEvents();
  EXPECT_EQ(pageRequests(), before + 1);
}

TEST_F(OrdersViewTest, TheSheetsButtonCollapsesItFromNinetyPercentAndOpensItInFullBelow) {
  timing::TestClock clock;
  open(1000, 800, /*settle=*/false);
  const auto press = [&](const char* name) {
    QTest::mouseClick(view->findChild<QToolButton*>(QString::fromLatin1(name)), Qt::LeftButton);
  };
  struct Case {
    double from;
    double to;
  };
  for (const Case c : {Case{0.95, 0.0}, Case{0.5, 1.0}, Case{0.9, 0.0}, Case{0.89, 1.0}}) {
    view->setSheetSize(c.from);
    press("ordersSheetToggle");
    clock.advance(std::chrono::milliseconds(150));
    // Half way through: the last frame (the display's, up to a frame before
    // the half) has moved it at least a quarter of the way, and not all of it.
    const double way = std::abs(c.to - c.from);
    EXPECT_GT(std::abs(view->sheetSize() - c.from), way / 4) << c.from << ": under way";
    EXPECT_GT(std::abs(view->sheetSize() - c.to), way / 4) << c.from << ": not there yet";
    clock.advance(std::chrono::milliseconds(150));
    EXPECT_DOUBLE_EQ(view->sheetSize(), c.to) << c.from;
  }
  // The grip follows the pointer: dragged to the middle, half the height.
  QWidget* grip = view->findChild<QWidget*>(QStringLiteral("ordersSheetHeader"));
  ASSERT_TRUE(grip && grip->isVisible());
  const QPoint middle = view->mapToGlobal(QPoint(view->width() / 2, view->height() / 2));
  QMouseEvent drag(QEvent::MouseMove, grip->mapFromGlobal(QPointF(middle)), QPointF(middle), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(grip, &drag);
  EXPECT_NEAR(view->sheetSize(), 0.5, 0.01);

  // Focusing an order opens the sheet to 0.27 in 300 ms; the close button
  // ends the focus and closes it.
  const OrderRef first = view->visibleOrders()->first();
  view->toggleFocus(first);
  clock.advance(std::chrono::milliseconds(300));
  EXPECT_NEAR(view->sheetSize(), 0.27, 1e-9);
  press("ordersSheetClose");
  clock.advance(std::chrono::milliseconds(300));
  EXPECT_DOUBLE_EQ(view->sheetSize(), 0.0);
  EXPECT_FALSE(view->focusedOrder());
}

// The search as the merchant types it, with spaces about it, and changes
// of orders made by another client while it is open: the rows and the "All"
// count are always what the platform gives for the query (the double's own
// filter over its store). The text is trimmed once, so the narrowing at once
// and the platform's "q" agree; a created, updated or deleted order moves
// the count only when it enters or leaves the search.
TEST_F(OrdersViewTest, TheSearchTrimmedOnceAndTheChangesOfOtherClientsKeepTheRowsAndCountThePlatforms) {
  timing::TestClock clock;
  open(1000, 800, /*settle=*/false);
  ASSERT_TRUE(waitUntil([&] { return bloc.state().status == FetchStatus::loaded; }));
  // What the platform holds for the search, in one page.
  struct Held {
    QStringList ids;
    qint64 total = 0;
  };
  const auto platform = [&](const QString& q) {
    quelva::OrderListQuery query = ordersListQuery(orders_event::Load{kViewStore, {}, 1, q});
    query.limit = 500;
    const quelva::OrderListPage page = test_support::runTask(qv().orders().list(query));
    Held held;
    for (const quelva::Order& order : page.data) held.ids.append(order.id);
    held.total = page.total.value_or(-1);
    return held;
  };
  const auto matchesPlatform = [&](const char* step) {
    const Held held = platform(QStringLiteral("Sara"));
    EXPECT_EQ(shownIds(), held.ids) << step;
    EXPECT_EQ(allCount(), held.total) << step;
  };
  const auto listRequests = [&] { return server().requests("GET", QStringLiteral("/v1/orders")); };

  auto* search = view->findChild<QLineEdit*>(QStringLiteral("ordersSearch"));
  ASSERT_NE(search, nullptr);
  test_support::drainEvents();
  const qsizetype before = listRequests().size();
  QTest::keyClicks(search, QStringLiteral(" Sara "));
  const QStringList narrowed = shownIds();
  clock.advance(std::chrono::seconds(1));
  ASSERT_TRUE(waitUntil([&] { return listRequests().size() == before + 1 && bloc.state().status == FetchStatus::loaded; }));
  EXPECT_EQ(listRequests().back().queryValue(QStringLiteral("q")), QStringLiteral("Sara"));
  const Held saras = platform(QStringLiteral("Sara"));
  ASSERT_EQ(saras.total, 4);
  EXPECT_TRUE(waitUntil([&] { return allCount() == 4; }));
  matchesPlatform("the typed search");
  for (const QString& id : narrowed) EXPECT_TRUE(saras.ids.contains(id)) << "shown at once: " << id.toStdString();
  // Enter asks again with the same text (the double was asked meanwhile).
  const qsizetype beforeEnter = listRequests().size();
  QTest::keyClick(search, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return listRequests().size() == beforeEnter + 1 && bloc.state().status == FetchStatus::loaded; }));
  EXPECT_EQ(listRequests().back().queryValue(QStringLiteral("q")), QStringLiteral("Sara"));
  matchesPlatform("the submitted search");

  // Another client's changes: stored by the platform, then told on the
  // store's channel.
  auto& stored = server().mutableCollection(QStringLiteral("orders"));
  const auto keep = [&](const fake_platform::Json& order) {
    for (auto& held : stored)
      if (held["id"] == order["id"]) return void(held = order);
    stored.push_back(order);
  };
  const auto drop = [&](const fake_platform::Json& order) {
    for (auto it = stored.begin(); it != stored.end(); ++it)
      if ((*it)["id"] == order["id"]) return void(stored.erase(it));
  };
  const auto tell = [&](const char* event, const fake_platform::Json& order) {
    fake_platform::pushOrderEvent(server(), event, order);
  };
  // A change of a shown order, waited for: every message before it has
  // been taken.
  int marks = 0;
  const auto settle = [&] {
    fake_platform::Json marked = server().record(QStringLiteral("orders"), saras.ids.first());
    const std::string note = "mark " + std::to_string(++marks);
    marked["internalNote"] = note;
    keep(marked);
    tell("updated", marked);
    return waitUntil([&] {
      for (const OrderRef& order : view->visibleOrders().value_or(OrderList{}))
        if (order->id == saras.ids.first()) return order->internalNote == QString::fromStdString(note);
      return false;
    });
  };
  const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
  fake_platform::Json sara = server().record(QStringLiteral("orders"), QStringLiteral("ord_0117"));
  sara["id"] = "ord_live_first";
  sara["customerName"] = "Sara Live";
  sara["createdAt"] = QDateTime::currentDateTimeUtc().addSecs(-120).toString(Qt::ISODateWithMs).toStdString();
  fake_platform::Json other = sara;
  other["id"] = "ord_live_second";
  other["customerName"] = "Walid Brahimi";
  other["customerPhone"] = "0771000000";
  other["createdAt"] = now.toStdString();

  // A created order of the search: told until the screen listens (the
  // channel's join runs on the clock).
  keep(sara);
  ASSERT_TRUE(waitUntil([&] {
    clock.advance(std::chrono::milliseconds(100));
    tell("created", sara);
    return shownIds().contains(QStringLiteral("ord_live_first"));
  }));
  ASSERT_TRUE(settle());
  matchesPlatform("created, of the search");
  EXPECT_EQ(allCount(), 5);

  fake_platform::Json unloaded = server().record(QStringLiteral("orders"), QStringLiteral("ord_0120"));
  unloaded["customerNote"] = "Changed elsewhere";
  // Each change as the other client makes it: the record the platform
  // keeps (none: deleted), then the message.
  struct Change {
    const char* step;
    fake_platform::Json* order;
    const char* event;
    const char* newName;
    qint64 all;
  };
  const Change changes[] = {
      {"created, for another customer", &other, "created", nullptr, 5},
      {"updated, outside the search and staying out", &unloaded, "updated", nullptr, 5},
      {"updated, leaving the search", &sara, "updated", "Nadia Left", 4},
      {"updated, entering the search", &other, "updated", "Sara Entered", 5},
      {"deleted, outside the search", &sara, "deleted", nullptr, 5},
      {"deleted, of the search", &other, "deleted", nullptr, 4},
  };
  for (const Change& change : changes) {
    fake_platform::Json& order = *change.order;
    if (change.newName) order["customerName"] = change.newName;
    if (std::string(change.event) == "deleted")
      drop(order);
    else
      keep(order);
    tell(change.event, order);
    ASSERT_TRUE(settle()) << change.step;
    matchesPlatform(change.step);
    EXPECT_EQ(allCount(), change.all) << change.step;
  }
}

// Sixty orders of the "New" tab read in three pages, all selected and moved
// to "Confirmed": they leave the list, its total and the tab's count, which
// the "Confirmed" tab takes; "Load More" then brings the orders that are now
// first on the tab, as the platform holds them (it asked for page 4 and
// skipped those sixty).
TEST_F(OrdersViewTest, OrdersMovedOffTheTabLeaveItAndLoadMoreGoesOnWhereThePlatformsSetStands) {
  fake_platform::addGeneratedOrders(server(), kViewStore, 500);
  server().setDefaultPageSize(20);
  store.configs->customStatusEnabled = false;
  open(1400, 900);
  const auto tab = [&](const char* status) {
    return view->findChild<OrderStatusTab*>(QStringLiteral("orderStatusTab_") + QLatin1String(status));
  };
  const auto platform = [&](int count) {
    OrderListFilters filters;
    filters.status = quelva::OrderStatus::pending;
    quelva::OrderListQuery query = ordersListQuery(orders_event::Load{kViewStore, filters, 1, std::nullopt});
    query.limit = count;
    return test_support::runTask(qv().orders().list(query));
  };
  const auto idle = [&] { return waitUntil([&] { return bloc.idle() && orderRows() == shownIds(); }); };
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(tab("pending")));
  ASSERT_TRUE(idle());
  auto* loadMore = view->findChild<QPushButton*>(QStringLiteral("ordersLoadMore"));
  for (int press = 0; press < 2; ++press) {
    ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(loadMore));
    ASSERT_TRUE(idle());
  }
  ASSERT_EQ(orderRows().size(), 60);
  const qint64 newBefore = *tab("pending")->count();
  const qint64 confirmedBefore = *tab("accepted")->count();

  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(view->findChild<QCheckBox*>(QStringLiteral("selectAll"))));
  ASSERT_TRUE(waitUntil([&] { return bloc.state().selected.size() == 60 && view->selectionBar().isVisible(); }));
  const quint64 notices = bloc.state().notice.serial;
  ASSERT_NO_FATAL_FAILURE(common_views_test::chooseInMenuOf(
      view->selectionBar().findChild<QToolButton*>(QStringLiteral("ordersMoreButton")),
      {common_views_test::entryNamed(QStringLiteral("ordersChangeStatus")),
       common_views_test::entryNamed(QStringLiteral("ordersStatusTo_accepted"))}));
  FormDialog* dialog = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    return (dialog = testing_orders::shownNamed<FormDialog>(QStringLiteral("ordersChangeStatusDialog")));
  }));
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(dialog->shell().submitButton()));
  ASSERT_TRUE(waitUntil([&] { return bloc.state().notice.serial > notices; }));
  EXPECT_EQ(bloc.state().notice.kind, OrdersNotice::Kind::selectedStatusChanged);
  ASSERT_TRUE(idle());
  EXPECT_TRUE(orderRows().isEmpty());
  EXPECT_EQ(bloc.state().total, platform(1).total);
  EXPECT_TRUE(waitUntil([&] { return tab("pending")->count() == newBefore - 60; }));
  EXPECT_EQ(tab("accepted")->count(), confirmedBefore + 60);
  EXPECT_TRUE(bloc.state().selected.isEmpty());

  ASSERT_TRUE(loadMore->isVisible());
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(loadMore));
  ASSERT_TRUE(idle());
  QStringList first;
  for (const quelva::Order& order : platform(20).data) first.append(order.id);
  EXPECT_EQ(orderRows(), first);
  EXPECT_EQ(server().lastRequest("GET", QStringLiteral("/v1/orders"))->queryValue(QStringLiteral("page")),
            QStringLiteral("1"));
}

// The selection bar stands where the filter row stood, at its height: the
// list under them stays where it is when the first order is ticked (a press
// at its box) and when the last is unticked, narrow and wide, in both
// directions.
TEST_F(OrdersViewTest, TickingTheFirstOrderAndUntickingTheLastMoveNothingUnderTheRow) {
  for (const AppLocale locale : {AppLocale::en, AppLocale::ar}) {
    setLocale(locale);
    for (const int width : {420, 1400}) {
      SCOPED_TRACE(QStringLiteral("%1 px, %2").arg(width).arg(locale == AppLocale::ar ? "ar" : "en").toStdString());
      open(width, 800);
      QListView& list = view->listView();
      QWidget* window = view->window();
      test_support::SteadySelection screen;
      screen.listTop = [&] { return list.mapTo(window, QPoint(0, 0)); };
      screen.pressFirstBox = [&] {
        const OrderListModel& model = view->listModel();
        for (int row = 0; row < model.rowCount(); ++row) {
          const auto* entry = std::get_if<order_list::OrderItem>(&model.recordAt(row));
          if (!entry) continue;
          const QRect box = view->delegate().partRect(list.visualRect(model.index(row, 0)), OrderCardPart::checkbox,
                                                      view->layoutDirection(), *entry->order, list.font());
          EXPECT_TRUE(box.isValid());
          QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                            list.viewport()->mapTo(window, box.center()));
          return;
        }
        ADD_FAILURE() << "no order row";
      };
      screen.selecting = [&] { return bloc.state().selected.size() == 1 && view->selectionBar().isVisible(); };
      test_support::expectSelectionMovesNothing(screen);
      view.reset();
    }
  }
}

TEST(OrdersNarrowingTest, AConfirmerSeesOnlyFreeOrdersAndTheirOwn) {
  const auto order = [](const char* id, std::optional<QString> confirmer) {
    quelva::Order o;
    o.id = QString::fromLatin1(id);
    o.confirmerId = std::move(confirmer);
    return shareOrder(o);
  };
  const OrderList orders{order("free", std::nullopt), order("mine", QStringLiteral("usr_c")),
                         order("theirs", QStringLiteral("usr_other"))};
  quelva::Store store;
  quelva::StoreMember member;
  member.userId = QStringLiteral("usr_c");
  member.role = quelva::StoreMemberRole::confermer;
  store.members.insert(member.userId, member);
  const auto ids = [](const OrderList& list) {
    QStringList out;
    for (const OrderRef& o : list) out.append(o->id);
    return out;
  };
  EXPECT_EQ(ids(narrowOrders(orders, {}, {}, storeConfirmer(store, QStringLiteral("usr_c")))), (QStringList{"free", "mine"}));
  EXPECT_EQ(ids(narrowOrders(orders, {}, {}, storeConfirmer(store, QStringLiteral("usr_owner")))).size(), 3);
}

}  // namespace
}  // namespace ravureda
