// A row of tabs given a new list: the chips it keeps stay where they are,
// the new ones take their places shown, the left-out ones are deleted.

#include "quelva_ravureda/src/widgets/tab_chip.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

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

}  // namespace
}  // namespace ravureda
