// The developer tools' screen session: when it calls a screen settled, and
// what it leaves behind when it closes a screen's overlays.
//
// At a telephone's width the bottom bar's create button loops the brand mark
// for as long as it shows, which must neither keep the settle walking the
// clock nor count as a screen still moving, so that a snack bar a step raises
// is looked at while it shows, as it is on a wide window without that bar.

#include "quelva_ravureda/src/app/app_root.h"
#include "quelva_ravureda/src/stores/views/widgets/navigation_sidebar.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "timing/clock.h"
#include "tests/tools/test_screen_session.h"
#include "tools/screen_session/screen_session.h"
#include "tools/screen_session/screen_settle.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

// A session over the sample data, in English, at `size`.
screen_session::SessionSetup englishSession(QSize size) {
  screen_session::SessionSetup setup;
  setup.data = QStringLiteral(QUELVA_SOURCE_DIR "/testing/fake_platform/data");
  setup.locale = QStringLiteral("en");
  setup.size = size;
  return setup;
}

// The create button's brand mark, shown.
bool bottomBarLogoShown(const QWidget& window) {
  const auto logos = window.findChildren<ravureda::QuelvaAnimatedLogo*>();
  return std::any_of(logos.begin(), logos.end(), [](const ravureda::QuelvaAnimatedLogo* logo) {
    return logo->isVisible() && qobject_cast<ravureda::NavigationSidebarItem*>(logo->parent());
  });
}

TEST(ScreenSettle, ASnackBarRaisedOnAStoreScreenIsStillShownWhenTheScreenHasSettledAtEveryWidth) {
  tools_test::ScreenSession session(englishSession(QSize(420, 860)));
  session.open(QStringLiteral("/stores/sto_atlas01"));
  for (const int width : {420, 1400}) {
    SCOPED_TRACE(width);
    session.resize(QSize(width, 860));
    // The narrow window has the bottom bar and its looping mark; the wide one has neither.
    ASSERT_EQ(bottomBarLogoShown(session.window()), width < 800);

    const auto before = timing::clock().steadyNow();
    ravureda::SnackbarContextX::showSuccessSnackBar(&session.root(), QStringLiteral("Saved"));
    EXPECT_TRUE(session.settle()) << "the screen was left as still moving";
    const auto* snack = session.window().findChild<ravureda::SnackBarView*>();
    ASSERT_NE(snack, nullptr);
    EXPECT_TRUE(snack->isVisible());
    EXPECT_FALSE(snack->isExiting());
    EXPECT_EQ(snack->presence(), 1.0);
    // Its entrance is over, and the clock stopped well before its 3 s stay ends.
    EXPECT_LT(timing::clock().steadyNow() - before, std::chrono::seconds(2));
    session.closeOverlays();
  }
}

// The image field capture holds an upload open; closing it ends that reply,
// and the field that went reports the failure. That message is the closed
// screen's: it must neither show on the next screen nor hold back the next
// screen's own (the field capture opened again lost its clearance of the
// snack bar that way).
TEST(ScreenSession, ClosingAScreensOverlaysLeavesNoMessageOfItsEndedReplies) {
  tools_test::ScreenSession session(englishSession(QSize(1400, 900)));
  session.open(QStringLiteral("/stores/sto_atlas01"));
  session.openDialog(QStringLiteral("image-field"), {});
  ASSERT_TRUE(ravureda::SnackBarQueue::instance().isShowing()) << "the failed field's own message";

  session.closeOverlays();
  EXPECT_FALSE(ravureda::SnackBarQueue::instance().isShowing());
  EXPECT_EQ(ravureda::SnackBarQueue::instance().size(), 0);
  const auto snacks = session.window().findChildren<ravureda::SnackBarView*>();
  EXPECT_TRUE(std::none_of(snacks.begin(), snacks.end(), [](const ravureda::SnackBarView* snack) {
    return snack->isVisible();
  }));
}

}  // namespace
