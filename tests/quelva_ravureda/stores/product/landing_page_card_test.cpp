/*
 * Checks the address built for a landing page's screenshot, and how a card passes input on to its
 * owner. The address test feeds fixed values straight to landingPageScreenshotUrl(), while the
 * card test puts the record from landingCardPage() into the options and shows a real widget. From
 * there mouse input has to come out through the callbacks stored in those options, which write to
 * counters and lists local to the test. The card must be exposed on screen before it is clicked.
 */
#include "quelva_ravureda/src/stores/views/product/landing_page_card.h"

#include "quelva_ravureda/src/core/ui_scale.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

quelva::ProductLandingPage landingCardPage() {
  quelva::ProductLandingPage page;
  page.id = QStringLiteral("lpg_001");
  page.name = QStringLiteral("Caftan brodé");
  page.updatedAt = quelva::DateTime::utc(2025, 3, 1, 10, 20, 30);
  page.productId = QStringLiteral("prd_001");
  page.storeId = QStringLiteral("sto_atlas01");
  return page;
}

TEST(LandingPageCard, TheScreenshotAddressCarriesThePageAndItsChangeTime) {
  const QString url = landingPageScreenshotUrl(QUrl(QStringLiteral("https://shots.example")),
                                               QStringLiteral("https://atlas.ravureda.store/plp/lpg_001"),
                                               quelva::DateTime::utc(2025, 3, 1, 10, 20, 30));
  // The page address is percent-encoded together with its own query: %3Fv%3D stands for ?v=, so
  // the change time belongs to the page address and not to the screenshot request. The comparison
  // is on the exact text, so 1024 and 512.0 must keep their different number forms.
  EXPECT_EQ(url, QStringLiteral("https://shots.example/v1/screenshot?url="
                                "https%3A%2F%2Fatlas.ravureda.store%2Fplp%2Flpg_001%3Fv%3D2025-03-01T10%3A20%3A30.000Z"
                                "&width=1024&height=512.0"));
  // A saved page is a new picture.
  EXPECT_NE(landingPageScreenshotUrl(QUrl(QStringLiteral("https://shots.example")),
                                     QStringLiteral("https://atlas.ravureda.store/plp/lpg_001"),
                                     quelva::DateTime::utc(2025, 3, 1, 10, 20, 31)),
            url);
}

TEST(LandingPageCard, ItsPartsReachTheOwnerThroughTheirOwnCallbacks) {
  int taps = 0;
  int longPresses = 0;
  QList<std::optional<bool>> boxes;
  LandingPageCardOptions options;
  options.page = landingCardPage();
  options.onTap = [&] { ++taps; };
  options.onLongPress = [&] { ++longPresses; };
  options.onSelectionChanged = [&](std::optional<bool> on) { boxes.append(on); };
  options.badge = new QLabel(QStringLiteral("8d"));
  QStringList opened;
  options.openUrl = [&](const QString& address) { opened.append(address); };
  options.currentStore = [] {
    quelva::Store store;
    store.id = QStringLiteral("sto_atlas01");
    store.slug = QStringLiteral("atlas");
    return std::optional<quelva::Store>(store);
  };
  LandingPageCard card(std::move(options));
  card.resize(UiScale::instance().px(300), UiScale::instance().px(220));
  card.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
  // No preview address: no picture is asked for; no description: no line for it.
  EXPECT_TRUE(card.screenshotUrl().isEmpty());
  // A null label means that no widget was made at all, which is stronger than a hidden or empty
  // one.
  EXPECT_EQ(card.descriptionLabel(), nullptr);
  EXPECT_TRUE(card.badge()->isVisible());

  QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(20, card.height() - 20));
  EXPECT_EQ(taps, 1);
  pressOnScreen(card.checkBox());
  // Stops the test when nothing was reported, because boxes[0] on an empty list would be out of
  // range.
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], std::optional<bool>(true));
  card.setSelected(true);
  EXPECT_TRUE(card.checkBox()->isChecked());
  EXPECT_EQ(boxes.size(), 1) << "the owner's own change is not reported back";
  pressOnScreen(card.openButton());
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/plp/lpg_001")));
  (void)longPresses;
}

}  // namespace
}  // namespace ravureda
