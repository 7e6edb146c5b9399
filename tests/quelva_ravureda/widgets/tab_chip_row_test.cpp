// A row of tabs given a new list: the chips it keeps stay where they are,
// the new ones take their places shown, the left-out ones are deleted.

#include "quelva_ravureda/src/widgets/tab_chip.h"

#include "quelva_ravureda/src/orders/filters/orders_status_tab_bar.h"
#include "quelva_ravureda/src/products/list/views/products_status_tab_bar.h"
#include "tests/support/async_helpers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <optional>

namespace ravureda {
namespace {

TabChip* tabChipRowTestChip(const QString& name) {
  return new TabChip(name, std::nullopt, QIcon(), false, std::nullopt, {});
}

TEST(TabChipRow, KeepsTheChipsItIsGivenAgainAndPlacesOnlyTheNewOnes) {
  QWidget host;
  // Left to right whatever language an earlier test left the program in.
  host.setLayoutDirection(Qt::LeftToRight);
  host.resize(900, 80);
  auto* row = new TabChipRow(&host);
  row->resize(900, 80);
  host.show();
  TabChip* a = tabChipRowTestChip(QStringLiteral("A"));
  QPointer<TabChip> b = tabChipRowTestChip(QStringLiteral("B"));
  b->setObjectName(QStringLiteral("tab_b"));
  TabChip* c = tabChipRowTestChip(QStringLiteral("C"));
  row->setChips({a, b, c});
  TabChip* d = tabChipRowTestChip(QStringLiteral("D, a longer one"));
  a->setSelected(true, timing::clock().steadyNow());
  row->setChips({a, d, c});

  EXPECT_EQ(row->chips(), (QList<TabChip*>{a, d, c}));
  EXPECT_TRUE(a->isSelected());
  // Laid out at once, side by side from the start, every one shown.
  EXPECT_LT(a->geometry().right(), d->geometry().left());
  EXPECT_LT(d->geometry().right(), c->geometry().left());
  for (TabChip* chip : {a, d, c}) EXPECT_TRUE(chip->isVisible()) << chip->name().toStdString();
  ASSERT_FALSE(b.isNull());
  EXPECT_FALSE(b->isVisible());
  // On its way out it is found by name no more (a successor may take it).
  EXPECT_EQ(row->findChild<TabChip*>(QStringLiteral("tab_b")), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(b.isNull());

  // The same list again changes nothing; an order turned round moves them.
  row->setChips({a, d, c});
  EXPECT_EQ(row->chips(), (QList<TabChip*>{a, d, c}));
  row->setChips({c, d, a});
  EXPECT_EQ(row->chips(), (QList<TabChip*>{c, d, a}));
  EXPECT_LT(c->geometry().right(), d->geometry().left());
}

TEST(TabChipRow, ChipsGivenWhileTheRowIsHiddenShowWithIt) {
  QWidget host;
  auto* row = new TabChipRow(&host);
  TabChip* a = tabChipRowTestChip(QStringLiteral("A"));
  row->setChips({a});
  host.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(a->isVisible());
}

// Too many chips for a narrow row: no scroll bar takes room under them (the
// row is as tall as a chip), and the wheel moves them sideways.
TEST(TabChipRow, ANarrowRowScrollsByTheWheelWithoutABar) {
  QWidget host;
  host.resize(200, 80);
  auto* row = new TabChipRow(&host);
  row->resize(200, row->height());
  host.show();
  QList<TabChip*> chips;
  for (const char* name : {"Published", "Draft", "Archived", "Unlisted"})
    chips.append(tabChipRowTestChip(QString::fromLatin1(name)));
  row->setChips(chips);
  QCoreApplication::processEvents();
  QScrollBar* bar = row->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_GE(row->viewport()->height(), chips.first()->height());
  QWheelEvent down(QPointF(50, 10), row->mapToGlobal(QPointF(50, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(row->viewport(), &down);
  EXPECT_GT(bar->value(), 0);
}

// The status strips of the screens: a new count alone (a realtime change's,
// a reply's total) is shown on the chips already there, which grow to it;
// another choice of tab builds them again.
TEST(TabChipRow, AStripWhoseCountsAloneMoveKeepsItsChipsAndAnotherChoiceBuildsThem) {
  struct Strip {
    const char* name;
    std::function<QWidget*()> make;
    std::function<void(QWidget*, qint64 count, bool narrowed)> show;
    std::function<QList<TabChip*>(QWidget*)> tabs;
  };
  const QList<Strip> strips{
      {"orders", [] { return new OrdersStatusTabBar; },
       [](QWidget* strip, qint64 count, bool narrowed) {
         OrdersStatusTabsInput input;
         if (narrowed) input.filters.status = quelva::OrderStatus::pending;
         input.summary.emplace();
         input.summary->orders.total = count;
         input.summary->orders.pending = count;
         input.total = count;
         static_cast<OrdersStatusTabBar*>(strip)->setInput(input);
       },
       [](QWidget* strip) { return static_cast<OrdersStatusTabBar*>(strip)->tabs(); }},
      {"products", [] { return new ProductsStatusTabBar; },
       [](QWidget* strip, qint64 count, bool narrowed) {
         ProductsStatusTabsInput input;
         if (narrowed) input.filters = toggledProductStatus(input.filters, quelva::ProductStatus::draft);
         input.total = count;
         static_cast<ProductsStatusTabBar*>(strip)->setInput(input);
       },
       [](QWidget* strip) { return static_cast<ProductsStatusTabBar*>(strip)->tabs(); }},
  };
  for (const Strip& strip : strips) {
    SCOPED_TRACE(strip.name);
    QWidget host;
    host.setLayoutDirection(Qt::LeftToRight);
    host.resize(1600, 80);
    QWidget* shown = strip.make();
    shown->setParent(&host);
    shown->resize(1600, 80);
    host.show();
    strip.show(shown, 7, false);
    test_support::drainEvents();
    const QList<TabChip*> before = strip.tabs(shown);
    ASSERT_GE(before.size(), 2);
    QList<QPointer<TabChip>> kept;
    for (TabChip* chip : before) kept.append(chip);
    const int narrowWidth = before.first()->width();

    strip.show(shown, 1234567, false);
    test_support::drainEvents();
    EXPECT_EQ(strip.tabs(shown), before) << "a count built the chips again";
    for (const QPointer<TabChip>& chip : kept) EXPECT_FALSE(chip.isNull());
    EXPECT_EQ(before.first()->count(), 1234567);
    EXPECT_GT(before.first()->width(), narrowWidth) << "the chip kept the width of its old count";
    EXPECT_LT(before.first()->geometry().right(), before[1]->geometry().left());

    strip.show(shown, 1234567, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kept.first().isNull()) << "another choice kept the chips of the last";
    ASSERT_FALSE(strip.tabs(shown).isEmpty());
    EXPECT_FALSE(strip.tabs(shown).first()->isSelected());
  }
}

}  // namespace
}  // namespace ravureda
