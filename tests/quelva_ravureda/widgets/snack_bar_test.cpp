/*
 * Drives the snack bar queue, its views and the icon dialogs in a shown window, and also checks
 * how a text colour is chosen for a ground and how a value is picked for a screen width. The queue
 * is one instance shared by the whole program, so the fixture empties it before and after each
 * test. Requests enter through the show functions, the view on screen is read back through
 * current(), and its time moves when a test advances the clock, so durations are checked to the
 * millisecond. Tests that press a snack bar's buttons first advance past the entrance. Language
 * tests set the locale before they read any text.
 */
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/color_scheme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/for_screen.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/screenshots.h"
#include "tests/support/window_click.h"
#include "timing/test_clock.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using namespace SnackbarContextX;

// The real durations on a test clock; every test leaves the queue empty.
class SnackBarTest : public ::testing::Test {
 protected:
  // The queue outlives each test, so whatever other code left in it must go before the window is
  // shown and the first request is made.
  void SetUp() override {
    SnackBarQueue::instance().clear();
    window.resize(1000, 700);
    window.show();
  }
  // Runs before the members are destroyed, so the queue lets go of its views while the window and
  // the clock still exist.
  void TearDown() override { SnackBarQueue::instance().clear(); }
  // Gives a null string when nothing shows or the view has no text label, so a comparison with an
  // expected text fails instead of crashing.
  QString currentText() const {
    SnackBarView* view = SnackBarQueue::instance().current();
    if (view == nullptr) return {};
    auto* label = view->findChild<QLabel*>(QStringLiteral("snackBarText"));
    return label ? label->text() : QString();
  }
  // First: the language and look a test sets are put back once the rest is
  // gone.
  test_support::KeptGlobalStates kept;
  // Declared between the kept states and the window: members are destroyed in reverse order, so
  // the window goes first, then the clock, and the global states are restored last.
  timing::TestClock clock;
  QWidget window;
};

