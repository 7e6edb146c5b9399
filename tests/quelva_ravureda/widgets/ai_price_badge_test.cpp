/*
 * Measures the price pill that sits inside a generate button's label, first by the widgets' texts
 * and geometry, then by the pixels they paint. The earlier tests build labels bare or in a plain
 * button and check when a pill exists, which part gives way when room is short, and where both
 * land after a font change. The later ones put a themed button in a test window, grab it and
 * compare colours. Geometry is read after the layouts have been activated by hand, outer before
 * inner, because a child's place depends on the size its parent has just been given.
 */
#include "quelva_ravureda/src/widgets/ai_price_badge.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_ai_image_studio.h"
#include "quelva_ravureda/i18n/strings_app_wallet.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/screenshots.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

// An unknown price gives no badge whatever the flag, while zero and negative prices lose theirs
// when the flag is set. Prices are shown as whole numbers with halves going up, so 12.5 reads
// "13". A negative one carries a left-to-right mark ahead of its sign.
TEST(AiGenerateLabelWithPrice, BadgeShowsUnlessPriceUnknownOrFreeAndHidden) {
  const struct {
    std::optional<double> price;
    bool hideWhenFree;
    const char* badge;  // null: label alone
  } cases[] = {{0.0, false, "0"},      {0.0, true, nullptr}, {-3.0, true, nullptr}, {-3.0, false, "\u200E-3"},
               {std::nullopt, false, nullptr}, {std::nullopt, true, nullptr}, {12.5, true, "13"}};
  for (const auto& c : cases) {
    AiGenerateLabelWithPrice label(QStringLiteral("Generate"), c.price, QStringLiteral("DZD"), c.hideWhenFree);
    // No badge means a null pointer, not a hidden widget, so the checks below must be skipped:
    // they dereference it.
    if (!c.badge) {
      EXPECT_EQ(label.badge(), nullptr);
      continue;
    }
    ASSERT_NE(label.badge(), nullptr);
    EXPECT_EQ(label.badge()->text(), QString::fromUtf8(c.badge));
    EXPECT_EQ(label.badge()->tone(), AiPriceBadgeTone::onFilled);
    // The currency word is kept, never drawn.
    EXPECT_EQ(label.badge()->currencyLabel(), QStringLiteral("DZD"));
    EXPECT_FALSE(label.badge()->text().contains(QStringLiteral("DZD")));
  }
}

TEST(AiGenerateLabelWithPrice, NarrowButtonCutsTheLabelAndKeepsTheBadgeWhole) {
  for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    QPushButton button;
    button.setLayoutDirection(direction);
    auto* layout = new QHBoxLayout(&button);
    auto* label = new AiGenerateLabelWithPrice(QStringLiteral("Generate a landing page image now"), 1499.6,
                                               QStringLiteral("DZD"));
    layout->addWidget(label);
    // The width is derived from the badge's own hint, so whatever the font, only 60 pixels are
    // left for the layout's margins and the long label, which has to be cut.
    button.resize(label->badge()->sizeHint().width() + 60, 40);
    button.show();
    layout->activate();
    EXPECT_EQ(label->badge()->size(), label->badge()->sizeHint());
    // Qt elides with "…", or with "..." in a font that lacks that glyph
    // (the theme's font, once an earlier test has applied it).
    const QString shown = label->shownLabel();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("…")) || shown.endsWith(QStringLiteral("..."))) << shown.toStdString();
    EXPECT_LT(shown.size(), label->label().size());
    EXPECT_TRUE(label->rect().contains(label->badge()->geometry())) << direction;
    // Wide enough: nothing is cut.
    button.resize(label->sizeHint().width() + 40, 40);
    layout->activate();
    EXPECT_EQ(label->shownLabel(), label->label());
  }
}

// A generate button's label measured before its font arrives (built before
// its page shows, or under a language switch): the button widens to the
// whole label and the badge moves clear of the text, in either direction.
TEST(ShowGenerateLabel, TheButtonAndTheBadgeFollowTheLabelsFontOnceShown) {
  for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    QPushButton button;
    button.setLayoutDirection(direction);
    button.setMinimumHeight(40);
    auto* row = new QHBoxLayout(&button);
    // These side margins, 14 + 14, are the 28 pixels added to the label's hint in the width check
    // below; the holder's own margins are zeroed so that nothing else enters the sum.
    row->setContentsMargins(14, 0, 14, 0);
    auto* holder = new QWidget(&button);
    new QHBoxLayout(holder);
    holder->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(holder, 1);
    QFont small = button.font();
    small.setPixelSize(8);
    button.setFont(small);
    auto* first = new AiGenerateLabelWithPrice(QStringLiteral("Old"), 5, QStringLiteral("DZD"));
    showGenerateLabel(holder, first);
    auto* label = new AiGenerateLabelWithPrice(QStringLiteral("Generate"), 72, QStringLiteral("DZD"));
    showGenerateLabel(holder, label);
    // Counted before any event is delivered: the second call must already have taken the first
    // label out of the holder, since one merely queued for deletion would still be found as a
    // child.
    EXPECT_EQ(holder->findChildren<AiGenerateLabelWithPrice*>().size(), 1);
    button.show();
    QFont large = small;
    large.setPixelSize(24);
    button.setFont(large);
    // Delivers the layout requests posted by the font change, so that the button can grow before
    // it is measured.
    QApplication::sendPostedEvents();
    button.layout()->activate();
    holder->layout()->activate();
    EXPECT_GE(button.width(), 28 + label->sizeHint().width()) << direction;
    EXPECT_GE(button.height(), 40);
    EXPECT_EQ(label->shownLabel(), label->label()) << direction;
    // Rounded up, as a text 70.2 pixels wide reaches into a 71st.
    const int text = static_cast<int>(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->label())));
    const QRect badge = label->badge()->geometry();
    if (direction == Qt::LeftToRight) {
      EXPECT_GE(badge.left(), text) << "the badge overlaps the text";
    } else {
      // Right to left, the text fills the label's right end: in a label 200 wide with a text of
      // 90, the badge has to end by 110.
      EXPECT_LE(badge.right(), label->width() - text) << "the badge overlaps the text";
    }
  }
}

}  // namespace
}  // namespace ravureda

