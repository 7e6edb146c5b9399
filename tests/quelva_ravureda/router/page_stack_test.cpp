// Overlays opened from a page (a panel, a dialog over that panel) close once
// the page leaves its stack; one opened outside any page stays. A language
// switch reaches the page on top of a stack in the event that switches it; a
// page beneath takes it on a later turn, in an event of its own, or as it
// shows if that comes first, and once however many switches came while it
// was covered.

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/src/router/page_stack.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/overlay_layer.h"
#include "tests/support/async_helpers.h"
#include "tests/support/log_capture.h"
#include "timing/test_clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsEffect>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

// `window` shown, 800 by 600, filled by a page stack showing one page.
PageStack* showStackWithAPage(QWidget& window) {
  window.resize(800, 600);
  auto* column = new QVBoxLayout(&window);
  auto* stack = new PageStack;
  column->addWidget(stack);
  stack->sync(0, {new QWidget});
  window.show();
  test_support::drainEvents();
  return stack;
}

// `page` put on top of the stack's first page, or taken off it again.
void startTransition(PageStack& stack, QWidget& page, bool entering) {
  if (entering)
    stack.sync(1, {&page});
  else
    stack.sync(1, {});
  ASSERT_TRUE(stack.isTransitioning());
}

// A shown stack with a page and, off it, the page that will enter it.
class PageStackTransition : public ::testing::Test {
 protected:
  timing::TestClock clock;
  QWidget window;
  PageStack* stack = showStackWithAPage(window);
  QWidget* page = new QWidget;
};

// A page holding an effect of its own (the gradient text of its AI button)
// slides in and out painted whole: its effect rests while the page's fade
// runs, as the toolkit cannot draw one effect inside another, and takes over
// again once the page is in place.
TEST_F(PageStackTransition, APagesOwnEffectsRestWhileItsFadeRuns) {
  auto* gradient = new NiceMask(new QLabel(QStringLiteral("Generate with AI")), page);
  gradient->move(40, 40);
  QGraphicsEffect* own = gradient->findChild<QLabel*>()->graphicsEffect();
  ASSERT_NE(own, nullptr);
  test_support::LogCapture log;
  for (const bool entering : {true, false}) {
    SCOPED_TRACE(entering ? "entering" : "leaving");
    ASSERT_NO_FATAL_FAILURE(startTransition(*stack, *page, entering));
    for (auto at = 0ms; at < PageStack::kTransition; at += 60ms) {
      window.repaint();
      EXPECT_FALSE(own->isEnabled());
      clock.advance(60ms);
    }
    clock.advance(PageStack::kTransition);
    test_support::drainEvents();
    ASSERT_FALSE(stack->isTransitioning());
    if (entering) {
      EXPECT_TRUE(own->isEnabled());
      window.repaint();
    }
  }
  for (const QString& line : log.texts()) EXPECT_FALSE(line.contains(QStringLiteral("QPainter"))) << line.toStdString();
}

// Counts its paintings.
class CountedPaint final : public QLabel {
 public:
  using QLabel::QLabel;
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    QLabel::paintEvent(event);
  }
};

// A page in transition is drawn from one picture of it: its widgets are
// painted once as it starts to enter or leave, not on each frame of the
// fade, and as themselves again once it is in place, its look the same.
TEST_F(PageStackTransition, APageInTransitionIsPaintedOnceNotOnEachFrame) {
  auto* text = new CountedPaint(QStringLiteral("Stores"), page);
  text->move(40, 40);
  for (const bool entering : {true, false}) {
    SCOPED_TRACE(entering ? "entering" : "leaving");
    ASSERT_NO_FATAL_FAILURE(startTransition(*stack, *page, entering));
    text->paints = 0;
    int frames = 0;
    for (auto at = 0ms; at < PageStack::kTransition - 30ms; at += 30ms, ++frames) {
      window.repaint();
      clock.advance(30ms);
    }
    ASSERT_TRUE(stack->isTransitioning());
    EXPECT_GE(frames, 9);
    EXPECT_EQ(text->paints, 1);
    clock.advance(PageStack::kTransition);
    test_support::drainEvents();
    ASSERT_FALSE(stack->isTransitioning());
    if (entering) {
      text->paints = 0;
      window.repaint();
      EXPECT_EQ(text->paints, 1);
    }
  }
}