TEST_F(SnackBarTest, RequestsShowOneAtATimeInRequestOrder) {
  QStringList seen;
  QList<bool> previousGoneWhenShown;
  QPointer<SnackBarView> last;
  // The window is the connection's context object, so the connection ends with the fixture and no
  // later test's snack bars write to these locals.
  QObject::connect(&SnackBarQueue::instance(), &SnackBarQueue::snackBarShown, &window, [&](SnackBarView* view) {
    // The one before has finished its exit: it is no longer on screen.
    previousGoneWhenShown << (last.isNull() || !last->isVisible());
    // Set after the check above, so each showing is compared with the view before it. The first
    // finds a null pointer, which counts as gone.
    last = view;
    seen << view->findChild<QLabel*>(QStringLiteral("snackBarText"))->text();
  });
  showSnackBar(&window, QStringLiteral("one"));
  showSnackBar(&window, QStringLiteral("two"));
  showSnackBar(&window, QStringLiteral("three"));
  // The size counts the one on screen as well as the two waiting. The first is shown within the
  // call that asks for it, with no clock step needed.
  EXPECT_EQ(SnackBarQueue::instance().size(), 3);
  EXPECT_EQ(seen, QStringList{QStringLiteral("one")});
  // Each stays 3 s from its start and leaves in 200 ms; the next comes then.
  const auto turn = 3s + SnackBarQueue::kExitDuration;
  // A turn is 3000 + 200 = 3200 ms: at 3199 ms the first still holds the screen, and at 3200 ms
  // the second is shown.
  clock.advance(turn - 1ms);
  EXPECT_EQ(seen, QStringList{QStringLiteral("one")});
  clock.advance(1ms);
  EXPECT_EQ(seen, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
  // One step that spans two turns: the second runs from 3200 to 6400 ms and the third to 9600 ms.
  // This stops at 9599 ms, so the third must have started inside the step, exactly when the second
  // ended.
  clock.advance(2 * turn - 1ms);
  EXPECT_TRUE(SnackBarQueue::instance().isShowing());
  clock.advance(1ms);
  EXPECT_FALSE(SnackBarQueue::instance().isShowing());
  EXPECT_EQ(seen, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
  EXPECT_EQ(previousGoneWhenShown, (QList<bool>{true, true, true}));
  EXPECT_EQ(SnackBarQueue::instance().size(), 0);
}

TEST_F(SnackBarTest, ARequestDuringABusyPeriodNeverShortensTheOneOnScreen) {
  showSnackBar(&window, QStringLiteral("first"));
  // A QPointer, because the queue may delete the view as the clock moves. The checks below can
  // then tell a deleted view from a living one.
  QPointer<SnackBarView> first = SnackBarQueue::instance().current();
  clock.advance(1s);
  showErrorSnackBar(&window, QStringLiteral("second"));
  // 1000 + 1999 = 2999 ms since the first was shown. The error that arrived at 1000 ms must
  // neither cut that short nor take its place; the exit starts at 3000 ms.
  clock.advance(2s - 1ms);
  ASSERT_FALSE(first.isNull());
  EXPECT_FALSE(first->isExiting());
  EXPECT_EQ(SnackBarQueue::instance().current(), first.data());
  clock.advance(1ms);
  EXPECT_TRUE(first->isExiting());

  // The error then gets its whole 10 s.
  clock.advance(SnackBarQueue::kExitDuration);
  QPointer<SnackBarView> second = SnackBarQueue::instance().current();
  ASSERT_FALSE(second.isNull());
  EXPECT_NE(second.data(), first.data());
  // Counted from the moment the error appears, at 3200 ms, and not from its request at 1000 ms.
  // Its exit therefore starts at 13200 ms.
  clock.advance(10s - 1ms);
  EXPECT_FALSE(second->isExiting());
  clock.advance(1ms);
  EXPECT_TRUE(second->isExiting());
}

TEST_F(SnackBarTest, AWindowClosedWhileItsSnackBarShowsLeavesTheQueueFreeForTheNextWindow) {
  // Held by a unique_ptr so that the test can destroy the window, and the snack bar in it, in the
  // middle of a showing.
  auto closing = std::make_unique<QWidget>();
  closing->resize(600, 400);
  closing->show();
  showSnackBar(closing.get(), QStringLiteral("in the closed window"));
  showSnackBar(closing.get(), QStringLiteral("waiting"));
  clock.advance(1s);
  // Destroys the window one second into the first snack bar. The clock stands still from here to
  // the checks, so what they see does not depend on a timer running out.
  closing.reset();
  showSnackBar(&window, QStringLiteral("after"));
  EXPECT_EQ(currentText(), QStringLiteral("waiting"));
  ASSERT_NE(SnackBarQueue::instance().current(), nullptr);
  // The waiting request was made for the destroyed window. It is not dropped but shown in the
  // window that is left, and it keeps its place ahead of the later request.
  EXPECT_EQ(SnackBarQueue::instance().current()->window(), &window);
  // The moved request still gets a whole turn of its own: it starts at 1000 ms and gives way at
  // 4200 ms.
  clock.advance(3s + SnackBarQueue::kExitDuration);
  EXPECT_EQ(currentText(), QStringLiteral("after"));
  clock.advance(3s + SnackBarQueue::kExitDuration);
  EXPECT_FALSE(SnackBarQueue::instance().isShowing());
}

TEST_F(SnackBarTest, ItSlidesInAndOutAlongItsCurve) {
  showSnackBar(&window, QStringLiteral("moving"));
  SnackBarView* view = SnackBarQueue::instance().current();
  // Presence is 0 when the view is just made and 1 when it is fully in; the exit takes it back
  // down.
  EXPECT_EQ(view->presence(), 0);
  clock.advance(SnackBarQueue::kEnterDuration / 2);
  // Ease-out: more than half of the way after half of the time.
  EXPECT_GT(view->presence(), 0.5);
  EXPECT_LT(view->presence(), 1);
  // Window coordinates grow downwards, so a larger top halfway in means that the surface rises
  // into place from below.
  const int midway = view->geometry().top();
  clock.advance(SnackBarQueue::kEnterDuration / 2);
  EXPECT_EQ(view->presence(), 1);
  EXPECT_GT(midway, view->geometry().top()) << "still below its place halfway in";
  // The 3 s run from the showing, with the entrance included. The entrance has already been spent,
  // so it is taken off, and half of the exit is added to land in the middle of the way out.
  clock.advance(3s - SnackBarQueue::kEnterDuration + SnackBarQueue::kExitDuration / 2);
  EXPECT_TRUE(view->isExiting());
  EXPECT_GT(view->presence(), 0);
  EXPECT_LT(view->presence(), 1);
}

// Only the surface takes presses: a control under its shadow, beside it, is
// pressed as if the snack bar were not there; one under the surface is not.
TEST_F(SnackBarTest, APressOnTheShadowReachesTheControlBeneath) {
  // Widgets added to a window that is already visible stay hidden until shown, so both buttons can
  // wait for their geometry, which depends on where the surface comes to rest.
  auto* beside = new QPushButton(QStringLiteral("beside"), &window);
  auto* beneath = new QPushButton(QStringLiteral("beneath"), &window);
  int besidePressed = 0;
  int beneathPressed = 0;
  QObject::connect(beside, &QPushButton::clicked, [&] { ++besidePressed; });
  QObject::connect(beneath, &QPushButton::clicked, [&] { ++beneathPressed; });
  showSnackBar(&window, QStringLiteral("over the buttons"));
  clock.advance(SnackBarQueue::kEnterDuration);
  SnackBarView* view = SnackBarQueue::instance().current();
  ASSERT_NE(view, nullptr);
  // The resting place is in the window's coordinates, so it can be used directly to place the
  // window's children and to aim the clicks.
  const QRect surface = view->restingRect();
  // Without elevation there would be no shadow to press, and the rest of the test would prove
  // nothing.
  ASSERT_GT(view->item().elevation, 0);
  // Ending two pixels short of the surface's left edge, under its shadow.
  beside->setGeometry(surface.left() - 60, surface.top(), 58, surface.height());
  // Sixty pixels wide about the surface's centre, so the second click would hit this button if the
  // surface let presses through.
  beneath->setGeometry(surface.center().x() - 30, surface.top(), 60, surface.height());
  beside->show();
  beneath->show();
  // Puts the surface above both buttons, so a press at its centre meets the snack bar first.
  view->raise();
  QApplication::processEvents();
  const auto* shadow = window.findChild<QWidget*>(QStringLiteral("snackBarShadow"));
  ASSERT_NE(shadow, nullptr);
  // The button beside spans left - 60 to left - 3, so the point at left - 4 lies on the button
  // and, as asserted here, under the shadow too.
  ASSERT_TRUE(shadow->geometry().contains(QPoint(surface.left() - 4, surface.center().y())));

  // Sent to the native window and not to a widget, so that Qt itself finds the widget under the
  // point. A click sent straight to the button would skip the very thing being tested.
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(surface.left() - 4, surface.center().y()));
  EXPECT_EQ(besidePressed, 1);
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, surface.center());
  EXPECT_EQ(beneathPressed, 0);
  // The shadow leaves with its surface.
  SnackBarQueue::instance().clear();
  QApplication::processEvents();
  // The list is tested first because shadow is a plain pointer. Once the widget is deleted the
  // second half must not be evaluated, and the short circuit sees to that.
  EXPECT_TRUE(window.findChildren<QWidget*>(QStringLiteral("snackBarShadow")).isEmpty() || !shadow->isVisible());
}

