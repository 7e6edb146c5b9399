#include "quelva_ravureda/src/orders/list/models/order_list_sync.h"

#include "quelva/orders/order.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/sliced_release.h"

#include <QCoreApplication>

#include <QSignalSpy>
#include <algorithm>
#include <functional>
#include <string>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

namespace ravureda {
namespace {

OrderListItem syncRow(const QString& id, quelva::OrderStatus status = quelva::OrderStatus::pending) {
  quelva::Order order;
  order.id = id;
  order.status = status;
  return order_list::OrderItem{shareOrder(order)};
}

QList<OrderListItem> syncRows(int from, int count) {
  QList<OrderListItem> rows;
  for (int i = from; i < from + count; ++i) rows.append(syncRow(QStringLiteral("o%1").arg(i)));
  return rows;
}

QStringList syncKeys(const OrderListModel& model) {
  QStringList keys;
  for (int row = 0; row < model.rowCount(); ++row) keys.append(model.idAt(row));
  return keys;
}

TEST(OrderListSyncTest, SmallestChangeTheRowsAllow) {
  struct Case {
    const char* name;
    QList<OrderListItem> start;
    QList<OrderListItem> target;
    OrderListSync expected;
  };
  QList<OrderListItem> changedStatus = syncRows(0, 5);
  changedStatus[2] = syncRow(QStringLiteral("o2"), quelva::OrderStatus::review);
  QList<OrderListItem> twelveGoneEightNew = syncRows(12, 28);  // o12..o39
  twelveGoneEightNew.append(syncRows(100, 8));
  QList<OrderListItem> thirteenGoneEightNew = syncRows(13, 27);
  thirteenGoneEightNew.append(syncRows(100, 8));
  QList<OrderListItem> moved = syncRows(0, 5);
  std::swap(moved[0], moved[4]);
  const QList<Case> cases{
      {"same rows", syncRows(0, 5), syncRows(0, 5), OrderListSync::unchanged},
      {"one status changed", syncRows(0, 5), changedStatus, OrderListSync::updated},
      {"20 changes animate", syncRows(0, 40), twelveGoneEightNew, OrderListSync::animated},
      {"21 changes are made at once, in runs", syncRows(0, 40), thirteenGoneEightNew, OrderListSync::edited},
      {"every row gone", syncRows(0, 5), {}, OrderListSync::replaced},
      {"rows that moved", syncRows(0, 5), moved, OrderListSync::replaced},
      {"above 100 rows", syncRows(0, 101), syncRows(1, 101), OrderListSync::edited},
      {"nothing to nothing", {}, {}, OrderListSync::unchanged},
  };
  for (const Case& c : cases) {
    const auto model = makeOrderListModel();
    model->setRecords(c.start);
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    EXPECT_EQ(syncOrderList(*model, c.target), c.expected) << c.name;
    QStringList wanted;
    for (const OrderListItem& item : c.target) wanted.append(orderListItemKey(item));
    EXPECT_EQ(syncKeys(*model), wanted) << c.name;
    EXPECT_EQ(resets.count(), c.expected == OrderListSync::replaced ? 1 : 0) << c.name;
    for (int row = 0; row < model->rowCount(); ++row) EXPECT_TRUE(model->recordAt(row) == c.target[row]) << c.name;
  }
}

// Orders a few hours to a few days apart, newest first, from a fixed today.
OrderList rowsTestOrders(int count, const QDateTime& now) {
  OrderList orders;
  QDateTime at = now;
  for (int i = 0; i < count; ++i) {
    at = at.addSecs(-3600 * ((i * 7) % 5 == 0 ? 50 : 5));
    quelva::Order order;
    order.id = QStringLiteral("r%1").arg(i);
    order.createdAt = quelva::DateTime(at.toMSecsSinceEpoch() * 1000, quelva::DateTime::Zone::Utc);
    orders.append(shareOrder(order));
  }
  return orders;
}

OrderRef rowsTestCopy(const OrderRef& order, qint64 shiftHours = 0, const QString& id = {}) {
  quelva::Order copy = *order;
  if (!id.isEmpty()) copy.id = id;
  copy.customerNote = QStringLiteral("changed");
  copy.createdAt = quelva::DateTime((order->createdAt.millisecondsSinceEpoch() + shiftHours * 3'600'000) * 1000,
                                   quelva::DateTime::Zone::Utc);
  return shareOrder(copy);
}

// The model holds the rows a whole build of `orders` gives, each found by its
// id; `each` looks further at every row beside the row built.
void expectRowsOfWholeBuild(const OrderListModel& model, const OrderList& orders, QDate today,
                            const Translations& texts, const char* step,
                            const std::function<void(const OrderListItem&, const OrderListItem&)>& each) {
  const QList<OrderListItem> whole = buildOrdersWithDateSeparators(orders, today, texts);
  ASSERT_EQ(model.rowCount(), whole.size()) << step;
  for (int row = 0; row < model.rowCount(); ++row) {
    ASSERT_EQ(model.idAt(row), orderListItemKey(whole[row])) << step << " row " << row;
    ASSERT_EQ(model.rowOfId(orderListItemKey(whole[row])), row) << step << " row " << row;
    SCOPED_TRACE(std::string(step) + " row " + std::to_string(row));
    each(model.recordAt(row), whole[row]);
  }
}

// One change at a time, against the rows a whole build gives: the same rows,
// told without a reset, for a change, an arrival or a departure anywhere in
// the list, days regrouped included.
TEST(OrderListRowsTest, OneChangeAtATimeGivesTheRowsOfAWholeBuild) {
  static const TranslationsEn texts;
  const QDateTime now(QDate(2026, 3, 18), QTime(15, 0), Qt::UTC);
  const QDate today = now.date();
  const OrderList start = rowsTestOrders(60, now);
  struct Step {
    const char* name;
    std::function<OrderList(const OrderList&)> change;
    OrderListSync expected;
  };
  const auto changed = [](qsizetype at, qint64 shift) {
    return [at, shift](const OrderList& list) {
      OrderList next = list;
      next[at] = rowsTestCopy(list[at], shift);
      return next;
    };
  };
  const auto inserted = [](qsizetype at, const QString& id) {
    return [at, id](const OrderList& list) {
      OrderList next = list;
      next.insert(at, rowsTestCopy(list[std::min(at, list.size() - 1)], 0, id));
      return next;
    };
  };
  const auto removed = [](qsizetype at) {
    return [at](const OrderList& list) {
      OrderList next = list;
      next.removeAt(at);
      return next;
    };
  };
  const QList<Step> steps{
      {"a note changed", changed(10, 0), OrderListSync::updated},
      {"the first order changed", changed(0, 0), OrderListSync::updated},
      {"the last order changed", changed(59, 0), OrderListSync::updated},
      {"an order moved to another day", changed(20, -30), OrderListSync::updated},
      {"an order moved into the next day", changed(21, -60), OrderListSync::updated},
      {"a new order at the top", inserted(0, QStringLiteral("new1")), OrderListSync::animated},
      {"an order in the middle", inserted(30, QStringLiteral("new2")), OrderListSync::animated},
      {"an order at the end", inserted(62, QStringLiteral("new3")), OrderListSync::animated},
      {"the first order gone", removed(0), OrderListSync::animated},
      {"an order in the middle gone", removed(25), OrderListSync::animated},
      {"the last order gone", removed(60), OrderListSync::animated},
      {"nothing changed", [](const OrderList& list) { return list; }, OrderListSync::unchanged},
  };
  const auto model = makeOrderListModel();
  OrderListRows rows(*model);
  rows.show(start, today, texts);
  QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
  OrderList current = start;
  for (const Step& step : steps) {
    current = step.change(current);
    EXPECT_EQ(rows.show(current, today, texts), step.expected) << step.name;
    const QList<OrderListItem> whole = buildOrdersWithDateSeparators(current, today, texts);
    ASSERT_EQ(model->rowCount(), whole.size()) << step.name;
    for (int row = 0; row < model->rowCount(); ++row) {
      EXPECT_EQ(model->idAt(row), orderListItemKey(whole[row])) << step.name << " row " << row;
      EXPECT_TRUE(model->recordAt(row) == whole[row]) << step.name << " row " << row;
    }
  }
  EXPECT_EQ(resets.count(), 0);

  // Two changes at once, another day, or the holder's own steps.
  OrderList two = current;
  two[3] = rowsTestCopy(two[3]);
  two[40] = rowsTestCopy(two[40]);
  EXPECT_EQ(rows.show(two, today, texts), OrderListSync::updated);
  OrderList added = two;
  added.prepend(rowsTestCopy(two[5], 0, QStringLiteral("new4")));
  EXPECT_EQ(rows.showChangeAt(added, 0, today, texts), OrderListSync::animated);
  EXPECT_EQ(rows.shown().first()->id, QStringLiteral("new4"));
  EXPECT_EQ(model->rowCount(), buildOrdersWithDateSeparators(rows.shown(), today, texts).size());
  OrderList movedDay = added;
  movedDay[30] = rowsTestCopy(added[30], -45);
  EXPECT_EQ(rows.showChangeAt(movedDay, 30, today, texts), OrderListSync::updated);
  OrderList gone = movedDay;
  gone.removeAt(0);
  EXPECT_EQ(rows.showChangeAt(gone, 0, today, texts), OrderListSync::animated);
  EXPECT_FALSE(model->contains(QStringLiteral("new4")));
  const QList<OrderListItem> wholeToday = buildOrdersWithDateSeparators(rows.shown(), today, texts);
  ASSERT_EQ(model->rowCount(), wholeToday.size());
  for (int row = 0; row < model->rowCount(); ++row) {
    EXPECT_EQ(model->idAt(row), orderListItemKey(wholeToday[row])) << "row " << row;
    EXPECT_TRUE(model->recordAt(row) == wholeToday[row]) << "row " << row;
  }
  rows.show(rows.shown(), today.addDays(1), texts);
  const QList<OrderListItem> whole = buildOrdersWithDateSeparators(rows.shown(), today.addDays(1), texts);
  ASSERT_EQ(model->rowCount(), whole.size());
  for (int row = 0; row < model->rowCount(); ++row) EXPECT_EQ(model->idAt(row), orderListItemKey(whole[row]));
}

// A search keystroke over a long list: narrowed, widened again, or both at
// once, the rows become those of a whole build through removals and
// insertions in runs, never a reset; rows that would move reset.
TEST(OrderListRowsTest, ManyChangesToALongListAreRunsOfRemovalsAndInsertions) {
  static const TranslationsEn texts;
  const QDateTime now(QDate(2026, 3, 18), QTime(15, 0), Qt::UTC);
  const QDate today = now.date();
  const OrderList all = rowsTestOrders(300, now);
  const auto every = [&](int step, int offset) {
    OrderList kept;
    for (qsizetype i = offset; i < all.size(); i += step) kept.append(all[i]);
    return kept;
  };
  OrderList mixed = every(3, 0);
  mixed.append(every(3, 1).mid(50));
  std::sort(mixed.begin(), mixed.end(), [](const OrderRef& a, const OrderRef& b) {
    return a->createdAt.microsecondsSinceEpoch() > b->createdAt.microsecondsSinceEpoch();
  });
  struct Step {
    const char* name;
    OrderList orders;
  };
  const QList<Step> steps{
      {"narrowed to one in three", every(3, 0)}, {"narrowed to one in nine", every(9, 0)},
      {"widened to all", all},                   {"one in three and others", mixed},
      {"another one in three", every(3, 2)},
  };
  const auto model = makeOrderListModel();
  OrderListRows rows(*model);
  rows.show(all, today, texts);
  QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
  for (const Step& step : steps) {
    EXPECT_EQ(rows.show(step.orders, today, texts), OrderListSync::edited) << step.name;
    expectRowsOfWholeBuild(*model, step.orders, today, texts, step.name,
                           [](const OrderListItem& row, const OrderListItem& built) { EXPECT_TRUE(row == built); });
  }
  EXPECT_EQ(resets.count(), 0);

  OrderList reversed = every(3, 2);
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(rows.show(reversed, today, texts), OrderListSync::replaced);
  EXPECT_EQ(resets.count(), 1);
}

// A text pasted over a search shows a few orders of a long list: kept aside
// by the narrowing, shown now, changed since (the same id in a new record),
// or a mix. The rows are those of a whole build, each order's row once and
// holding its newest record, without a reset, and every order's row is the
// one it had, with the height the list measured in it.
TEST(OrderListRowsTest, AShortListPastedOverALongOneIsTheWholeBuildsRows) {
  static const TranslationsEn texts;
  const QDateTime now(QDate(2026, 3, 18), QTime(15, 0), Qt::UTC);
  const QDate today = now.date();
  const OrderList all = rowsTestOrders(600, now);
  const auto every = [](const OrderList& orders, qsizetype step, qsizetype from, bool changed = false) {
    OrderList kept;
    for (qsizetype i = from; i < orders.size(); i += step) kept.append(changed ? rowsTestCopy(orders[i]) : orders[i]);
    return kept;
  };
  const auto newestFirst = [](OrderList orders) {
    std::sort(orders.begin(), orders.end(), [](const OrderRef& a, const OrderRef& b) {
      return a->createdAt.microsecondsSinceEpoch() > b->createdAt.microsecondsSinceEpoch();
    });
    return orders;
  };
  const OrderList shown = every(all, 2, 0);
  struct Paste {
    const char* name;
    OrderList orders;
  };
  const QList<Paste> pastes{
      {"kept aside", every(all, 30, 1)},
      {"shown, changed", every(shown, 15, 3, true)},
      {"kept aside and shown, some changed",
       newestFirst(every(all, 40, 1) + every(shown, 25, 0) + every(shown, 25, 7, true))},
  };
  for (const Paste& paste : pastes) {
    const auto model = makeOrderListModel();
    OrderListRows rows(*model);
    rows.show(all, today, texts);
    for (int row = 0; row < model->rowCount(); ++row)
      if (const auto* entry = std::get_if<order_list::OrderItem>(&model->recordAt(row))) {
        entry->measuredWidth = 500;
        entry->measuredHeight = 100;
      }
    rows.show(shown, today, texts);
    ASSERT_FALSE(model->rowLookupsReady()) << paste.name;
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    EXPECT_EQ(rows.show(paste.orders, today, texts), OrderListSync::edited) << paste.name;
    expectRowsOfWholeBuild(*model, paste.orders, today, texts, paste.name,
                           [](const OrderListItem& row, const OrderListItem& built) {
                             const auto* entry = std::get_if<order_list::OrderItem>(&row);
                             if (!entry) return;
                             EXPECT_EQ(entry->order, std::get<order_list::OrderItem>(built).order);
                             EXPECT_EQ(entry->measuredHeight, 100);
                           });
    EXPECT_EQ(resets.count(), 0) << paste.name;
  }
}

// Rows a search narrowed away come back as they were, with the heights the
// list measured in them, with the keystroke that widens it and with a text
// pasted over it that shows others; the row of a changed order is measured
// again, from the height its row had.
TEST(OrderListRowsTest, RowsNarrowedAwayComeBackWithTheirHeights) {
  static const TranslationsEn texts;
  const QDateTime now(QDate(2026, 3, 18), QTime(15, 0), Qt::UTC);
  const QDate today = now.date();
  const OrderList all = rowsTestOrders(300, now);
  const auto everyThird = [](const OrderList& orders, qsizetype from = 0) {
    OrderList kept;
    for (qsizetype i = from; i < orders.size(); i += 3) kept.append(orders[i]);
    return kept;
  };
  const auto model = makeOrderListModel();
  OrderListRows rows(*model);
  rows.show(all, today, texts);
  const auto orderRowAt = [&](int row) { return std::get_if<order_list::OrderItem>(&model->recordAt(row)); };
  QHash<QString, int> noted;
  for (int row = 0; row < model->rowCount(); ++row) {
    if (const order_list::OrderItem* entry = orderRowAt(row)) {
      entry->measuredWidth = 500;
      entry->measuredHeight = 100 + row;
      entry->measuredGeneration = 7;
      noted.insert(entry->order->id, entry->measuredHeight);
    }
  }
  const auto expectNoted = [&](const OrderList& shown, const char* step) {
    const QList<OrderListItem> whole = buildOrdersWithDateSeparators(shown, today, texts);
    ASSERT_EQ(model->rowCount(), whole.size()) << step;
    int orderRows = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
      EXPECT_EQ(model->idAt(row), orderListItemKey(whole[row])) << step << " row " << row;
      const order_list::OrderItem* entry = orderRowAt(row);
      if (!entry) continue;
      ++orderRows;
      EXPECT_EQ(entry->measuredHeight, noted.value(entry->order->id)) << step << " row " << row;
      EXPECT_EQ(entry->measuredGeneration, 7u) << step << " row " << row;
    }
    EXPECT_EQ(orderRows, shown.size()) << step;
  };
  EXPECT_EQ(rows.show(everyThird(all), today, texts), OrderListSync::edited);
  EXPECT_EQ(rows.show(all, today, texts), OrderListSync::edited);
  expectNoted(all, "widened");
  EXPECT_EQ(rows.show(everyThird(all), today, texts), OrderListSync::edited);
  EXPECT_EQ(rows.show(everyThird(all, 1), today, texts), OrderListSync::edited);
  expectNoted(everyThird(all, 1), "replaced");
  EXPECT_EQ(rows.show(all, today, texts), OrderListSync::edited);
  expectNoted(all, "widened again");

