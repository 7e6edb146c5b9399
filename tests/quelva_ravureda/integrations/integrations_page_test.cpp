// The integrations page over the stores holder and the test double: the
// ten sections in order with their two-digit badges, grids whose columns
// follow the window's width (a short last row keeps its empty cells), the
// loading logo until a store is open, and cards built again for a changed
// store while the page keeps its scroll position.

#include "quelva_ravureda/src/integrations/integrations_page.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/integration_sections.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/support/async_helpers.h"
#include "tests/support/screenshots.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace ravureda {
namespace {

using integrations_testing::kAtlas;
using integrations_testing::kSahel;
using test_support::waitUntil;

class IntegrationsPageTest : public integrations_testing::SignedInStoreTest {
 protected:
  void SetUp() override {
    SignedInStoreTest::SetUp();
    themes.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
    window.resize(1400, 900);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    services.stores = holder.get();
    services.back = [this] { ++backs; };
  }
  void TearDown() override {
    delete page;
    resetApplicationLook();
    SignedInStoreTest::TearDown();
  }
  void showPage() {
    page = new IntegrationsPage(services, &window);
    window.layout()->addWidget(page);
    window.show();
    test_support::drainEvents();
  }
  void resizeTo(int width) {
    window.resize(width, 900);
    test_support::drainEvents();
  }
  // The grid of the section at `index` (0 .. 9).
  FlexGrid* grid(int index) const {
    auto* section = page->findChild<QWidget*>(QStringLiteral("integrationSection%1").arg(index + 1));
    return section ? section->findChild<FlexGrid*>() : nullptr;
  }

  ThemeController themes{UiScale::instance()};
  QWidget window;
  IntegrationsPageServices services;
  IntegrationsPage* page = nullptr;
  int backs = 0;
};

TEST(IntegrationsGrid, ColumnsAndBadgesFollowTheirRules) {
  const std::pair<double, int> widths[] = {{320, 1}, {499, 1}, {500, 2}, {959, 2}, {960, 3},
                                           {1279, 3}, {1280, 4}, {1920, 4}, {2400, 4}};
  for (const auto& [width, columns] : widths) EXPECT_EQ(integrationGridColumns(width), columns) << width;
  EXPECT_EQ(integrationSectionBadge(1), QStringLiteral("01"));
  EXPECT_EQ(integrationSectionBadge(8), QStringLiteral("08"));
  EXPECT_EQ(integrationSectionBadge(12), QStringLiteral("12"));
  IntegrationCardRegistry cards;
  EXPECT_THROW(cards.add(IntegrationSection::ai, QStringLiteral("PaymentIntegrationCard"), {}), std::invalid_argument);
}

// Until the holder has a store the page waits; the store's arrival shows the
// sections at once, in order, with their counts and the window's columns.
TEST_F(IntegrationsPageTest, WaitsForTheStoreThenShowsTheSectionsInOrder) {
  showPage();
  EXPECT_TRUE(page->findChild<QuelvaAnimatedLogo*>(QStringLiteral("integrationsLoading"))->isVisible());
  EXPECT_FALSE(grid(0));
  openStore(kAtlas);
  ASSERT_TRUE(waitUntil([&] { return grid(9) != nullptr; }));
  EXPECT_FALSE(page->findChild<QuelvaAnimatedLogo*>(QStringLiteral("integrationsLoading"))->isVisible());

  QStringList badges;
  for (int i = 0; i < 10; ++i) {
    auto* section = page->findChild<QWidget*>(QStringLiteral("integrationSection%1").arg(i + 1));
    ASSERT_TRUE(section);
    badges << section->findChild<QuBadge*>(QStringLiteral("integrationSectionBadge"))->text();
  }
  EXPECT_EQ(badges, (QStringList{"01", "08", "02", "03", "01", "01", "01", "01", "01", "01"}));
  // The built carrier cards stand in the shipping section; a card still to
  // come keeps its slot under its name.
  EXPECT_TRUE(grid(1)->findChild<QWidget*>(QStringLiteral("yalidineIntegrationCard")));
  EXPECT_TRUE(grid(0)->findChild<QWidget*>(QStringLiteral("AiIntegrationCard")));
  EXPECT_EQ(page->columns(), 4);
  EXPECT_EQ(grid(1)->rowCount(), 2);
}

// The window's width decides the columns; the same cards move to their new
// cells, and a short last row keeps cards as wide as those above.
TEST_F(IntegrationsPageTest, ColumnsFollowTheWindowWidth) {
  openStore(kAtlas);
  showPage();
  ASSERT_TRUE(grid(3));
  QWidget* shippingFirst = grid(1)->findChild<QWidget*>(QStringLiteral("yalidineIntegrationCard"));
  ASSERT_TRUE(shippingFirst);
  const std::pair<int, int> widths[] = {{499, 1}, {500, 2}, {959, 2}, {960, 3}, {1279, 3}, {1280, 4}, {2400, 4}};
  for (const auto& [width, columns] : widths) {
    SCOPED_TRACE(width);
    resizeTo(width);
    EXPECT_EQ(page->columns(), columns);
    EXPECT_EQ(grid(1)->columnCount(), columns);
    EXPECT_EQ(grid(1)->rowCount(), (8 + columns - 1) / columns);
    EXPECT_EQ(grid(1)->findChild<QWidget*>(QStringLiteral("yalidineIntegrationCard")), shippingFirst);
  }
  resizeTo(800);
  // Analytics at two columns: two cards, then one beside an empty cell.
  FlexGrid* analytics = grid(3);
  ASSERT_EQ(analytics->rowCount(), 2);
  auto* first = analytics->findChild<QWidget*>(QStringLiteral("googleSheetsCard"));
  ASSERT_TRUE(first);
  QWidget* third = nullptr;
  for (QWidget* child : analytics->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child->y() > first->y() && child->objectName() != QLatin1String("flexGridFiller") && child->isVisible() &&
        child->width() > 0 && !third)
      third = child;
  ASSERT_TRUE(third);
  EXPECT_EQ(third->width(), first->width());
  EXPECT_LT(third->width(), analytics->width() * 2 / 3);
}

// A changed store builds the cards again; the page stays where it was
// scrolled, and another store's page shows that store.
TEST_F(IntegrationsPageTest, AChangedStoreRebuildsTheCardsAndKeepsTheScrollPosition) {
  openStore(kAtlas);
  showPage();
  resizeTo(420);
  QScrollBar* bar = page->scrollArea()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 600);
  bar->setValue(600);
  QWidget* before = grid(1)->findChild<QWidget*>(QStringLiteral("yalidineIntegrationCard"));
  quelva::Store changed = *holder->state().store;
  changed.name = QStringLiteral("Atlas Mode II");
  holder->add(stores_event::Set{changed});
  ASSERT_TRUE(waitUntil([&] {
    return grid(1) && grid(1)->findChild<QWidget*>(QStringLiteral("yalidineIntegrationCard")) != before;
  }));
  test_support::drainEvents();
  EXPECT_EQ(bar->value(), 600);

  openStore(kSahel);
  ASSERT_TRUE(waitUntil([&] { return grid(9) != nullptr; }));
  EXPECT_EQ(holder->state().store->id, kSahel);
}

}  // namespace
}  // namespace ravureda
