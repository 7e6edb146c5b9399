/*
 * Checks when a press on a card becomes a drag, which indices a drop reports and where the
 * dividers lie. The drag tests press a card, then send it moves and a release at global points
 * worked out from the cards' places. A reported move lands in a small record, which keeps its -1
 * values when onMove was not called.
 */
#include "quelva_ravureda/src/widgets/reorderable_card_list.h"

#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "timing/test_clock.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

// -1 is no valid index, so it shows that no move was reported.
struct ReorderDrop {
  int from = -1;
  int to = -1;
};

// A list of four labelled cards in a window of `width` logical pixels.
struct ReorderListScreen {
  explicit ReorderListScreen(int width) : screen(AppLocale::en, {width, 600}) {
    auto* column = new QVBoxLayout(&screen.window);
    list = new ReorderableCardList;
    QList<QWidget*> cards;
    for (const char* name : {"A", "B", "C", "D"}) {
      auto* card = new QLabel(QString::fromLatin1(name));
      card->setMinimumHeight(48);
      cards.append(card);
    }
    list->setCards(cards);
    list->onMove = [this](int from, int to) { drop = {from, to}; };
    column->addWidget(list);
    // The stretch takes the spare height of the window, so the cards are not pulled apart to fill
    // it.
    column->addStretch(1);
    // Lets the layout run, since the tests read the cards' places right after construction.
    QApplication::processEvents();
  }

  // Sends a move or release to `card` at the global point `at`.
  void send(QWidget* card, QEvent::Type type, const QPoint& at) const {
    // On a release the button is no longer held, so the set of held buttons must be empty.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, card->mapFromGlobal(at), at, Qt::LeftButton, held, {});
    QApplication::sendEvent(card, &event);
  }

  common_views_test::CommonViewsWindow screen;
  ReorderableCardList* list = nullptr;
  ReorderDrop drop;
};

TEST(ReorderableCardList, WideWindowsDragAtOnceNarrowOnesAfterALongPress) {
  {
    // 500 is the narrowest width that drags at once; 499 below is the widest that needs the long
    // press.
    ReorderListScreen wide(500);
    QWidget* a = wide.list->cards()[0];
    QWidget* d = wide.list->cards()[3];
    QTest::mousePress(a, Qt::LeftButton, {}, QPoint(10, 10));
    // One pixel into D means the gap between C and D. A goes from 0 to before D, which is 3 in the
    // old list, although A then stands at 2 in B, C, A, D.
    const QPoint belowC = d->mapToGlobal(QPoint(10, 1));
    wide.send(a, QEvent::MouseMove, belowC);
    EXPECT_TRUE(wide.list->isDragging());
    wide.send(a, QEvent::MouseButtonRelease, belowC);
    EXPECT_EQ(wide.drop.from, 0);
    EXPECT_EQ(wide.drop.to, 3) << "counted in the list before the move";
  }
  // Time stands still unless advanced, so the first press below cannot turn into a long one.
  timing::TestClock clock;
  ReorderListScreen narrow(499);
  QWidget* a = narrow.list->cards()[0];
  QWidget* d = narrow.list->cards()[3];
  QTest::mousePress(a, Qt::LeftButton, {}, QPoint(10, 10));
  const QPoint belowC = d->mapToGlobal(QPoint(10, 1));
  narrow.send(a, QEvent::MouseMove, belowC);
  EXPECT_FALSE(narrow.list->isDragging()) << "a move alone scrolls on narrow windows";
  narrow.send(a, QEvent::MouseButtonRelease, belowC);
  EXPECT_EQ(narrow.drop.from, -1);

  QTest::mousePress(a, Qt::LeftButton, {}, QPoint(10, 10));
  // The hold alone starts the drag, before the pointer has moved.
  clock.advance(ReorderableCardList::kLongPress);
  EXPECT_TRUE(narrow.list->isDragging());
  narrow.send(a, QEvent::MouseMove, belowC);
  narrow.send(a, QEvent::MouseButtonRelease, belowC);
  EXPECT_EQ(narrow.drop.from, 0);
  EXPECT_EQ(narrow.drop.to, 3);
}

TEST(ReorderableCardList, ADropOnItsOwnPlaceMovesNothing) {
  ReorderListScreen wide(800);
  QWidget* b = wide.list->cards()[1];
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
  // Worked out before the first move, so it marks the resting place of B even if the drag shifts
  // the card. It lies two pixels above the lower edge, still within B.
  const QPoint stillB = b->mapToGlobal(QPoint(10, b->height() - 2));
  wide.send(b, QEvent::MouseMove, b->mapToGlobal(QPoint(10, 30)));
  wide.send(b, QEvent::MouseButtonRelease, stillB);
  EXPECT_EQ(wide.drop.from, -1);
}

TEST(ReorderableCardList, DividersStandBetweenCardsInsetFromTheStartSide) {
  ReorderListScreen screen(600);
  EXPECT_TRUE(screen.list->dividerRects().isEmpty()) << "no divider unless asked";
  // The first number is the inset from the start side and the second the inset from the end side.
  screen.list->setDivider(ReorderableCardList::Divider{28, 4, 25});
  const QList<QWidget*>& cards = screen.list->cards();
  const QList<QRect> lines = screen.list->dividerRects();
  ASSERT_EQ(lines.size(), 3) << "after every card but the last";
  for (qsizetype i = 0; i < lines.size(); ++i) {
    EXPECT_GT(lines[i].top(), cards[i]->geometry().bottom()) << i;
    EXPECT_LT(lines[i].bottom(), cards[i + 1]->geometry().top()) << i;
    EXPECT_EQ(lines[i].left(), 28);
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1: a list 500 wide
    // ends its lines at 495.
    EXPECT_EQ(lines[i].right(), screen.list->width() - 4 - 1);
  }
  // Mirroring swaps the insets, so the end inset of 4 is now on the left.
  screen.list->setLayoutDirection(Qt::RightToLeft);
  EXPECT_EQ(screen.list->dividerRects().first().left(), 4) << "the start side is the right one";
  screen.list->setCards({cards.first()});
  QApplication::processEvents();
  EXPECT_TRUE(screen.list->dividerRects().isEmpty()) << "one card, no divider";
}

}  // namespace
}  // namespace ravureda