  OrderList changed;
  for (const OrderRef& order : all) {
    quelva::Order noted = *order;
    noted.customerNote = QStringLiteral("call after noon");
    changed.append(shareOrder(noted));
  }
  EXPECT_EQ(rows.show(changed, today, texts), OrderListSync::updated);
  for (int row = 0; row < model->rowCount(); ++row) {
    const order_list::OrderItem* entry = orderRowAt(row);
    if (!entry) continue;
    EXPECT_EQ(entry->order->customerNote, QStringLiteral("call after noon"));
    EXPECT_EQ(entry->measuredHeight, noted.value(entry->order->id)) << "row " << row;
    EXPECT_EQ(entry->measuredGeneration, 0u) << "row " << row;
  }
}

// A new load brings the shown orders again, unchanged: the rows take the
// new records without telling the view, so that the next keystroke finds
// them by pointer and a text pasted over it gets back the rows it put aside,
// with their heights.
TEST(OrderListRowsTest, RowsOfOrdersLoadedAgainUnchangedTakeTheNewRecords) {
  static const TranslationsEn texts;
  const QDateTime now(QDate(2026, 3, 18), QTime(15, 0), Qt::UTC);
  const QDate today = now.date();
  const auto everyThird = [](const OrderList& orders, qsizetype from) {
    OrderList kept;
    for (qsizetype i = from; i < orders.size(); i += 3) kept.append(orders[i]);
    return kept;
  };
  const auto model = makeOrderListModel();
  OrderListRows rows(*model);
  rows.show(rowsTestOrders(30, now), today, texts);
  OrderList again;
  for (const OrderRef& order : rowsTestOrders(300, now)) again.append(shareOrder(*order));
  QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
  rows.show(again, today, texts);
  EXPECT_EQ(changed.count(), 0);
  QHash<QString, int> noted;
  for (int row = 0; row < model->rowCount(); ++row) {
    const auto* entry = std::get_if<order_list::OrderItem>(&model->recordAt(row));
    if (!entry) continue;
    ASSERT_TRUE(again.contains(entry->order)) << "row " << row;
    entry->measuredWidth = 500;
    entry->measuredHeight = 100 + row;
    entry->measuredGeneration = 7;
    noted.insert(entry->order->id, entry->measuredHeight);
  }
  rows.show(everyThird(again, 0), today, texts);
  rows.show(everyThird(again, 1), today, texts);
  int orderRows = 0;
  for (int row = 0; row < model->rowCount(); ++row) {
    const auto* entry = std::get_if<order_list::OrderItem>(&model->recordAt(row));
    if (!entry) continue;
    ++orderRows;
    EXPECT_EQ(entry->measuredHeight, noted.value(entry->order->id)) << "row " << row;
    EXPECT_EQ(entry->measuredGeneration, 7u) << "row " << row;
  }
  EXPECT_EQ(orderRows, 100);
}

// The rows a whole store's narrowing kept aside, and the orders they hold,
// go a part per turn once a new list replaces the store's: until then they
// are held whole, and the new list narrows and widens meanwhile as a whole
// build shows it, none of the rows going out taken for its own.
TEST(OrderListRowsTest, RowsOfAReplacedListGoAPartPerTurnWhileTheNewOneIsSearched) {
  static const TranslationsEn texts;
  const QDateTime now(QDate(2026, 3, 18), QTime(15, 0), Qt::UTC);
  const QDate today = now.date();
  const auto everyThird = [](const OrderList& orders) {
    OrderList kept;
    for (qsizetype i = 0; i < orders.size(); i += 3) kept.append(orders[i]);
    return kept;
  };
  std::vector<std::weak_ptr<const quelva::Order>> replaced;
  const auto model = makeOrderListModel();
  OrderListRows rows(*model);
  {
    const OrderList store = rowsTestOrders(4500, now);
    for (const OrderRef& order : store) replaced.push_back(order);
    rows.show(store, today, texts);
    rows.show(everyThird(store), today, texts);
  }
  // The same orders as the platform sends them again: other records.
  OrderList reloaded;
  for (const OrderRef& order : rowsTestOrders(4500, now)) reloaded.append(rowsTestCopy(order));
  const auto expectWhole = [&](const OrderList& shown, const char* step) {
    const QList<OrderListItem> whole = buildOrdersWithDateSeparators(shown, today, texts);
    ASSERT_EQ(model->rowCount(), whole.size()) << step;
    for (int row = 0; row < model->rowCount(); ++row) {
      ASSERT_EQ(model->idAt(row), orderListItemKey(whole[row])) << step << " row " << row;
      const auto* entry = std::get_if<order_list::OrderItem>(&model->recordAt(row));
      if (entry) {
        ASSERT_EQ(entry->order, std::get<order_list::OrderItem>(whole[row]).order) << step << " row " << row;
      }
    }
  };
  rows.show(reloaded, today, texts);
  expectWhole(reloaded, "reloaded");
  const auto stillHeld = [&] {
    return std::count_if(replaced.begin(), replaced.end(), [](const auto& order) { return !order.expired(); });
  };
  EXPECT_GT(recordsAwaitingRelease(), 0u);
  EXPECT_EQ(stillHeld(), 3000);
  rows.show(everyThird(reloaded), today, texts);
  expectWhole(everyThird(reloaded), "narrowed");
  rows.show(reloaded, today, texts);
  expectWhole(reloaded, "widened");
  for (int turn = 0; turn < 100 && recordsAwaitingRelease() > 0; ++turn) QCoreApplication::processEvents();
  EXPECT_EQ(recordsAwaitingRelease(), 0u);
  EXPECT_EQ(stillHeld(), 0);
  expectWhole(reloaded, "released");
}

// The positions follow the holder's own steps on one list (an order
// replaced in place, one put first), an index made in parts between them,
// and any other list looked at: each
// look-up gives the upper order of the id, as a reading of the list does,
// whether it is the first look at a list or a later one.
RC_GTEST_PROP(OrderPositionsTest, FindsWhatAReadingOfTheListFinds, ()) {
  const int start = *rc::gen::inRange(0, 30);
  OrderList list;
  for (int i = 0; i < start; ++i) {
    quelva::Order order;
    order.id = QStringLiteral("o%1").arg(*rc::gen::inRange(0, 40));
    list.append(shareOrder(order));
  }
  const auto reading = [](const OrderList& orders, const QString& id) -> qsizetype {
    for (qsizetype i = 0; i < orders.size(); ++i)
      if (orders[i]->id == id) return i;
    return -1;
  };
  OrderPositions positions;
  const int steps = *rc::gen::inRange(1, 25);
  for (int step = 0; step < steps; ++step) {
    const QString id = QStringLiteral("o%1").arg(*rc::gen::inRange(0, 45));
    switch (*rc::gen::inRange(0, 5)) {
      case 0: {
        const qsizetype at = positions.find(list, id);
        RC_ASSERT(at == reading(list, id));
        if (at >= 0) {
          OrderList next = list;
          quelva::Order changed = *list[at];
          changed.customerName = QStringLiteral("changed");
          next[at] = shareOrder(changed);
          positions.replaced(list, next);
          list = next;
        }
        break;
      }
      case 1: {
        if (positions.find(list, id) >= 0) break;
        quelva::Order added;
        added.id = id;
        OrderList next = list;
        next.prepend(shareOrder(added));
        positions.prepended(list, next, id);
        list = next;
        break;
      }
      case 2: {
        // A list made anew: its owner clears the positions.
        if (!list.isEmpty()) list.removeAt(*rc::gen::inRange<qsizetype>(0, list.size()));
        positions.clear();
        break;
      }
      case 3:
        // A part of the index made ahead of the next look-up.
        (void)positions.buildSome(list, *rc::gen::inRange<qsizetype>(1, 8));
        break;
      default: RC_ASSERT(positions.find(list, id) == reading(list, id)); break;
    }
  }
}

// A look-up that comes before the idle turns indexed a long list (a change
// right after a search) finds its order, the upper one of an id, and
// indexes one part more, not the whole list in the event that asks; the
// turns' parts and later look-ups make it whole.
TEST(OrderPositionsTest, ALookUpBeforeTheIndexIsWholeMakesOnePartOfIt) {
  constexpr int kOrders = 30'000;
  OrderList list;
  for (int i = 0; i < kOrders; ++i) {
    quelva::Order order;
    order.id = QStringLiteral("o%1").arg(i == kOrders - 1 ? 7 : i);
    list.append(shareOrder(order));
  }
  OrderPositions positions;
  (void)positions.buildSome(list, 100);
  for (const auto& [id, at] : {std::pair{QStringLiteral("o7"), qsizetype{7}}, std::pair{QStringLiteral("o29998"), qsizetype{29'998}},
                               std::pair{QStringLiteral("o12"), qsizetype{12}}, std::pair{QStringLiteral("none"), qsizetype{-1}}}) {
    EXPECT_EQ(positions.find(list, id), at) << id.toStdString();
  }
  EXPECT_FALSE(positions.buildSome(list, 0)) << "a look-up indexed the whole list";
  while (!positions.buildSome(list, 4000)) {
  }
  EXPECT_EQ(positions.find(list, QStringLiteral("o7")), 7);
}

}  // namespace
}  // namespace ravureda