namespace ravureda {
namespace {

class AiPricedButtonPicture : public ::testing::TestWithParam<std::tuple<AppLocale, int>> {};

// A filled button as the tools show it, cut to `width`: the pill keeps its
// place and size and is drawn in its own tint on the primary colour.
TEST_P(AiPricedButtonPicture, BadgeStaysWholeAndVisibleInTheButton) {
  const auto [locale, width] = GetParam();
  common_views_test::CommonViewsWindow screen(locale, {width, 80});
  const auto& t = LocaleSettings::instance().currentTranslations();
  QWidget& window = screen.window;
  auto* column = new QVBoxLayout(&window);
  auto* button = new QPushButton;
  setThemeRole(button, ThemeRole::filledButton);
  auto* row = new QHBoxLayout(button);
  row->setContentsMargins(16, 0, 16, 0);
  auto* label = new AiGenerateLabelWithPrice(t.app().aiImageStudio().buttons().generate() + QStringLiteral(" — 4K"),
                                             1499.6, t.app().wallet().dzd());
  // Centred, the label takes no more than its hint in a wide button instead of stretching across
  // it.
  row->addWidget(label, 0, Qt::AlignCenter);
  button->setMinimumHeight(44);
  column->addWidget(button);
  // Widgets laid into a window already on screen show from the event loop.
  QApplication::processEvents();
  column->activate();
  row->activate();
  ASSERT_NE(label->badge(), nullptr);
  EXPECT_EQ(label->badge()->size(), label->badge()->sizeHint());
  EXPECT_TRUE(label->rect().contains(label->badge()->geometry()));
  // 1499.6 rounds to 1500, written with the same digits in both locales and with no grouping.
  EXPECT_EQ(label->badge()->text(), QStringLiteral("1500"));
  const QImage shot = window.grab().toImage();
  // Two pixels in from the pill's left edge at half height, where a rounded end is at its widest
  // and the point falls on the fill.
  const QPoint pillEdge = label->badge()->mapTo(&window, QPoint(2, label->badge()->height() / 2));
  const QPoint beside = label->mapTo(&window, QPoint(label->width() / 2, 1));
  EXPECT_NE(shot.pixelColor(pillEdge), shot.pixelColor(beside));
  test_support::keepScreenshot(shot, QStringLiteral("ai_priced_button_%1_%2")
                                         .arg(locale == AppLocale::ar ? QStringLiteral("ar") : QStringLiteral("en"))
                                         .arg(width));
}

// Relative luminance, 0 for black and 1 for white: each sRGB channel is made linear, then weighted
// by how bright the eye finds it. A grey of 0.5 gives about 0.21, not 0.5.
double aiBadgeTestLuminance(const QColor& c) {
  const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// A disabled priced button still reads: its label and price stand out from
// the grey of the button by at least 3 to 1, where white on the grey did not.
TEST(AiPricedButtonDisabled, KeepsItsLabelAndPriceReadable) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {420, 80});
  auto* column = new QVBoxLayout(&screen.window);
  auto* button = new QPushButton;
  setThemeRole(button, ThemeRole::filledButton);
  auto* row = new QHBoxLayout(button);
  auto* label = new AiGenerateLabelWithPrice(QStringLiteral("Generate"), 25, QStringLiteral("DZD"));
  row->addWidget(label, 0, Qt::AlignCenter);
  button->setMinimumHeight(44);
  button->setEnabled(false);
  column->addWidget(button);
  QApplication::processEvents();
  column->activate();
  row->activate();
  const QImage shot = screen.window.grab().toImage();
  // Sampled near the button's left end, away from the centred label, so it is the bare grey.
  const QColor ground = shot.pixelColor(button->mapTo(&screen.window, QPoint(6, button->height() / 2)));
  for (QWidget* part : {static_cast<QWidget*>(label), static_cast<QWidget*>(label->badge())}) {
    const QRect area(part->mapTo(&screen.window, QPoint(0, 0)), part->size());
    // 1 is the lowest possible ratio, that of a colour against itself.
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        const double a = aiBadgeTestLuminance(shot.pixelColor(x, y)), b = aiBadgeTestLuminance(ground);
        // Lighter over darker, whichever is which; white on black gives 1.05 / 0.05 = 21. The
        // strongest pixel is kept because background pixels and the blended edges of glyphs score
        // low even when the text is readable.
        best = std::max(best, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
      }
    EXPECT_GE(best, 3.0) << part->objectName().toStdString();
  }
}

// Two locales by two widths make four runs: 180 squeezes the label beside its pill, 1400 leaves it
// ample room.
INSTANTIATE_TEST_SUITE_P(LocalesAndWidths, AiPricedButtonPicture,
                         ::testing::Combine(::testing::Values(AppLocale::ar, AppLocale::en),
                                            ::testing::Values(180, 1400)));

}  // namespace
}  // namespace ravureda
