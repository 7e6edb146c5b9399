// The statistics screen: side by side from a 1200-wide window, the picked
// wilaya's name in the heading in every language, and chips that only mark.

#include "quelva_ravureda/src/stores/views/statistics_view.h"

#include "quelva_ravureda/src/features/map/widgets/render_algeria_map.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/screenshots.h"

#include <gtest/gtest.h>

#include <tuple>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using common_views_test::CommonViewsWindow;

AlgeriaStateModel statisticsAdrar() {
  AlgeriaStateModel adrar;
  adrar.properties.name = QStringLiteral("Adrar");
  adrar.properties.ref = QStringLiteral("01");
  return adrar;
}

QString statisticsPlain(QString text) {
  for (const char16_t mark : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'}) text.remove(QChar(mark));
  return text;
}

TEST(StatisticsView, SideBySideFromTwelveHundredLogicalPixels) {
  for (const int width : {1200, 1199}) {
    CommonViewsWindow screen(AppLocale::en, {width, 900});
    auto* view = new StatisticsView(&screen.window);
    auto* layout = new QVBoxLayout(&screen.window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    QApplication::processEvents();
    EXPECT_EQ(view->isSideBySide(), width == 1200) << width;
  }
}

TEST(StatisticsView, ThePickedWilayaNamesTheHeadingAndShowsTheCards) {
  // Wide in English, narrow in Arabic.
  // The revenue figure grouped as the language groups amounts.
  const std::tuple<AppLocale, const char*, int, const char16_t*> cases[] = {
      {AppLocale::en, "Selected State: Adrar", 1400, u"45,000\u00A0DZD"},
      {AppLocale::ar, "الولاية المختارة: Adrar", 420, u"45\u202F000\u00A0DZD"},
      {AppLocale::fr, "État sélectionné : Adrar", 1400, u"45\u202F000\u00A0DZD"}};
  for (const auto& [locale, heading, width, revenue] : cases) {
    CommonViewsWindow screen(locale, {width, 900});
    auto* view = new StatisticsView(&screen.window);
    auto* layout = new QVBoxLayout(&screen.window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    QApplication::processEvents();
    EXPECT_NE(view->findChild<QWidget*>(QStringLiteral("statisticsPrompt")), nullptr);
    EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("statisticsOrders")), nullptr);
    view->selectState(statisticsAdrar());
    QApplication::processEvents();
    auto* picked = view->findChild<QLabel*>(QStringLiteral("statisticsSelectedState"));
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(statisticsPlain(picked->text()), QString::fromUtf8(heading));
    for (const char* card : {"statisticsOrders", "statisticsRevenue", "statisticsCustomers", "statisticsInsights"})
      EXPECT_NE(view->findChild<QWidget*>(QString::fromLatin1(card)), nullptr) << card;
    QStringList revenueTexts;
    for (const QLabel* label : view->findChild<QWidget*>(QStringLiteral("statisticsRevenue"))->findChildren<QLabel*>())
      revenueTexts << statisticsPlain(label->text());
    EXPECT_TRUE(revenueTexts.contains(QString::fromUtf16(revenue))) << revenueTexts.join(u'|').toStdString();
    // Any chip, "custom" too, only marks itself.
    pressOnScreen(view->findChild<QPushButton*>(QStringLiteral("statisticsChip_custom")));
    EXPECT_EQ(view->selectedTimeRange(), QStringLiteral("custom"));
    EXPECT_TRUE(view->findChild<QPushButton*>(QStringLiteral("statisticsChip_custom"))->isChecked());
    EXPECT_FALSE(view->findChild<QPushButton*>(QStringLiteral("statisticsChip_today"))->isChecked());
    EXPECT_NE(view->findChild<QWidget*>(QStringLiteral("statisticsOrders")), nullptr);
    // The picture once the page has laid the new cards out.
    test_support::drainEvents();
    test_support::keepScreenshot(screen.window.grab().toImage(),
                                 QStringLiteral("statistics_picked_%1_%2").arg(locale == AppLocale::ar ? "ar" : "en").arg(width));
  }
}

// A chip clips its label to its contents: in Arabic at 420 the row, short of
// room, squeezed the chips to the style sheet's minimum and cut the end of
// "هذا الأسبوع"; the row scrolls instead, and each label's ink fits.
TEST(StatisticsView, ChipLabelsKeepTheirWholeInkInArabic) {
  CommonViewsWindow screen(AppLocale::ar, {420, 900});
  auto* view = new StatisticsView(&screen.window);
  auto* layout = new QVBoxLayout(&screen.window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
  QApplication::processEvents();
  for (const char* key : {"today", "week", "month", "lastMonth", "custom"}) {
    auto* chip = view->findChild<QPushButton*>(QStringLiteral("statisticsChip_") + QString::fromLatin1(key));
    ASSERT_NE(chip, nullptr) << key;
    QStyleOptionButton option;
    option.initFrom(chip);
    option.text = chip->text();
    const QRect contents = chip->style()->subElementRect(QStyle::SE_PushButtonContents, &option, chip);
    const QFontMetrics metrics(chip->font());
    const QRect ink = metrics.tightBoundingRect(chip->text());
    const int advance = metrics.horizontalAdvance(chip->text());
    // The style centres the text in the contents.
    const int slack = (contents.width() - advance) / 2;
    EXPECT_GE(slack, -ink.left()) << key;
    EXPECT_GE(slack, ink.right() + 1 - advance) << key;
  }
}

}  // namespace
}  // namespace ravureda
