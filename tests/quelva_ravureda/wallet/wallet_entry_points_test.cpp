// The wallet's balance badge and card: their balance texts, the muted badge,
// the card's user line, room taken only with the feature on, and the
// session's changes reaching both.

#include "quelva_ravureda/src/stores/views/widgets/wallet.h"

#include "quelva/users/user.h"
#include "quelva_ravureda/src/partner/widgets/qr_scanner_widget.h"
#include "quelva_ravureda/src/widgets/qr_code_dialog.h"
#include "tests/quelva_ravureda/app/test_native_plugins.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

// Declared before the window: the entry points read it until they go with the
// window, whose theme and language are undone while they still stand.
struct WalletEntryFixture {
  bool active = true;
  std::optional<quelva::User> user;
  std::function<void()> changed;

  WalletSource source() {
    WalletSource s;
    s.walletActive = [this] { return active; };
    s.user = [this]() -> const quelva::User* { return user ? &*user : nullptr; };
    s.watch = [this](QObject*, std::function<void()> onChange) { changed = std::move(onChange); };
    return s;
  }
  void setBalance(double balance) {
    if (!user) user = quelva::User{};
    user->id = QStringLiteral("usr_merchant01");
    user->email = QStringLiteral("merchant@example.dz");
    user->wallet.balance = balance;
    if (changed) changed();
  }
};

TEST(WalletEntryPoints, BadgeFollowsTheSessionAndTakesNoRoomWhenOff) {
  WalletEntryFixture fixture;
  common_views_test::CommonViewsWindow window(AppLocale::ar);
  int taps = 0;
  auto* badge = new WalletBadge([&](QWidget*) { ++taps; }, fixture.source(), &window.window);
  badge->show();
  // Nobody signed in: the balance 0, muted.
  EXPECT_TRUE(badge->isVisibleTo(&window.window));
  EXPECT_EQ(badge->balanceText(), "0");
  EXPECT_TRUE(badge->isMuted());
  fixture.setBalance(2500000);
  EXPECT_EQ(badge->balanceText(), "2.5M");
  EXPECT_FALSE(badge->isMuted());
  fixture.setBalance(-5);
  EXPECT_TRUE(badge->isMuted());
  QTest::mouseClick(badge, Qt::LeftButton);
  EXPECT_EQ(taps, 1);
  // A pill: its corners are outside the rounded outline (a style sheet's
  // radius over half the height drew a square there).
  QWidget* pill = badge->findChild<QWidget*>(QStringLiteral("walletBadgePill"));
  ASSERT_NE(pill, nullptr);
  ASSERT_GT(pill->height(), 0);
  const QImage drawn = pill->grab().toImage();
  EXPECT_NE(drawn.pixelColor(0, 0), drawn.pixelColor(drawn.width() / 2, 0));
  EXPECT_NE(drawn.pixelColor(drawn.width() - 1, drawn.height() - 1), drawn.pixelColor(drawn.width() / 2, drawn.height() - 1));
  fixture.active = false;
  fixture.changed();
  EXPECT_FALSE(badge->isVisibleTo(&window.window));
}

TEST(WalletEntryPoints, CardShowsTheUserAndItsActions) {
  WalletEntryFixture fixture;
  common_views_test::CommonViewsWindow window(AppLocale::ar);
  int taps = 0;
  QString received;
  WalletCardActions actions;
  actions.receive = [&](QWidget*, const QString& id) { received = id; };
  auto* card = new WalletCard([&] { ++taps; }, actions, fixture.source(), &window.window);
  EXPECT_FALSE(card->isVisibleTo(&window.window)) << "nobody signed in";
  fixture.setBalance(1500.4);
  ASSERT_TRUE(card->isVisibleTo(&window.window));
  EXPECT_EQ(card->balanceText(), "1500");
  EXPECT_EQ(card->nameText(), "بدون اسم");
  common_views_test::pressOnScreen(card->receiveButton());
  EXPECT_EQ(received, "usr_merchant01");
  QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_EQ(taps, 1);
  fixture.active = false;
  fixture.changed();
  EXPECT_FALSE(card->isVisibleTo(&window.window));
}