TEST(PageStackOverlays, OverlaysOpenedFromAPageCloseWhenItGoesAndOthersStay) {
  QWidget window;
  markOverlayLayer(&window);
  window.resize(800, 600);
  auto* column = new QVBoxLayout(&window);
  auto* stack = new PageStack;
  stack->setAnimated(false);
  column->addWidget(stack);
  auto* page = new QWidget;
  auto* button = new QWidget(page);
  stack->sync(0, {page});
  window.show();

  QPointer<ModalOverlay> panel = new ModalOverlay(button);
  panel->setPlacement(ModalOverlay::Placement::trailingEdge);
  QPointer<ModalOverlay> overPanel = new ModalOverlay(panel->card());
  QPointer<ModalOverlay> outside = new ModalOverlay(&window);
  EXPECT_EQ(panel->page(), page);
  EXPECT_EQ(overPanel->page(), page);
  EXPECT_EQ(outside->page(), nullptr);
  int closedOverPanel = 0;
  QObject::connect(overPanel, &ModalOverlay::closed, [&] { ++closedOverPanel; });

  // Another page on top keeps the one beneath, and its overlays with it.
  stack->sync(1, {new QWidget});
  test_support::drainEvents();
  EXPECT_FALSE(panel->isClosed());

  stack->sync(0, {new QWidget});
  test_support::drainEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(panel.isNull());
  EXPECT_TRUE(overPanel.isNull());
  EXPECT_EQ(closedOverPanel, 1);
  ASSERT_FALSE(outside.isNull());
  EXPECT_FALSE(outside->isClosed());
  outside->dismiss();
}

// A page that counts the language switches it took, and one part of it.
struct CountingPage {
  QWidget* page = new QWidget;
  QWidget* part = new QWidget(page);
  int switches = 0;
  int partSwitches = 0;
  CountingPage() {
    onLanguageChange(page, [this] { ++switches; });
    onLanguageChange(part, [this] { ++partSwitches; });
  }
};

TEST(PageStackLanguage, ThePageBeneathTakesASwitchOnALaterTurnOrAsItShows) {
  QWidget window;
  window.resize(800, 600);
  auto* column = new QVBoxLayout(&window);
  auto* stack = new PageStack;
  stack->setAnimated(false);
  column->addWidget(stack);
  CountingPage bottom;
  CountingPage top;
  stack->sync(0, {bottom.page});
  stack->sync(1, {top.page});
  window.show();
  test_support::drainEvents();
  const auto switchLanguage = [&] {
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&window, &change);
  };

  // In the switch's event: the page on top only.
  switchLanguage();
  EXPECT_EQ(top.switches, 1);
  EXPECT_EQ(top.partSwitches, 1);
  EXPECT_EQ(bottom.switches, 0);
  EXPECT_EQ(bottom.partSwitches, 0);
  // On a later turn, still covered, the page beneath and its parts.
  test_support::drainEvents();
  EXPECT_EQ(bottom.switches, 1);
  EXPECT_EQ(bottom.partSwitches, 1);
  EXPECT_FALSE(bottom.page->isVisible());

  // Two switches, then the top page leaves before the turn: the page beneath
  // takes them once, as it shows, and not again on the turn.
  switchLanguage();
  switchLanguage();
  EXPECT_EQ(top.switches, 3);
  EXPECT_EQ(bottom.switches, 1);
  stack->sync(1, {});
  EXPECT_EQ(bottom.switches, 2);
  EXPECT_EQ(bottom.partSwitches, 2);
  EXPECT_TRUE(bottom.page->isVisible());
  test_support::drainEvents();
  EXPECT_EQ(bottom.switches, 2);

  // A page gone before its turn: nothing is left to take it.
  CountingPage next;
  stack->sync(1, {next.page});
  switchLanguage();
  stack->sync(0, {new QWidget});
  test_support::drainEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(stack->count(), 1);
}

}  // namespace
}  // namespace ravureda
