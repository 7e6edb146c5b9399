#include "quelva_ravureda/src/widgets/blur_feature.h"

#include "tests/support/async_helpers.h"

#include <QLabel>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

// A blur laid out on a page that was never shown (behind another page of a
// stack) gets its pending resize when its content is first grabbed; that
// resize must not grab again and again.
TEST(BlurFeature, BlurringContentLaidOutWhileHiddenTakesOnePicture) {
  QStackedWidget stack;
  stack.addWidget(new QLabel(QStringLiteral("front")));
  auto* blur = new BlurFeature(new QLabel(QStringLiteral("content")), new QLabel(QStringLiteral("lock")));
  stack.addWidget(blur);
  stack.resize(400, 300);
  stack.show();
  test_support::drainEvents();
  blur->setBlurEnabled(true);
  EXPECT_TRUE(blur->hasBlurredPicture());
  stack.setCurrentWidget(blur);
  test_support::drainEvents();
  EXPECT_TRUE(blur->hasBlurredPicture());
}

}  // namespace
}  // namespace ravureda
