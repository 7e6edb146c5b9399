/*
 * Drives the row effects with a hand-moved clock, so leaving, growing and entering rows are
 * measured at exact milliseconds. Two tests run list changes through syncOrderList, which updates
 * the model and tells the effects; a leaving row stays in the model until the effects emit
 * rowLeft. The third skips the model and hands keys straight to playEntrances.
 */
#include "quelva_ravureda/src/widgets/record_list_effects.h"

#include "quelva/orders/order.h"
#include "quelva_ravureda/src/orders/list/models/order_list_sync.h"
#include "timing/test_clock.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using std::chrono::milliseconds;

// Only the id is set, so two calls with the same number give orders with equal contents; the sync
// expected to be unchanged relies on that.
OrderListItem effectsRow(int n) {
  quelva::Order order;
  order.id = QStringLiteral("o%1").arg(n);
  return order_list::OrderItem{shareOrder(order)};
}

QList<OrderListItem> effectsRows(const QList<int>& numbers) {
  QList<OrderListItem> rows;
  for (const int n : numbers) rows.append(effectsRow(n));
  return rows;
}

// Reads the model itself, so rows still fading out are listed too.
QStringList effectsKeys(const OrderListModel& model) {
  QStringList keys;
  for (int row = 0; row < model.rowCount(); ++row) keys.append(model.idAt(row));
  return keys;
}

TEST(RecordListEffectsTest, ARowThatGoesFadesAndShrinksInTheModelUntilItsEffectEnds) {
  timing::TestClock clock;
  RecordListEffects effects;
  const auto model = makeOrderListModel();
  // The effects only announce that a row's exit is over; this connection takes it out of the
  // model. Without it o2 would still be listed at the end.
  QObject::connect(&effects, &RecordListEffects::rowLeft, model.get(), [&](const QString& key) { model->removeById(key); });
  model->setRecords(effectsRows({1, 2, 3, 4}));

  EXPECT_EQ(syncOrderList(*model, effectsRows({1, 3, 4, 5}), &effects), OrderListSync::animated);
  // o2 still there while it leaves; o5 comes after o4, past nothing leaving.
  EXPECT_EQ(effectsKeys(*model), (QStringList{"o1", "o2", "o3", "o4", "o5"}));
  EXPECT_TRUE(effects.isLeaving(QStringLiteral("o2")));
  EXPECT_EQ(effects.lookOf(QStringLiteral("o5")).height, 0);
  clock.advance(milliseconds(140));
  const RecordListEffects::Look half = effects.lookOf(QStringLiteral("o2"));
  EXPECT_NEAR(half.opacity, 0.5, 0.07);
  EXPECT_GT(half.height, 0);
  EXPECT_LT(half.height, half.opacity) << "eased in: it shrinks late";
  EXPECT_GT(effects.lookOf(QStringLiteral("o5")).height, 0.5) << "eased out: it grows early";
  // Another sync meanwhile does not count the leaving row among the shown.
  EXPECT_EQ(syncOrderList(*model, effectsRows({1, 3, 4, 5}), &effects), OrderListSync::unchanged);
  // 140 + 160 = 300 ms in all, by which both the exit of o2 and the growth of o5 must be over.
  clock.advance(milliseconds(160));
  EXPECT_EQ(effectsKeys(*model), (QStringList{"o1", "o3", "o4", "o5"}));
  EXPECT_EQ(effects.lookOf(QStringLiteral("o5")), RecordListEffects::Look{});
  EXPECT_FALSE(effects.isRunning());
}

TEST(RecordListEffectsTest, ALeavingRowWantedAgainStaysAndARowNewBesideItGoesAfterIt) {
  timing::TestClock clock;
  RecordListEffects effects;
  const auto model = makeOrderListModel();
  // Nothing removes rows on this signal here; the spy only counts exits that ran to their end.
  QSignalSpy left(&effects, &RecordListEffects::rowLeft);
  model->setRecords(effectsRows({1, 2, 3}));
  ASSERT_EQ(syncOrderList(*model, effectsRows({1, 3}), &effects), OrderListSync::animated);
  clock.advance(milliseconds(100));
  // o2 is back before it left; o9 follows o3.
  EXPECT_EQ(syncOrderList(*model, effectsRows({1, 2, 3, 9}), &effects), OrderListSync::animated);
  EXPECT_FALSE(effects.isLeaving(QStringLiteral("o2")));
  EXPECT_EQ(effectsKeys(*model), (QStringList{"o1", "o2", "o3", "o9"}));
  // With the 100 ms before, 500 ms have passed, so an exit of o2 that had not been cancelled would
  // have ended and been counted.
  clock.advance(milliseconds(400));
  EXPECT_EQ(left.count(), 0);
  EXPECT_EQ(effects.lookOf(QStringLiteral("o2")), RecordListEffects::Look{});
}

TEST(RecordListEffectsTest, TheFirstFifteenRowsEnterOneAfterAnotherOnceOnly) {
  timing::TestClock clock;
  RecordListEffects effects;
  QStringList keys;
  for (int i = 0; i < 20; ++i) keys.append(QStringLiteral("o%1").arg(i));
  effects.playEntrances(keys);
  struct Case {
    int row;
    int atMs;
    double opacityFrom, opacityTo;
  };
  // Row 1 waits 40 ms, rows 10 to 14 wait 400 ms, then 260 ms of fading in.
  const Case cases[] = {
      {0, 0, 0, 0},      {1, 39, 0, 0},       {1, 170, 0.7, 0.95},  {14, 399, 0, 0},
      {14, 530, 0.7, 0.95}, {14, 660, 1, 1},     {15, 0, 1, 1},     {19, 0, 1, 1},
  };
  // The clock only moves forward, by the gap to the next case: from 39 to 170 it advances 131 ms.
  int now = 0;
  for (const Case& c : cases) {
    if (c.atMs > now) clock.advance(milliseconds(c.atMs - now));
    now = std::max(now, c.atMs);
    const RecordListEffects::Look look = effects.lookOf(keys[c.row]);
    EXPECT_GE(look.opacity, c.opacityFrom) << c.row << " at " << c.atMs;
    EXPECT_LE(look.opacity, c.opacityTo) << c.row << " at " << c.atMs;
    // The offset follows the opacity: the full kEntranceRise at opacity 0, half of it at 0.5, none
    // at 1.
    EXPECT_NEAR(look.dropPx, (1 - look.opacity) * RecordListEffects::kEntranceRise, 1e-9) << c.row;
  }
  clock.advance(milliseconds(20));
  EXPECT_FALSE(effects.isRunning());
  EXPECT_EQ(effects.insertedIds().size(), 15);
  effects.playEntrances(keys);
  EXPECT_FALSE(effects.isRunning()) << "an entrance plays once";
  // The effects remember which keys have entered; reset forgets them, so the first row starts
  // again from opacity 0.
  effects.reset();
  effects.playEntrances(keys);
  EXPECT_EQ(effects.lookOf(keys[0]).opacity, 0) << "a replaced list enters again";
}

}  // namespace
}  // namespace ravureda
