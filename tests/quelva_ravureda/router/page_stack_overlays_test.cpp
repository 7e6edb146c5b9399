// Overlays opened from a page (a panel, a dialog over that panel) close once
// the page leaves its stack; one opened outside any page stays.

#include "quelva_ravureda/src/router/page_stack.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/overlay_layer.h"
#include "tests/support/async_helpers.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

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

}  // namespace
}  // namespace ravureda
