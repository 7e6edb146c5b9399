/*
 * Checks how a list of orders is split into day groups with a labelled separator row above each,
 * and how those rows are keyed. The tests build orders from ISO strings, run the grouping against
 * a fixed "today" and compare labels, ids or separator keys. Every test but the label table first
 * pins the process's time zone, because separator keys are instants of local midnight. That zone
 * is process-wide state, so it has to be set before the orders are built and restored afterwards.
 */
#include "quelva_ravureda/src/orders/list/models/order_list_helpers.h"

#include "quelva/orders/order.h"
#include "quelva_ravureda/i18n/strings.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <ctime>

namespace ravureda {
namespace {

using quelva::DateTime;

// The process's local zone for one test (POSIX TZ: "CET-1" is UTC+1).
class SeparatorTestZone {
 public:
  // Both members read TZ before the body overwrites it.
  explicit SeparatorTestZone(const char* tz) : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", tz);
    // The C library keeps the zone it last read; tzset() makes it take up the new TZ.
    tzset();
  }
  ~SeparatorTestZone() {
    if (had_)
      qputenv("TZ", old_);
    else
      qunsetenv("TZ");
    tzset();
  }

 private:
  QByteArray old_;
  // Needed beside old_, since qgetenv gives an empty array both for an unset TZ and for one set to
  // nothing.
  bool had_;
};

// A time ending in "Z" is a UTC one; without it the time is local to the zone in force.
OrderRef separatorTestOrder(const QString& id, const QString& iso) {
  quelva::Order order;
  order.id = id;
  order.createdAt = DateTime::parse(iso);
  return shareOrder(order);
}

// "sep:<label>" for a separator, the id for an order.
QStringList separatorRows(const QList<OrderListItem>& items) {
  QStringList out;
  for (const OrderListItem& item : items) {
    // get_if gives null when the row holds an order, which sends it to the key branch.
    if (const auto* separator = std::get_if<order_list::DateSeparatorItem>(&item))
      out.append(QStringLiteral("sep:") + separator->label);
    else
      out.append(orderListItemKey(item));
  }
  return out;
}

// The static instance outlives every test, so the reference stays valid.
const TranslationsEn& separatorEnglish() {
  static const TranslationsEn texts;
  return texts;
}

TEST(OrderListHelpersTest, SeparatorKeyIsLocalMidnightOfTheRecordDay) {
  const SeparatorTestZone zone("CET-1");
  const auto items = buildOrdersWithDateSeparators({separatorTestOrder("o1", "2024-12-14T10:00:00Z")}, QDate(2024, 12, 20), separatorEnglish());
  ASSERT_EQ(items.size(), 2);
  // Midnight of 14 December at UTC+1 is 23:00 UTC on the 13th.
  EXPECT_EQ(orderListItemKey(items[0]),
            QStringLiteral("sep_%1").arg(DateTime::utc(2024, 12, 13, 23).millisecondsSinceEpoch()));
  EXPECT_EQ(orderListItemKey(items[1]), QStringLiteral("o1"));
}

TEST(OrderListHelpersTest, EachLabelOpensOneGroupTodayIncluded) {
  const SeparatorTestZone zone("CET-1");
  const QDate today(2025, 5, 15);
  const OrderList newestFirst{separatorTestOrder("a", "2025-05-15T09:00:00Z"), separatorTestOrder("a2", "2025-05-15T08:00:00Z"),
                              separatorTestOrder("b", "2025-05-14T09:00:00Z"), separatorTestOrder("c", "2025-05-13T09:00:00Z"),
                              separatorTestOrder("c2", "2025-05-10T09:00:00Z"), separatorTestOrder("d", "2025-05-05T09:00:00Z")};
  // The orders are 0, 0, 1, 2, 5 and 10 days old: 2 and 5 share "This Week", so c2 gets no
  // separator of its own.
  EXPECT_EQ(separatorRows(buildOrdersWithDateSeparators(newestFirst, today, separatorEnglish())),
            (QStringList{"sep:Today", "a", "a2", "sep:Yesterday", "b", "sep:This Week", "c", "c2", "sep:Last Week", "d"}));

  // Days of one label far apart (and in different weeks) stay one group.
  const OrderList monthOld{separatorTestOrder("x", "2025-04-05T09:00:00Z"), separatorTestOrder("y", "2025-03-31T09:00:00Z"),
                           separatorTestOrder("z", "2025-03-20T09:00:00Z")};
  // 40, 45 and 56 days ago all read "Last Month".
  EXPECT_EQ(separatorRows(buildOrdersWithDateSeparators(monthOld, today, separatorEnglish())),
            (QStringList{"sep:Last Month", "x", "y", "z"}));

  const OrderList oldestFirst{separatorTestOrder("p", "2025-05-01T09:00:00Z"), separatorTestOrder("q", "2025-05-12T09:00:00Z"),
                              separatorTestOrder("r", "2025-05-01T12:00:00Z")};
  // A day met again further down keeps its one separator (row keys are by day).
  EXPECT_EQ(separatorRows(buildOrdersWithDateSeparators(oldestFirst, today, separatorEnglish())),
            (QStringList{"sep:Last Week", "p", "sep:This Week", "q", "r"}));
  EXPECT_TRUE(buildOrdersWithDateSeparators({}, today, separatorEnglish()).isEmpty());
}

TEST(OrderListHelpersTest, AUtcCreationTimeGroupsUnderItsUtcDate) {
  const SeparatorTestZone zone("CET-1");  // 23:30 UTC is already 2 March here
  const auto items = buildOrdersWithDateSeparators({separatorTestOrder("o", "2025-03-01T23:30:00Z")}, QDate(2025, 3, 10), separatorEnglish());
  ASSERT_EQ(items.size(), 2);
  // The date is checked because the label could not tell: 1 March is 9 days ago and 2 March 8,
  // both "Last Week".
  EXPECT_EQ(std::get<order_list::DateSeparatorItem>(items[0]).date.toQDateTime().date(), QDate(2025, 3, 1));
}

// Local creation times that follow one another are told apart at local
// midnight, to the millisecond, a UTC one between them included.
TEST(OrderListHelpersTest, LocalTimesOfOneRunSplitAtLocalMidnight) {
  const SeparatorTestZone zone("CET-1");
  // a and b are one millisecond apart across midnight, as are c and d.
  const OrderList newestFirst{separatorTestOrder("a", "2025-05-15T00:00:00.000"),
                              separatorTestOrder("b", "2025-05-14T23:59:59.999"),
                              separatorTestOrder("u", "2025-05-14T12:00:00Z"),
                              separatorTestOrder("c", "2025-05-14T00:00:00.000"),
                              separatorTestOrder("d", "2025-05-13T23:59:59.999"),
                              separatorTestOrder("e", "2025-05-13T00:00:01")};
  EXPECT_EQ(separatorRows(buildOrdersWithDateSeparators(newestFirst, QDate(2025, 5, 15), separatorEnglish())),
            (QStringList{"sep:Today", "a", "sep:Yesterday", "b", "u", "c", "sep:This Week", "d", "e"}));
}

// A burst regroups the rows of a thousand changes in one turn of the loop:
// the system's zone is asked once for all of them, and a change of the
// machine's zone is taken from the next turn on.
TEST(OrderListHelpersTest, TheZoneIsAskedOnceATurnAndAChangeOfItShowsFromTheNext) {
  const SeparatorTestZone central("CET-1");
  const OrderList orders{separatorTestOrder("a", "2025-05-14T12:00:00Z"), separatorTestOrder("b", "2025-05-12T12:00:00Z")};
  const QDate today(2025, 5, 15);
  const auto keyBefore = [&](OrderDayCache& cache, qsizetype at) {
    const std::optional<order_list::DateSeparatorItem> separator =
        dateSeparatorBefore(orders, at, today, separatorEnglish(), cache);
    // An empty string stands for "no separator before this row".
    return separator ? orderListItemKey(*separator) : QString();
  };
  const QString centralKey = QStringLiteral("sep_%1").arg(DateTime::utc(2025, 5, 13, 23).millisecondsSinceEpoch());
  const QString tokyoKey = QStringLiteral("sep_%1").arg(DateTime::utc(2025, 5, 13, 15).millisecondsSinceEpoch());
  // Delivers what is already posted, so that the count below starts in a fresh turn.
  QCoreApplication::sendPostedEvents();
  OrderDayCache cache;
  // The counter is shared by all caches, so only differences from this value mean anything.
  const qint64 before = OrderDayCache::zoneReads();
  for (int change = 0; change < 1000; ++change) EXPECT_EQ(keyBefore(cache, 0), centralKey);
  EXPECT_EQ(OrderDayCache::zoneReads() - before, 1);

  // Destroyed before central, so TZ goes back to CET-1 first and then to its value before the
  // test.
  const SeparatorTestZone tokyo("JST-9");
  EXPECT_EQ(keyBefore(cache, 0), centralKey) << "the zone was asked again within the turn";
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(keyBefore(cache, 0), tokyoKey);
  // Midnight of 12 May at UTC+9 is 15:00 UTC on the 11th. This look-up shares the read made by the
  // one above, which keeps the total at two.
  EXPECT_EQ(keyBefore(cache, 1), QStringLiteral("sep_%1").arg(DateTime::utc(2025, 5, 11, 15).millisecondsSinceEpoch()));
  EXPECT_EQ(OrderDayCache::zoneReads() - before, 2);
}

TEST(OrderListHelpersTest, LabelsByDaysAgo) {
  // Pairs such as 7 and 8, 30 and 31, 60 and 61, or 365 and 366 sit on both sides of a label's
  // edge. A day still to come (-1) falls under "This Week".
  const QList<std::pair<qint64, const char*>> cases{
      {-1, "This Week"},    {0, "Today"},          {1, "Yesterday"},       {7, "This Week"},
      {8, "Last Week"},     {14, "Last Week"},     {30, "This Month"},     {31, "Last Month"},
      {60, "Last Month"},   {61, "2 months ago"},  {365, "12 months ago"}, {366, "1 year ago"},
      {730, "2 years ago"},
  };
  for (const auto& [days, label] : cases) EXPECT_EQ(dateSeparatorLabel(days, separatorEnglish()), QString::fromUtf8(label)) << days;
}

}  // namespace
}  // namespace ravureda
