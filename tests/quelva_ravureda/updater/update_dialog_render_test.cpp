// The update dialog and a popup drawn offscreen in Arabic (right to left)
// and English, saved as pictures when QUELVA_SCREENSHOT_DIR names a folder.

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/remote_config/popup_dialog.h"
#include "quelva_ravureda/src/updater/desktop_update_coordinator.h"
#include "quelva_ravureda/src/updater/merchant_desktop_update_dialog.h"
#include "quelva_ravureda/src/updater/self_update_facility.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/screenshots.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

// A build is waiting and its download stays at 45.6 %.
class HalfwayFacility final : public SelfUpdateFacility {
 public:
  // Sets the flag and finishes without suspending, so the dialog learns of a waiting build with no
  // manifest being read.
  QCoro::Task<void> checkManifest() override {
    setUpdateNeeded(true);
    co_return;
  }
  // Reports one progress value and returns. Nothing moves it afterwards, so the dialog can be
  // measured and drawn while it still shows the download.
  QCoro::Task<void> download() override {
    setDownloadProgress(0.456);
    co_return;
  }
  void applyAndRestart() override {}
};

// The window is a member, so it is built before the constructor body chooses the language; its
// direction is therefore set by hand. The labels are made after that, and show() comes last so
// that positions and the grabbed picture are real.
struct Screen {
  QWidget window;
  explicit Screen(AppLocale locale) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    window.setLayoutDirection(layoutDirection(locale));
    window.resize(900, 640);
    auto* layout = new QVBoxLayout(&window);
    for (int i = 0; i < 6; ++i) layout->addWidget(new QLabel(QStringLiteral("Orders — row %1").arg(i + 1)));
    window.show();
  }
};

class ShellDialogRenderTest : public ::testing::TestWithParam<AppLocale> {
 protected:
  // The theme is in place before a case builds its first widget. The colour is read as ARGB, so
  // the leading FF makes the green opaque.
  void SetUp() override { themes_.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18))); }
  // First: the language, direction and look each case sets are put back
  // once the theme is gone.
  test_support::KeptGlobalStates kept_;
  ThemeController themes_{UiScale::instance()};
};

// The dialog is driven through its real open() and runUpdate(), with only its services replaced.
// runUpdate() gets a HalfwayFacility from makeFacility, and that leaves the dialog in its
// downloading state for the checks.
TEST_P(ShellDialogRenderTest, UpdateDialogDownloadingLaysOutInTheLocalesDirection) {
  Screen screen(GetParam());
  DesktopUpdateServices services;
  // Whoever calls this owns the facility it gets; the address is ignored.
  services.makeFacility = [](const QUrl&) -> std::unique_ptr<SelfUpdateFacility> {
    return std::make_unique<HalfwayFacility>();
  };
  // Claims success without opening a browser.
  services.openExternal = [](const QUrl&) { return true; };
  quelva::UpdateConfig rule;
  rule.whatsnew = QStringLiteral("**1.2.5**\n\n- Faster order lists\n- A clearer point of sale");
  auto* dialog = new MerchantDesktopUpdateDialog(&screen.window, rule, false, {}, services);
  dialog->open();
  dialog->runUpdate();
  ASSERT_TRUE(test_support::waitUntil([&] { return dialog->isDownloading(); }));
  // Runs the layout and paint events still waiting, so that the picture and the positions read
  // below agree.
  QApplication::processEvents();
  const QImage shot = screen.window.grab().toImage();
  test_support::keepScreenshot(shot, GetParam() == AppLocale::ar ? QStringLiteral("update_dialog_ar") : QStringLiteral("update_dialog_en"));

  const auto* percent = dialog->findChild<QLabel*>(QStringLiteral("updatePercent"));
  // 0.456 is 45.6 %, which is rounded to 46; cutting the decimals off would give 45. Arabic keeps
  // the digits and takes its own percent sign.
  EXPECT_EQ(percent->text(), GetParam() == AppLocale::ar ? u"46٪" : u"46%");
  const auto* later = dialog->findChild<QPushButton*>(QStringLiteral("updateLater"));
  const auto* main = dialog->findChild<QPushButton*>(QStringLiteral("updateMain"));
  // Both pointers are used below, so a button that is not found ends the case here.
  ASSERT_TRUE(later && main);
  EXPECT_FALSE(main->isEnabled());
  // "Later" comes first in reading order: on the right in Arabic.
  const bool laterOnRight = later->mapTo(&screen.window, QPoint()).x() > main->mapTo(&screen.window, QPoint()).x();
  // Both positions are mapped into the window first, because x() alone is relative to a widget's
  // own parent. One comparison covers both languages: true is expected for Arabic, false for
  // English.
  EXPECT_EQ(laterOnRight, GetParam() == AppLocale::ar);
  // The card sits in the middle of the window, above the dimmed screen.
  const QWidget* card = dialog->findChild<QWidget*>(QStringLiteral("updateDialogCard"));
  const QRect cardRect(card->mapTo(&screen.window, QPoint()), card->size());
  EXPECT_LE(cardRect.width(), UiScale::instance().px(400));
  // The window is 900 wide, so its middle is 450. QRect::center() rounds down: a card 400 wide at
  // x 250 has its centre at 449, which the tolerance of 2 allows.
  EXPECT_NEAR(cardRect.center().x(), screen.window.width() / 2, 2);
  // The point 5, 5 is in the corner, away from the card. Lightness runs from 0 to 255.
  EXPECT_LT(QColor(shot.pixel(5, 5)).lightness(), 140);
  // Goes while the services and the window it was given are still alive; those locals end after
  // this line.
  delete dialog;
}