// In an Arabic card the figure and a Latin name start at the right, under the
// caption and beside the avatar; in an English one at the left.
TEST(WalletEntryPoints, CardTextsStartAtTheReadingSide) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    WalletEntryFixture fixture;
    common_views_test::CommonViewsWindow window(locale, {420, 860});
    auto* card = new WalletCard({}, {}, fixture.source(), &window.window);
    fixture.setBalance(1500);
    fixture.user->name = QStringLiteral("Amina Haddad");
    fixture.changed();
    card->setGeometry(0, 0, 400, card->sizeHint().height());
    card->show();
    QApplication::processEvents();
    for (const char* name : {"walletCardBalance", "walletCardName"}) {
      auto* label = card->findChild<QLabel*>(QString::fromLatin1(name));
      ASSERT_NE(label, nullptr) << name;
      ASSERT_GT(label->width(), 150) << name;
      // Set at the reading side whatever the direction of its own text:
      // a label otherwise takes the side of its first letter or digit.
      const bool rtl = locale == AppLocale::ar;
      EXPECT_TRUE(label->alignment().testFlag(Qt::AlignAbsolute)) << name;
      EXPECT_TRUE(label->alignment().testFlag(rtl ? Qt::AlignRight : Qt::AlignLeft)) << name;
      EXPECT_FALSE(label->alignment().testFlag(rtl ? Qt::AlignLeft : Qt::AlignRight)) << name;
    }
  }
}

TEST(WalletEntryPoints, CardsCodeAndScanTakeTheHostsPlugins) {
  app_testing::RecordingClipboard hostClipboard;
  int camerasOpened = 0;
  QRFrameSourceFactory camera = [&camerasOpened]() -> std::unique_ptr<QRFrameSource> {
    ++camerasOpened;
    return nullptr;
  };
  auto scannerPlugin = std::make_unique<app_testing::TestFacilityPlugin<QRFrameSourceFactory>>(camera, false);
  const auto& scanner = *scannerPlugin;
  PluginRegistry plugins;
  plugins.registerPlugin(QStringLiteral("ClipboardPlugin"),
                         std::make_unique<app_testing::TestFacilityPlugin<ClipboardService>>(hostClipboard));
  plugins.registerPlugin(QStringLiteral("ScannerPlugin"), std::move(scannerPlugin));
  app_testing::ScopedNativeFacilities installed(&plugins);

  WalletEntryFixture fixture;
  common_views_test::CommonViewsWindow window(AppLocale::en, {420, 860});
  auto* card = new WalletCard({}, {}, fixture.source(), &window.window);
  fixture.setBalance(1500);
  ASSERT_TRUE(card->isVisibleTo(&window.window));

  // The receive code's copy lands on the host's clipboard.
  common_views_test::pressOnScreen(card->receiveButton());
  auto* code = common_views_test::waitForOpenOverlay<QRCodeDialog>(window.window);
  ASSERT_NE(code, nullptr);
  common_views_test::pressOnScreen(code->copyButton());
  EXPECT_EQ(hostClipboard.copied, QStringList{R"({"version":1,"type":"uid","data":"usr_merchant01"})"});
  code->dismiss();

  // The scanner plugin is unavailable: the sheet opens with the picture
  // button alone, and no camera is asked for.
  common_views_test::pressOnScreen(card->scanButton());
  ASSERT_TRUE(test_support::waitUntil([&] { return window.window.findChild<QRScannerWidget*>() != nullptr; }));
  auto* sheet = window.window.findChild<QRScannerWidget*>();
  EXPECT_FALSE(sheet->hasCamera());
  EXPECT_TRUE(sheet->pictureButton()->isVisibleTo(sheet));
  EXPECT_FALSE(sheet->torchButton()->isVisibleTo(sheet));
  EXPECT_EQ(camerasOpened, 0);
  EXPECT_EQ(scanner.handedOut, 0);
  common_views_test::pressOnScreen(sheet->closeButton());
  ASSERT_TRUE(test_support::waitUntil([&] { return window.window.findChild<QRScannerWidget*>() == nullptr; }));
}

}  // namespace
}  // namespace ravureda
