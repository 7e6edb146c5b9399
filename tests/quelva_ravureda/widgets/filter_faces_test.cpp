#include "quelva_ravureda/src/widgets/filter_faces.h"

#include "tests/support/async_helpers.h"

#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

// Whichever face is the taller, and in whichever order the faces are set,
// the place starts on the filter face and what stands under it stays put
// when the selection face shows and when it goes.
TEST(FilterFacesTest, WhatStandsUnderThePlaceStaysWhicheverFaceIsTallerOrSetFirst) {
  struct Case {
    int filterHeight;
    int selectionHeight;
    bool selectionFirst;
  };
  for (const Case c : {Case{30, 60, false}, Case{60, 30, false}, Case{30, 60, true}, Case{60, 30, true}}) {
    SCOPED_TRACE(testing::Message() << c.filterHeight << " / " << c.selectionHeight << (c.selectionFirst ? ", selection first" : ""));
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* faces = new FilterFaces(&window);
    auto* filter = new QWidget;
    filter->setFixedHeight(c.filterHeight);
    auto* selection = new QWidget;
    selection->setFixedHeight(c.selectionHeight);
    if (c.selectionFirst) {
      faces->setSelectionFace(selection);
      faces->setFilterFace(filter);
    } else {
      faces->setFilterFace(filter);
      faces->setSelectionFace(selection);
    }
    auto* below = new QWidget(&window);
    column->addWidget(faces);
    column->addWidget(below, 1);
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    test_support::drainEvents();
    EXPECT_TRUE(filter->isVisible());
    EXPECT_FALSE(faces->selectionShown());
    const int top = below->y();
    EXPECT_EQ(top, std::max(c.filterHeight, c.selectionHeight));
    faces->showSelection(true);
    test_support::drainEvents();
    EXPECT_TRUE(selection->isVisible());
    EXPECT_FALSE(filter->isVisible());
    EXPECT_TRUE(faces->selectionShown());
    EXPECT_EQ(below->y(), top);
    faces->showSelection(false);
    test_support::drainEvents();
    EXPECT_TRUE(filter->isVisible());
    EXPECT_EQ(below->y(), top);
  }
}

}  // namespace
}  // namespace ravureda
