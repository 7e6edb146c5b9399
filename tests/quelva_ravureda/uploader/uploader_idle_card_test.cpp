#include "quelva_ravureda/src/uploader/cubit/widgets/state_content_builders.h"

#include "quelva_ravureda/src/widgets/line_icon.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/screenshots.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

namespace ravureda {
namespace {

// The empty picture card in the boxes the settings pages give it: the
// invitation is never cut, and the mark shows whole where there is room.
TEST(UploaderIdleCardTest, TheInvitationFitsEveryBoxAndTheMarkGivesWay) {
  const struct {
    AppLocale locale;
    QSize box;
    double aspectRatio;
    // Whether the mark shows; none where either is right.
    std::optional<bool> markShown;
    const char* name;
  } cases[] = {
      // The store icon's box, the logo's box, a roomy one.
      {AppLocale::en, {200, 200}, 1.0, true, "en_200"},
      {AppLocale::ar, {200, 200}, 1.0, true, "ar_200"},
      {AppLocale::fr, {200, 200}, 1.0, std::nullopt, "fr_200"},
      {AppLocale::fr, {300, 100}, 3.0, false, "fr_logo"},
      {AppLocale::en, {300, 100}, 3.0, false, "en_logo"},
      {AppLocale::ar, {400, 400}, 1.0, true, "ar_400"},
  };
  for (const auto& look : cases) {
    SCOPED_TRACE(look.name);
    common_views_test::CommonViewsWindow screen(look.locale, look.box + QSize(40, 40));
    auto* column = new QVBoxLayout(&screen.window);
    auto* box = new QWidget;
    box->setFixedSize(look.box);
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(0, 0, 0, 0);
    QWidget* card = buildIdleCard(look.aspectRatio, {});
    inside->addWidget(card);
    column->addWidget(box);
    test_support::drainEvents();

    auto* text = card->findChild<QLabel*>(QStringLiteral("uploaderIdleText"));
    ASSERT_NE(text, nullptr);
    EXPECT_GE(text->height(), text->heightForWidth(text->width())) << "the invitation is cut";
    const QRect face = text->parentWidget()->rect();
    EXPECT_TRUE(face.contains(text->geometry())) << "the invitation runs out of the card";
    auto* mark = card->findChild<LineIconWidget*>();
    ASSERT_NE(mark, nullptr);
    if (look.markShown) { EXPECT_EQ(mark->isVisible(), *look.markShown); }
    if (mark->isVisible()) {
      EXPECT_TRUE(face.contains(mark->geometry()));
      EXPECT_FALSE(mark->geometry().intersects(text->geometry()));
    }
    test_support::keepScreenshot(screen.window.grab().toImage(), QStringLiteral("uploader_idle_") + look.name);
  }
}

}  // namespace
}  // namespace ravureda
