#include "tests/support/window_click.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using test_support::clickReaches;

// A window holding one scroll area whose content is wider than it, with a
// button at each end of the content and an arrow of the area's own beside
// its horizontal bar (outside the content), in the direction asked.
struct ScrolledStrip {
  explicit ScrolledStrip(Qt::LayoutDirection direction) {
    window.setLayoutDirection(direction);
    window.resize(300, 120);
    auto* layout = new QHBoxLayout(&window);
    area = new QScrollArea(&window);
    layout->addWidget(area);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    first = new QToolButton(content);
    first->setText(QStringLiteral("first"));
    last = new QToolButton(content);
    last->setText(QStringLiteral("last"));
    row->addWidget(first);
    row->addSpacing(1200);
    row->addWidget(last);
    area->setWidget(content);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    arrow = new QToolButton;
    arrow->setText(QStringLiteral(">"));
    area->addScrollBarWidget(arrow, Qt::AlignRight);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  QWidget window;
  QScrollArea* area = nullptr;
  QToolButton* first = nullptr;
  QToolButton* last = nullptr;
  QToolButton* arrow = nullptr;
};

// Both directions: right to left, the area's own arrow (not in its content)
// brought the scroll into a mapping through the content and crashed, and the
// content's far end is scrolled to through the area's own bar.
TEST(WindowClick, ReachesTheContentsBothEndsAndTheAreasOwnArrowInEitherDirection) {
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
    ScrolledStrip strip(direction);
    EXPECT_TRUE(clickReaches(strip.arrow));
    EXPECT_TRUE(clickReaches(strip.last));
    EXPECT_TRUE(strip.last->visibleRegion().contains(strip.last->rect().center()));
    EXPECT_TRUE(clickReaches(strip.first));
    EXPECT_TRUE(strip.first->visibleRegion().contains(strip.first->rect().center()));
    EXPECT_TRUE(clickReaches(strip.arrow));
  }
}

}  // namespace
