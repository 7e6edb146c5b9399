/*
 * Builds template cards in a test window and judges them by pixels grabbed from their own
 * painting, by their loading state and by the requests a fake server has logged. The fixture
 * serves one red picture, and each test makes its cards through one helper that sizes and shows
 * them, then reads a sample pixel or clicks. Loading is asynchronous, so a test waits for it to
 * end before it looks at the picture. Two tests stand outside the fixture: one looks for the dark
 * pixels of the name in a window per language, the other checks which provider a widget finds
 * above it.
 */
#include "quelva_ravureda/src/widgets/landing_page_template_card.h"

#include "quelva_ravureda/src/widgets/notification_provider.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/png_bytes.h"
#include "tests/support/screenshots.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>

namespace ravureda {
namespace {

using test_support::waitUntil;

class TemplateCardTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    // Only red.png gets a picture; any other name under /previews/ is answered with not found,
    // which is how a test gets a download that fails.
    server().addRoute("GET", QStringLiteral("/previews/:name"), [](const fake_platform::Request& request) {
      if (request.pathParams.value(QStringLiteral("name")) != u"red.png") return fake_platform::Reply::notFound();
      fake_platform::Reply reply;
      reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
      // 90 by 160 has the card's own 9:16 shape, so red can fill a 180 by 320 card without bars or
      // cropping.
      reply.body = test_support::pngBytes(Qt::red, {90, 160});
      return reply;
    }, fake_platform::Access::Public);
  }
  // The window is the parent and owns the card. Cards of one test all lie at the same spot, the
  // later over the earlier, so checks must address a card itself and not the window.
  LandingPageTemplateCard* card(LandingPageTemplateCard::Options options) {
    auto* made = new LandingPageTemplateCard(std::move(options), &screen.window);
    made->setGeometry(10, 10, 180, made->heightForWidth(180));
    made->show();
    return made;
  }
  QString preview(const char* name) const { return hostUrl() + QStringLiteral("/previews/") + QString::fromLatin1(name); }
  [[nodiscard]] qsizetype previewRequests() { return server().requests("GET", QStringLiteral("/previews/red.png")).size(); }
  // Samples a third of the way down, clear of the name strip: in a card 320 high that is row 106,
  // while the strip's rows start at 272. Sizes come from the image, so a scaled screen shifts
  // nothing.
  static QColor middle(QWidget* widget) {
    const QImage shot = widget->grab().toImage();
    return shot.pixelColor(shot.width() / 2, shot.height() / 3);
  }

  common_views_test::CommonViewsWindow screen{AppLocale::en, {420, 420}};
};

TEST_F(TemplateCardTest, ShowsThePictureOrThePlaceholderAndStartsNoDownloadWithoutAnAddress) {
  LandingPageTemplateCard* none = card({.name = QStringLiteral("Caftan brodé")});
  EXPECT_EQ(none->heightForWidth(180), 320);  // 9:16
  EXPECT_FALSE(none->isLoadingPreview());
  const QColor surface = currentTheme().colorScheme.surfaceContainerHighest;
  EXPECT_EQ(middle(none), surface);

  LandingPageTemplateCard* shown = card({.name = QStringLiteral("Robe"), .previewImageUrl = preview("red.png")});
  // The loading flag falls after a failure as well as after a success; whether a picture came is
  // told by preview() alone.
  ASSERT_TRUE(waitUntil([&] { return !shown->isLoadingPreview(); }));
  EXPECT_FALSE(shown->preview().isNull());
  EXPECT_EQ(middle(shown), QColor(Qt::red));
  // Sizing, showing and grabbing the card must not fetch the picture again.
  EXPECT_EQ(previewRequests(), 1);

  // A picture that does not load leaves the placeholder.
  LandingPageTemplateCard* broken = card({.name = QStringLiteral("Robe"), .previewImageUrl = preview("gone.png")});
  ASSERT_TRUE(waitUntil([&] { return !broken->isLoadingPreview(); }));
  EXPECT_TRUE(broken->preview().isNull());
  EXPECT_EQ(middle(broken), surface);
  test_support::keepScreenshot(screen.window.grab().toImage(), QStringLiteral("landing_page_template_cards"));
}

TEST_F(TemplateCardTest, SelectionTintsTheCardAndAPressInsideTaps) {
  int taps = 0;
  // Same name and no picture on both cards, so the selection is what can make their colours
  // differ.
  LandingPageTemplateCard* plain = card({.name = QStringLiteral("A"), .onTap = [&] { ++taps; }});
  LandingPageTemplateCard* chosen = card({.name = QStringLiteral("A"), .selected = true});
  const QColor before = middle(plain);
  const QColor tinted = middle(chosen);
  EXPECT_NE(tinted, before);
  // The tint leans to the primary colour.
  const QColor primary = currentTheme().colorScheme.primary;
  EXPECT_LT(std::abs(tinted.green() - primary.green()), std::abs(before.green() - primary.green()));
  QTest::mouseClick(plain, Qt::LeftButton, {}, plain->rect().center());
  EXPECT_EQ(taps, 1);
  QTest::mousePress(plain, Qt::LeftButton, {}, plain->rect().center());
  // Released at x = 200, past the right edge of a card 180 wide: a press that ends outside is no
  // tap, and the count stays at 1.
  QTest::mouseRelease(plain, Qt::LeftButton, {}, QPoint(plain->width() + 20, 5));
  EXPECT_EQ(taps, 1);
}

// The name strip starts at the window's reading side whatever the script of
// the name: an Arabic name stood at the left of an Arabic window.
TEST(TemplateCardNameTest, TheNameStartsAtTheReadingSide) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    common_views_test::CommonViewsWindow screen(locale, {420, 420});
    for (const QString& name : {QStringLiteral("قفطان"), QStringLiteral("Studio")}) {
      auto* made = new LandingPageTemplateCard({.name = name}, &screen.window);
      made->setGeometry(10, 10, 180, made->heightForWidth(180));
      made->show();
      ASSERT_TRUE(waitUntil([&] { return made->isVisible(); }));
      const QImage shot = made->grab().toImage();
      // The name's ink: much darker than the strip, in the card's last 48 px.
      int first = shot.width();
      // Start values that any dark pixel replaces; if none is found, last stays -1 and the test
      // stops before it compares positions.
      int last = -1;
      for (int y = shot.height() - 48; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
          if (qGray(shot.pixel(x, y)) < 110) {
            first = std::min(first, x);
            last = std::max(last, x);
          }
      SCOPED_TRACE(languageCode(locale).toStdString() + " " + name.toStdString());
      ASSERT_GE(last, 0);
      if (locale == AppLocale::ar) {
        // Only the end at the reading side is checked, as the other end moves with the length of
        // the name. With a width of 180 the ink must reach beyond x = 160 here, or begin before x
        // = 20 in English.
        EXPECT_GT(last, shot.width() - 20) << "ink " << first << ".." << last;
      } else {
        EXPECT_LT(first, 20) << "ink " << first << ".." << last;
      }
      delete made;
    }
  }
}

TEST(NotificationProviderTest, TheViewsBelowFindTheNearestProviderAndItStartsEmpty) {
  QWidget outside;
  auto* inner = new QLabel(QStringLiteral("stores"));
  auto* holder = new QWidget;
  auto* layout = new QVBoxLayout(holder);
  layout->addWidget(inner);
  NotificationProvider provider(holder);
  EXPECT_EQ(provider.child(), holder);
  EXPECT_EQ(NotificationProvider::of(inner), &provider);
  // The search counts the widget it starts from, so a provider finds itself.
  EXPECT_EQ(NotificationProvider::of(&provider), &provider);
  EXPECT_EQ(NotificationProvider::of(&outside), nullptr);
  EXPECT_TRUE(provider.isEmpty());
  EXPECT_EQ(provider.count(), 0);
}

}  // namespace
}  // namespace ravureda