TEST_F(SnackBarTest, AnActionReplacesTheCloseButtonAndLeavesAtOnceWhenPressed) {
  int pressed = 0;
  showSuccessSnackBar(&window, QStringLiteral("Saved"), SnackBarAction{QStringLiteral("Undo"), [&] { ++pressed; }});
  SnackBarView* view = SnackBarQueue::instance().current();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->actionButton(), nullptr);
  EXPECT_EQ(view->actionButton()->text(), u"Undo");
  EXPECT_EQ(view->closeButton(), nullptr);
  clock.advance(SnackBarQueue::kEnterDuration);
  // A fatal failure inside a helper returns from the helper alone; this wrapper also stops the
  // test, so the checks below never run on a press that did not happen.
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(view->actionButton()));
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(view->isExiting());
  // A second press while leaving reaches the button and runs nothing.
  EXPECT_TRUE(test_support::clickReaches(view->actionButton()));
  EXPECT_EQ(pressed, 1);
  clock.advance(SnackBarQueue::kExitDuration);
  EXPECT_FALSE(SnackBarQueue::instance().isShowing());
}

TEST_F(SnackBarTest, APlainSnackBarShowsTheCloseButtonAndItEndsIt) {
  showSnackBar(&window, QStringLiteral("plain"));
  SnackBarView* view = SnackBarQueue::instance().current();
  ASSERT_NE(view->closeButton(), nullptr);
  EXPECT_EQ(view->actionButton(), nullptr);
  clock.advance(SnackBarQueue::kEnterDuration);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(view->closeButton()));
  // The press starts the exit at once, long before the 3 s are over. The queue counts as showing
  // until the last millisecond of that exit.
  clock.advance(SnackBarQueue::kExitDuration - 1ms);
  EXPECT_TRUE(SnackBarQueue::instance().isShowing());
  clock.advance(1ms);
  EXPECT_FALSE(SnackBarQueue::instance().isShowing());
}

TEST_F(SnackBarTest, TheMaximumWidthFollowsTheWindow) {
  window.resize(1000, 600);
  EXPECT_EQ(snackBarItem(&window, textContent(QString())).maxWidth, 400.0);
  // The limit does not simply shrink with the window: at 1000 it is a fixed 400, while at 500 it
  // is 500 - 32 = 468, nearly the whole width.
  window.resize(500, 600);
  EXPECT_EQ(snackBarItem(&window, textContent(QString())).maxWidth, 468.0);
  // No window at all: not a number, so the wide default.
  EXPECT_EQ(snackBarItem(nullptr, textContent(QString())).maxWidth, 400.0);

  window.resize(1000, 600);
  // Three hundred letters need far more than 400 pixels, so the surface is held at its maximum
  // width.
  showSnackBar(&window, QString(300, u'x'));
  EXPECT_EQ(SnackBarQueue::instance().current()->restingRect().width(), 400);
  // QRect::bottom() is the last row inside the rectangle, one less than top + height. A gap of 16
  // under the surface in a window 600 high thus gives 583.
  EXPECT_EQ(SnackBarQueue::instance().current()->restingRect().bottom(), 600 - 16 - 1);
}

TEST_F(SnackBarTest, KindsHaveTheirDurationsAndBackgrounds) {
  // Taken once, so the expected backgrounds and the snack bars come from the same theme; nothing
  // in this test changes it.
  const Theme theme = currentTheme();
  struct Row {
    std::function<void()> show;
    std::chrono::milliseconds duration;
    QColor background;
  };
  const std::vector<Row> rows{
      {[&] { showErrorSnackBar(&window, QStringLiteral("e")); }, 10s, theme.colorScheme.error},
      {[&] { showSuccessSnackBar(&window, QStringLiteral("s")); }, 3s, successBackground(theme)},
      {[&] { showInfoSnackBar(&window, QStringLiteral("i")); }, 3s, theme.colorScheme.primary},
      {[&] { showWarningSnackBar(&window, QStringLiteral("w")); }, 5s, warningBackground(theme)},
      {[&] { showWarningSnackBar(&window, QStringLiteral("w"), 7s); }, 7s, warningBackground(theme)},
      {[&] { showLoadingSnackBar(&window, QStringLiteral("l")); }, 30s, theme.colorScheme.surface},
      {[&] { showSnackBar(&window, QStringLiteral("p")); }, 3s, theme.colorScheme.surface},
  };
  for (const Row& row : rows) {
    // The clock does not move here, so without this the first row's snack bar would stay current
    // and each later row would be checked against it.
    SnackBarQueue::instance().clear();
    row.show();
    // A reference into the view on screen, valid until the next clear(), which comes after both
    // checks.
    const SnackBarItem& item = SnackBarQueue::instance().current()->item();
    EXPECT_EQ(item.duration, row.duration);
    EXPECT_EQ(item.background, row.background) << item.background.name(QColor::HexArgb).toStdString();
  }
  // 70 % of the light green, 30 % of the primary container, channel by channel.
  const QColor container = theme.colorScheme.primaryContainer;
  // Checks the red channel alone. With a container red of 167, for example, it would be 67 + 100 *
  // 0.3 = 97.
  EXPECT_EQ(successBackground(theme).red(), std::lround(0x43 + (container.red() - 0x43) * 0.3));
}

// Each kind as the window shows it, in both appearances of the brand colour
// and of a very dark one (whose dark accents turn white and its container
// see-through): the text's own pixels stand at least 4.5 to 1 against the
// surface painted round them.
TEST_F(SnackBarTest, EveryKindsTextReadsOnItsSurfaceInBothThemes) {
  UiScale scale;
  ThemeController controller{scale};
  struct Kind {
    const char* name;
    std::function<void(QWidget*)> show;
  };
  const std::vector<Kind> kinds{
      {"error", [](QWidget* w) { showErrorSnackBar(w, QStringLiteral("Connection failed")); }},
      {"success", [](QWidget* w) { showSuccessSnackBar(w, QStringLiteral("The direct download link is ready")); }},
      {"info", [](QWidget* w) { showInfoSnackBar(w, QStringLiteral("Copied to the clipboard")); }},
      {"warning", [](QWidget* w) { showWarningSnackBar(w, QStringLiteral("Some rows were left out")); }},
      {"plain", [](QWidget* w) { showSnackBar(w, QStringLiteral("Saved")); }},
  };
  for (const QRgb seed : {kBrandSeedColor, QRgb(0xFF101040)}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // Applied before the snack bar is made, so its colours are taken from the theme under test.
      controller.apply(getTheme(brightness, QColor::fromRgba(seed)));
      // The page behind, in the theme's colour (a see-through surface shows it).
      QPalette page = window.palette();
      page.setColor(QPalette::Window, currentTheme().scaffoldBackgroundColor);
      window.setPalette(page);
      window.setAutoFillBackground(true);
      for (const Kind& kind : kinds) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(QString::fromLatin1(kind.name), QColor::fromRgba(seed).name(),
                              brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"))
                         .toStdString());
        SnackBarQueue::instance().clear();
        kind.show(&window);
        clock.advance(SnackBarQueue::kEnterDuration);
        SnackBarView* snack = SnackBarQueue::instance().current();
        ASSERT_NE(snack, nullptr);
        // The picture is taken at full presence, so it is the resting look that gets measured and
        // not a moment of the slide.
        ASSERT_EQ(snack->presence(), 1.0);
        auto* label = snack->findChild<QLabel*>(QStringLiteral("snackBarText"));
        ASSERT_NE(label, nullptr);
        // The whole window is grabbed, and not the snack bar alone, so that a see-through surface
        // is measured as blended with the page behind it. Pixels are then read at window
        // coordinates, which match the image when the device pixel ratio is 1.
        const QImage shot = window.grab().toImage();
        // The surface just inside its top edge, clear of the rounded corners.
        const QColor ground = shot.pixelColor(snack->mapTo(&window, QPoint(snack->width() / 2, 2)));
        const QRect text(label->mapTo(&window, QPoint(0, 0)), label->size());
        // The lowest contrast ratio there is, so a label that painted no text fails the check
        // below.
        double best = 1;
        // The best pixel is sought because smoothed letter edges blend into the ground; the inside
        // of a stroke carries the text's real colour. Both bounds are inclusive, as QRect's bottom
        // and right are its last row and column.
        for (int y = text.top(); y <= text.bottom(); ++y)
          for (int x = text.left(); x <= text.right(); ++x)
            best = std::max(best, contrastRatio(shot.pixelColor(x, y), ground));
        EXPECT_GE(best, kTextContrast) << ground.name().toStdString();
        // Kept with four pixels of the page on each side. The name carries the kind, the seed and
        // the brightness; mid(1) drops the # that QColor::name() puts first.
        test_support::keepScreenshot(shot.copy(snack->geometry().adjusted(-4, -4, 4, 4)),
                                     QStringLiteral("snack_bar_%1_%2_%3")
                                         .arg(QString::fromLatin1(kind.name), QColor::fromRgba(seed).name().mid(1),
                                              brightness == Brightness::dark ? QStringLiteral("dark")
                                                                             : QStringLiteral("light")));
      }
    }
  }
}

