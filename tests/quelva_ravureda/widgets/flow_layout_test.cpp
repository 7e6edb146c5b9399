// Items going on to further lines, from the start side in either direction.

#include "quelva_ravureda/src/widgets/flow_layout.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace ravureda {
namespace {

struct FlowCase {
  const char* name;
  int width;
  Qt::LayoutDirection direction;
  // Each item's left edge and top; items are 40 wide and 20 high, 8 across, 4 down.
  std::vector<std::pair<int, int>> places;
  int height;
};

class FlowLayoutTest : public ::testing::TestWithParam<FlowCase> {};

TEST_P(FlowLayoutTest, PlacesItemsOnLinesFromTheStartSide) {
  QWidget box;
  box.setLayoutDirection(GetParam().direction);
  auto* flow = new FlowLayout(8, 4, &box);
  QList<QWidget*> items;
  for (int i = 0; i < 3; ++i) {
    auto* item = new QWidget;
    item->setFixedSize(40, 20);
    flow->addWidget(item);
    items.append(item);
  }
  // Hidden items take no place: the box is shown, so its items are not.
  box.show();
  EXPECT_EQ(flow->heightForWidth(GetParam().width), GetParam().height);
  flow->setGeometry(QRect(0, 0, GetParam().width, GetParam().height));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i]->geometry().left(), GetParam().places[i].first);
    EXPECT_EQ(items[i]->geometry().top(), GetParam().places[i].second);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, FlowLayoutTest,
    ::testing::Values(FlowCase{"OneLine", 136, Qt::LeftToRight, {{0, 0}, {48, 0}, {96, 0}}, 20},
                      FlowCase{"TwoLines", 135, Qt::LeftToRight, {{0, 0}, {48, 0}, {0, 24}}, 44},
                      FlowCase{"NarrowerThanOne", 30, Qt::LeftToRight, {{0, 0}, {0, 24}, {0, 48}}, 68},
                      FlowCase{"RightToLeft", 100, Qt::RightToLeft, {{60, 0}, {12, 0}, {60, 24}}, 44}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravureda
