#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/frame_clock.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "timing/test_clock.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

// Counts the repaints of a window (its update requests) and the paint
// events of its widgets.
class Paints final : public QObject {
 public:
  explicit Paints(QWidget& window) : window_(window) {
    for (QWidget* widget : window.findChildren<QWidget*>()) widget->installEventFilter(this);
    window.installEventFilter(this);
  }
  int repaints = 0;
  int events = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++events;
    if (event->type() == QEvent::UpdateRequest && watched == &window_) ++repaints;
    return false;
  }

 private:
  QWidget& window_;
};

// The sign-in page's moving parts in one window: a turning frame holding a
// looping logo, beside another logo and a spinner.
struct MovingWindow {
  MovingWindow() {
    auto* row = new QHBoxLayout(&window);
    auto* badge = new QWidget;
    auto* inBadge = new QHBoxLayout(badge);
    inBadge->addWidget(new QuelvaAnimatedLogo);
    inBadge->addWidget(new QLabel(QStringLiteral("Welcome back")));
    row->addWidget(new NiceContainer(badge, 1));
    auto* logo = new QuelvaAnimatedLogo;
    logo->setFixedSize(60, 60);
    row->addWidget(logo);
    row->addWidget(new ProgressSpinner(24));
    window.resize(600, 200);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
  }
  // A frame of the clock, and what it asked to paint.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock.advance(FrameClock::interval());
      QApplication::processEvents();
    }
  }
  timing::TestClock clock;
  QWidget window;
};

// Every moving part of a window takes its frames in the same tick: the
// window is repainted once a frame, not once a part (four parts on timers
// of their own asked for some three repaints a frame). A hidden or
// minimised window is painted never, and once nothing of it shows nothing
// of it asks for frames.
TEST(FrameClockTest, TheMovingPartsOfAWindowShareOneFrameAndStopWhileItDoesNotShow) {
  const int before = FrameClock::instance().subscribers();
  MovingWindow moving;
  {
    Paints paints(moving.window);
    moving.frames(60);
    EXPECT_GT(paints.repaints, 30) << "the parts move";
    // The phases of the logos' loops end on their own times, a few a second.
    EXPECT_LE(paints.repaints, 60 + 10);
  }
  for (const bool minimise : {true, false}) {
    if (minimise) {
      moving.window.showMinimized();
    } else {
      moving.window.showNormal();
      QApplication::processEvents();
      moving.window.hide();
    }
    QApplication::processEvents();
    Paints paints(moving.window);
    moving.frames(30);
    EXPECT_EQ(paints.events, 0) << (minimise ? "minimised" : "hidden");
  }
  EXPECT_EQ(FrameClock::instance().subscribers(), before) << "hidden, nothing of it asks for frames";
}

// A view wholly under an opaque widget drawn after it (a page or a panel
// over it), or moved out of its parent's sight, takes no frame; anything of
// it that can be seen keeps it moving.
TEST(FrameClockTest, AViewWhollyUnderAnOpaqueWidgetOrOutOfSightTakesNoFrame) {
  timing::TestClock clock;
  QWidget window;
  window.resize(300, 200);
  auto* view = new QWidget(&window);
  auto* cover = new QWidget(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  int frames = 0;
  const FrameSubscription subscription = FrameClock::instance().subscribe(view, [&frames] { ++frames; });
  struct Case {
    const char* name;
    QRect cover;  // empty: none
    bool opaque;
    bool above;
    QPoint viewAt;
    bool moves;
  };
  const Case cases[] = {
      {"nothing over it", {}, true, true, {20, 20}, true},
      {"an opaque page over it", {0, 0, 300, 200}, true, true, {20, 20}, false},
      {"an opaque widget over part of it", {0, 0, 50, 50}, true, true, {20, 20}, true},
      {"a clear widget over it", {0, 0, 300, 200}, false, true, {20, 20}, true},
      {"an opaque widget beneath it", {0, 0, 300, 200}, true, false, {20, 20}, true},
      {"out of its parent's sight", {}, true, true, {320, 20}, false},
      {"half out of its parent's sight", {}, true, true, {270, 20}, true},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.name);
    view->setGeometry(QRect(one.viewAt, QSize(60, 60)));
    cover->setVisible(!one.cover.isEmpty());
    cover->setGeometry(one.cover);
    cover->setAutoFillBackground(one.opaque);
    if (one.above)
      cover->raise();
    else
      cover->lower();
    QApplication::processEvents();
    frames = 0;
    for (int i = 0; i < 4; ++i) clock.advance(FrameClock::interval());
    if (one.moves)
      EXPECT_EQ(frames, 4);
    else
      EXPECT_EQ(frames, 0);
  }
}

// The frames of a run come in step from the frame clock; its end comes on
// time whether its view shows or not.
TEST(FrameClockTest, APacedRunEndsOnTimeAlsoWhileItsViewIsHidden) {
  timing::TestClock clock;
  QWidget view;
  AnimationController run(500ms, &view);
  run.setPacedBy(&view);
  std::vector<double> values;
  QObject::connect(&run, &AnimationController::valueChanged, [&](double value) { values.push_back(value); });
  run.forward();
  clock.advance(499ms);
  EXPECT_TRUE(values.empty()) << "a hidden view is reported no frame";
  EXPECT_EQ(run.status(), AnimationController::Status::forward);
  clock.advance(1ms);
  EXPECT_EQ(values, std::vector<double>{1.0});
  EXPECT_EQ(run.status(), AnimationController::Status::completed);
  EXPECT_FALSE(run.isAnimating()) << "it asks for no frame after its end";
}

}  // namespace
}  // namespace ravureda