// Black at 87 % or white, whichever reads more; full black where neither
// reaches 4.5 to 1.
TEST(ContrastColor, TheColourThatReadsMoreOnTheGround) {
  // An alpha of 222 out of 255 is 0.87.
  const QColor black87(0, 0, 0, 222);
  const struct {
    QRgb ground;
    QColor expected;
  } rows[]{
      {0xFFFFFFFF, black87},
      {0xFF000000, QColor(Qt::white)},
      // The success green of the light brand theme: luminance under 0.5, yet
      // white stands only 2.4 to 1 on it.
      {0xFF69B867, black87},
      {0xFFBA1A1A, QColor(Qt::white)},
      // A grey where neither reaches 4.5 to 1.
      {0xFF797979, QColor(Qt::black)},
  };
  for (const auto& row : rows) {
    const QColor ground = QColor::fromRgba(row.ground);
    EXPECT_EQ(getContrastColor(ground), row.expected) << ground.name().toStdString();
    // A see-through colour has no contrast of its own, so it is first laid over the ground: black
    // at 87 % on white becomes the grey 33, 33, 33. On 0xFF797979 white stands about 4.35 to 1 and
    // black at 87 % about 4.38, both too little, while full black reaches about 4.8.
    EXPECT_GE(contrastRatio(laidOver(getContrastColor(ground), ground), ground), kTextContrast)
        << ground.name().toStdString();
  }
}

// One width with the values on offer and the pick expected, or nullopt where nothing may be
// picked. The name becomes part of the test's name, so it must be unique and hold letters, digits
// or underscores alone.
struct ForScreenRow {
  const char* name;
  double width;
  ScreenValues<int> values;
  std::optional<int> expected;
};

class ForScreenTest : public ::testing::TestWithParam<ForScreenRow> {};

TEST_P(ForScreenTest, PicksTheFirstPresentValueOfTheWidthClass) {
  EXPECT_EQ(forScreen(GetParam().width, GetParam().values), GetParam().expected);
}