TEST_P(ShellDialogRenderTest, PopupShowsItsPictureAndCloseInTheLocalesWords) {
  Screen screen(GetParam());
  PopupDialogActions actions;
  // Paints the picture in memory whatever address it is given, so the popup's address is not
  // fetched.
  actions.loadImage = [](QUrl) -> QCoro::Task<QImage> {
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(QColor(0xFF18AC18));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(48);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Ramadan 2026"));
    co_return image;
  };
  auto* dialog = new PopupDialog(&screen.window,
                                 {QStringLiteral("https://cdn.dz/r.webp"), {QStringLiteral("/")},
                                  quelva::PopupStrategy::always, {}},
                                 {}, actions, {});
  dialog->open();
  // The loader is a coroutine, so the picture is waited for and not expected right after open().
  ASSERT_TRUE(test_support::waitUntil([&] { return dialog->hasImage(); }));
  QApplication::processEvents();
  const QImage shot = screen.window.grab().toImage();
  test_support::keepScreenshot(shot, GetParam() == AppLocale::ar ? QStringLiteral("popup_ar") : QStringLiteral("popup_en"));

  EXPECT_EQ(dialog->closeButton()->text(), GetParam() == AppLocale::ar ? u"إغلاق" : u"Close");
  // The picture fills the middle; "Close" sits below it, centred.
  EXPECT_EQ(QColor(shot.pixel(screen.window.width() / 2, screen.window.height() / 3)).green() > 120, true);
  // In window coordinates, like the card of the update dialog: the window is 640 high, so the top
  // edge must be below 320.
  const QRect close(dialog->closeButton()->mapTo(&screen.window, QPoint()), dialog->closeButton()->size());
  EXPECT_GT(close.top(), screen.window.height() / 2);
  EXPECT_NEAR(close.center().x(), screen.window.width() / 2, 2);
  delete dialog;
}

// The lambda supplies the last part of each test's name. GoogleTest wants these unique, so a third
// locale needs a name of its own: as written it would also be called "English".
INSTANTIATE_TEST_SUITE_P(Locales, ShellDialogRenderTest, ::testing::Values(AppLocale::ar, AppLocale::en),
                         [](const auto& info) { return info.param == AppLocale::ar ? "Arabic" : "English"; });

}  // namespace
}  // namespace ravureda
