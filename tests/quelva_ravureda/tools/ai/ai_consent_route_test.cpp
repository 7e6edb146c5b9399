// The consent gate as the program's route table puts it around the AI tools.
#include "quelva_ravureda/src/tools/ai/ai_consent.h"

#include "quelva_ravureda/src/stores/views/widgets/wallet.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "tests/quelva_ravureda/stores/store_window_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace ravureda::store_window_test {
namespace {

// Looks the widgets up in the window's tree at each call and keeps no pointer, since moving to
// another route takes the gate away.
class AiConsentRouteTest : public StoreWindowTest {
 protected:
  AiConsentGate* gate() const { return window->root->findChild<AiConsentGate*>(); }
  IconDialog* question() const {
    IconDialog* dialog = window->root->findChild<IconDialog*>(QStringLiteral("aiThirdPartyConsentDialog"));
    // A closed dialog can still be in the tree, so it counts as no question.
    return dialog && !dialog->isClosed() ? dialog : nullptr;
  }
  QString path() const { return window->router.currentMatch().location.path; }
};

TEST_F(AiConsentRouteTest, StoredConsentBuildsTheToolOnceWithoutAsking) {
  open({1000, 700});
  window->preferences.set(ai_preferences::kAiThirdPartyConsent, true);
  go(QStringLiteral("/tools/logoStudio"));
  ASSERT_TRUE(test_support::waitUntil([&] { return gate() && gate()->child(); }));
  // Lets pending events run, so that a late question or a second build of the tool would show in
  // the checks below.
  test_support::drainEvents();
  EXPECT_EQ(question(), nullptr);
  EXPECT_EQ(gate()->findChildren<QWidget*>(QStringLiteral("logoStudio")).size(), 1);
  EXPECT_EQ(path(), QStringLiteral("/tools/logoStudio"));
}

TEST_F(AiConsentRouteTest, DeclineGoesHomeAndTheNextGatedVisitAsksAgain) {
  open({1000, 700});
  go(QStringLiteral("/tools/voiceGen"));
  ASSERT_TRUE(test_support::waitUntil([&] { return question() != nullptr; }));
  ASSERT_NE(gate(), nullptr);
  // The tool is not built while the question is open.
  EXPECT_EQ(gate()->child(), nullptr);
  common_views_test::pressOnScreen(gate()->declineButton());
  // Home is the stores list for a signed-in merchant.
  ASSERT_TRUE(test_support::waitUntil([&] { return path() == QStringLiteral("/stores") && !gate(); }));
  // Declining stores nothing, not even false; that is why the next visit, to a different tool,
  // asks again.
  EXPECT_FALSE(window->preferences.contains(ai_preferences::kAiThirdPartyConsent));

  go(QStringLiteral("/tools/imageGen"));
  ASSERT_TRUE(test_support::waitUntil([&] { return question() != nullptr; }));
  EXPECT_EQ(gate()->child(), nullptr);
  common_views_test::pressOnScreen(gate()->agreeButton());
  ASSERT_TRUE(test_support::waitUntil([&] { return gate()->child() != nullptr; }));
  EXPECT_EQ(window->preferences.get(ai_preferences::kAiThirdPartyConsent), true);
}

TEST_F(AiConsentRouteTest, TheGalleryIsNeverGated) {
  open({1000, 700});
  go(QStringLiteral("/tools/imageGen/gallery"));
  // There is no change to wait for when nothing should appear, so the events are run to give a
  // gate its chance to show up.
  test_support::drainEvents();
  EXPECT_EQ(path(), QStringLiteral("/tools/imageGen/gallery"));
  EXPECT_EQ(gate(), nullptr);
  EXPECT_EQ(question(), nullptr);
}

// Every studio's app bar carries the wallet badge with the merchant's
// balance, and a tap on it opens the wallet sheet.
TEST_F(AiConsentRouteTest, EveryStudiosAppBarCarriesTheWalletBadgeThatOpensTheSheet) {
  open({1000, 700});
  // Stored beforehand, so the gate builds each studio without a question in the way.
  window->preferences.set(ai_preferences::kAiThirdPartyConsent, true);
  for (const char* location : {"/tools/imageGen", "/tools/imageLandingPageGen", "/tools/logoStudio", "/tools/voiceGen"}) {
    SCOPED_TRACE(location);
    go(QString::fromLatin1(location));
    ASSERT_TRUE(test_support::waitUntil([&] { return gate() && gate()->child(); }));
    WalletBadge* badge = nullptr;
    // The badge is searched for again at each try, as it may come later than the studio.
    // isVisibleTo asks whether it would show within the root, whatever the state of the root
    // itself.
    ASSERT_TRUE(test_support::waitUntil([&] {
      badge = gate()->findChild<WalletBadge*>();
      return badge && badge->isVisibleTo(window->root.get());
    }));
    EXPECT_EQ(badge->balanceText(), QStringLiteral("12450"));
    QTest::mouseClick(badge, Qt::LeftButton);
    PanelRoute* sheet = nullptr;
    // Takes a panel that is open and holds a wallet sheet; closed panels from an earlier round may
    // still be in the tree.
    ASSERT_TRUE(test_support::waitUntil([&] {
      for (PanelRoute* route : window->root->findChildren<PanelRoute*>())
        if (!route->isClosed() && route->findChild<WalletSheet*>()) sheet = route;
      return sheet != nullptr;
    }));
    sheet->dismiss();
    // The next studio is opened after this sheet has closed, so the sheet found in the next round
    // is one that its own badge opened.
    ASSERT_TRUE(test_support::waitUntil([&] { return sheet->isClosed(); }));
  }
}

}  // namespace
}  // namespace ravureda::store_window_test