// The lower bounds belong to the wider class: 499 is sm and 500 is md, 959.9 is still md without
// rounding, and 960 is lg. A missing value is sought among the wider classes first: 700 has no md
// and takes lg 3 over sm 1. Where the wider ones are empty too, the nearest narrower wins, as 1500
// takes lg 3 before md 2. NaN does not fall back, so an md value alone yields nothing.
INSTANTIATE_TEST_SUITE_P(
    Widths, ForScreenTest,
    ::testing::Values(ForScreenRow{"md700SmLg", 700, {.sm = 1, .lg = 3}, 3},
                      ForScreenRow{"sm400MdLg", 400, {.md = 2, .lg = 3}, 2},
                      ForScreenRow{"xxl2000OnlySm", 2000, {.sm = 1}, 1},
                      ForScreenRow{"xl1280LgXl", 1280, {.lg = 3, .xl = 4}, 4},
                      ForScreenRow{"w499IsSm", 499, {.sm = 1, .md = 2, .lg = 3}, 1},
                      ForScreenRow{"w500IsMd", 500, {.sm = 1, .md = 2, .lg = 3}, 2},
                      ForScreenRow{"w959IsMd", 959, {.sm = 1, .md = 2, .lg = 3}, 2},
                      ForScreenRow{"lg959IsMd", 959.9, {.sm = 1, .md = 2, .lg = 3}, 2},
                      ForScreenRow{"breakpoint960IsLg", 960, {.sm = 1, .md = 2, .lg = 3}, 3},
                      ForScreenRow{"xlFallsBackToLgBeforeMd", 1500, {.sm = 1, .md = 2, .lg = 3}, 3},
                      ForScreenRow{"nanOnlyLooksAtSm", std::numeric_limits<double>::quiet_NaN(), {.md = 2}, std::nullopt},
                      ForScreenRow{"noValues", 800, {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes over the window, the clock and the restoring of global states, which matters here because
// these tests switch the language.
class DialogTest : public SnackBarTest {};

TEST_F(DialogTest, TheConfirmDialogInFrenchRunsTheCallbackOnlyAfterConfirming) {
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::fr));
  int confirmed = 0;
  // The callback captures the pointer by reference and reads it when the button is pressed. By
  // then the assignment has been made, so it sees this dialog and not the null from before the
  // call.
  QPointer<IconDialog> dialog = showConfirmDialog(&window, QStringLiteral("Supprimer ?"), [&] {
    EXPECT_TRUE(dialog.isNull() || dialog->isClosed());  // closed before the callback runs
    ++confirmed;
  });
  EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), u"Confirmer");
  auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("confirmDialogCancel"));
  auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("confirmDialogConfirm"));
  EXPECT_EQ(cancel->text(), u"Annuler");
  EXPECT_EQ(confirm->text(), u"Confirmer");
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(cancel));
  // A closed dialog goes on the next turn.
  EXPECT_TRUE(dialog.isNull() || dialog->isClosed());
  EXPECT_EQ(confirmed, 0);

  dialog = showConfirmDialog(&window, QStringLiteral("Supprimer ?"), [&] { ++confirmed; });
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(dialog->findChild<QPushButton*>(QStringLiteral("confirmDialogConfirm"))));
  EXPECT_EQ(confirmed, 1);
  EXPECT_TRUE(dialog.isNull() || dialog->isClosed());

  // Tapping outside runs nothing.
  dialog = showConfirmDialog(&window, QStringLiteral("Supprimer ?"), [&] { ++confirmed; });
  // A point two pixels from the dialog widget's own corner counts as outside, so the widget
  // reaches beyond the box with the text and buttons.
  QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(dialog->isClosed());
  EXPECT_EQ(confirmed, 1);
}

// A snack bar whose texts come from the tables follows a language switch
// while it shows, its action too; a fixed text stays as it was given.
TEST_F(DialogTest, TextsFromTheTablesFollowALanguageSwitchWhileTheSnackBarShows) {
  // Reads the current table on each call, so the same function serves as the snack bar's text
  // source and, after a switch, as the expected text.
  const auto undo = [] { return LocaleSettings::instance().currentTranslations().app().general().undo(); };
  const auto added = [] { return LocaleSettings::instance().currentTranslations().app().pos().cart().addedCart(); };
  showInfoSnackBar(&window, SnackBarTextSource(added), SnackBarAction{QString(), [] {}, undo});
  // Waits behind the first through all the switches below, as the clock does not move until they
  // are done.
  showSnackBar(&window, QStringLiteral("fixed"), SnackBarAction{QStringLiteral("Fixed"), [] {}});
  SnackBarView* view = SnackBarQueue::instance().current();
  ASSERT_NE(view, nullptr);
  // No language has been set yet in this test, so the texts are expected to be those of the base
  // table.
  EXPECT_EQ(currentText(), Translations().app().pos().cart().addedCart());
  EXPECT_EQ(view->actionButton()->text(), Translations().app().general().undo());
  for (const AppLocale locale : {AppLocale::en, AppLocale::fr, AppLocale::ar}) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    // Posted events get their turn before the texts and the width are read.
    test_support::drainEvents();
    EXPECT_EQ(currentText(), added()) << static_cast<int>(locale);
    EXPECT_EQ(view->actionButton()->text(), undo()) << static_cast<int>(locale);
    // Measured again: the surface still holds the whole action.
    EXPECT_GE(view->width(), view->actionButton()->sizeHint().width()) << static_cast<int>(locale);
  }
  EXPECT_EQ(TranslationsEn().app().general().undo(), u"Undo") << "the switch above did change the text";
  // The next one was fixed when asked for and stays so.
  clock.advance(SnackBarQueue::kEnterDuration);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(view->actionButton()));
  clock.advance(SnackBarQueue::kExitDuration);
  // A switch from Arabic to English while the fixed one is on screen, so its text is tested during
  // a showing and not just while it waited.
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  applyLocaleToApplication(AppLocale::en);
  test_support::drainEvents();
  EXPECT_EQ(currentText(), u"fixed");
  EXPECT_EQ(SnackBarQueue::instance().current()->actionButton()->text(), u"Fixed");
}

// The surface is measured again once its texts have changed, those inside
// the kinds' icon rows too: a snack bar switched from French to Arabic is as
// wide as the same one shown afresh in Arabic.
TEST_F(DialogTest, ASwitchedSnackBarTakesTheWidthOfItsNewTexts) {
  const SnackBarTextSource added = [] { return LocaleSettings::instance().currentTranslations().app().pos().cart().addedCart(); };
  // Drains the events first so that a pending new layout is done before measuring. It gives -1
  // when nothing shows, and two such results would fail the check that the widths differ.
  const auto shownWidth = [] {
    test_support::drainEvents();
    SnackBarView* view = SnackBarQueue::instance().current();
    return view ? view->restingRect().width() : -1;
  };
  const auto switchTo = [](AppLocale locale) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
  };
  // The two contents are built differently, the error with an icon row and the plain one from its
  // text alone, so each must pass the changed text on to the surface.
  for (const bool withIcon : {true, false}) {
    SCOPED_TRACE(withIcon ? "error" : "plain");
    const auto show = [&] {
      if (withIcon) showErrorSnackBar(&window, added);
      else showSnackBar(&window, textContent(added));
    };
    switchTo(AppLocale::fr);
    show();
    const int french = shownWidth();
    switchTo(AppLocale::ar);
    const int switched = shownWidth();
    // Without this the second request would wait behind the switched snack bar, and its width
    // would be compared with itself.
    SnackBarQueue::instance().clear();
    show();
    const int fresh = shownWidth();
    // If both languages gave the same width, a surface that was never measured again would pass
    // the next check unnoticed.
    EXPECT_NE(french, fresh) << "the two languages' texts are of one width";
    EXPECT_EQ(switched, fresh);
    SnackBarQueue::instance().clear();
  }
}

TEST_F(DialogTest, TheSuccessDialogSaysDoneInEveryLanguageAndHasNoButton) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en, AppLocale::fr}) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    QPointer<IconDialog> dialog = showSuccessAlertDialog(&window, QStringLiteral("ok"));
    // The title is the same word in all three languages, unlike the confirm dialog's, which is
    // translated.
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), u"Done");
    EXPECT_TRUE(dialog->findChildren<QPushButton*>().isEmpty());
    // With no button to press, a press outside the box is how this dialog is closed here.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(dialog->isClosed());
  }
}

}  // namespace
}  // namespace ravureda
