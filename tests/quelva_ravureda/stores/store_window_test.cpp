#include "tests/quelva_ravureda/stores/store_window_fixture.h"

#include "quelva_ravureda/src/widgets/first_start/languge_menu_button.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/stores/views/merchant_stores_dashboard_view.h"
#include "quelva_ravureda/src/stores/views/widgets/app_bar_actions.h"
#include "quelva_ravureda/src/stores/views/widgets/profile_icon_button.h"
#include "quelva_ravureda/src/stores/views/widgets/remote_picture.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva/files/storage_service.h"
#include "quelva/transfers/transfer.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/media/controllers/media_picker_controller.h"
#include "tests/support/png_bytes.h"
#include "quelva_ravureda/src/stores/views/widgets/navigation_sidebar.h"
#include "quelva_ravureda/src/stores/views/widgets/wallet.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QAction>
#include <QApplication>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QFrame>
#include <QToolButton>

#include <gtest/gtest.h>

namespace ravureda::store_window_test {
namespace {

using common_views_test::pressOnScreen;

// "GET /v1/stores/x?y" of every request but the event stream's.
QStringList requestLines(const QList<fake_platform::Request>& requests) {
  QStringList lines;
  for (const fake_platform::Request& request : requests) {
    if (request.path.startsWith(QStringLiteral("/__transmit/events"))) continue;
    QString line = QString::fromLatin1(request.method) + u' ' + request.path;
    if (!request.rawQuery.isEmpty()) line += u'?' + QString::fromUtf8(request.rawQuery);
    // Subscriptions differ by their channel only.
    if (!request.body.isEmpty()) line += u' ' + QString::fromUtf8(request.body);
    lines.append(line);
  }
  return lines;
}

QStringList repeated(const QStringList& lines) {
  QMap<QString, int> counts;
  for (const QString& line : lines) ++counts[line];
  QStringList out;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > 1) out.append(QStringLiteral("%1 x%2").arg(it.key()).arg(it.value()));
  return out;
}

// Opening a store, then its orders: the overview page was built again under
// the orders page and every store's activity report asked for again.
TEST_F(StoreWindowTest, OpeningAStoreAndItsOrdersAsksForEachThingOnce) {
  open({1400, 900});
  go(QStringLiteral("/stores"));
  server().clearRequests();
  go(QStringLiteral("/stores/sto_atlas01"));
  go(QStringLiteral("/stores/sto_atlas01/orders"));
  const QStringList lines = requestLines(server().requests());
  EXPECT_TRUE(repeated(lines).isEmpty()) << repeated(lines).join(u'\n').toStdString() << "\nall:\n"
                                         << lines.join(u'\n').toStdString();
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/stores/sto_atlas01/summary")).size(), 1);
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/stores/sto_atlas01/chart")).size(), 1);
}

// Below 500 px the stores list shows its top bar and the store its bottom bar
// and switcher. A merchant gets there by narrowing a wide window, in any
// language, whatever the status bar at its foot holds: nothing may hold the
// window wider.
TEST_F(StoreWindowTest, AWindowNarrowedTo400ShowsTheNarrowLayoutsInEveryLanguage) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en, AppLocale::fr}) {
    SCOPED_TRACE(languageCode(locale).toStdString());
    AppRoot& root = open({1000, 800}, locale);
    const auto narrowTo400 = [&] {
      root.resize(400, 800);
      test_support::drainEvents();
      EXPECT_EQ(root.width(), 400);
      EXPECT_LE(root.minimumSizeHint().width(), 400);
    };
    go(QStringLiteral("/stores"));
    narrowTo400();
    const auto* topBar = root.findChild<QWidget*>(QStringLiteral("storesTopBar"));
    ASSERT_NE(topBar, nullptr);
    EXPECT_TRUE(topBar->isVisible());

    root.resize(1000, 800);
    go(QStringLiteral("/stores/sto_atlas01"));
    narrowTo400();
    const auto* shell = root.findChild<MerchantStoresDashboardView*>();
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(shell->bottomBar(), nullptr);
    EXPECT_TRUE(shell->bottomBar()->isVisible());
    const auto* switcher = root.findChild<QWidget*>(QStringLiteral("storeSwitcher"));
    ASSERT_NE(switcher, nullptr);
    EXPECT_TRUE(switcher->isVisible());
    // Nothing of the narrow shell reaches past the window's edge.
    for (const QWidget* part : {static_cast<const QWidget*>(shell->bottomBar()), switcher})
      EXPECT_LE(part->mapTo(&root, QPoint(part->width(), 0)).x(), 400) << part->objectName().toStdString();
    if (HasFailure()) {
      for (const QWidget* w : root.findChildren<QWidget*>()) {
        if (w->isVisible() && w->minimumSizeHint().width() > 400)
          ADD_FAILURE() << "held wide by " << w->metaObject()->className() << " " << w->objectName().toStdString()
                        << ": " << w->minimumSizeHint().width();
      }
      return;
    }
  }
}

// A merchant with no store has no store shell: the stores list itself lets
// them change the language and the theme, open the profile menu and sign out
// (after the question), on a narrow window through its top bar and on a wide
// one through the utility column. The e-mail banner has its place there.
TEST_F(StoreWindowTest, WithoutAStoreTheStoresListStillSwitchesLanguageAndThemeAndSignsOut) {
  server().setCollection(fake_platform::FakePlatform::kStores, fake_platform::Json::array());
  for (const auto& [size, holder] : {std::pair{QSize(400, 800), "storesTopBar"}, std::pair{QSize(1000, 800), "rightUtilityBar"}}) {
    SCOPED_TRACE(holder);
    AppRoot& root = open(size, AppLocale::en);
    go(QStringLiteral("/stores"));
    ASSERT_TRUE(window->stores.state().stores.isEmpty());
    auto* controls = root.findChild<QWidget*>(QString::fromLatin1(holder));
    ASSERT_NE(controls, nullptr);
    ASSERT_TRUE(controls->isVisible());
    EXPECT_NE(root.findChild<QWidget*>(QStringLiteral("emailVerificationBanner")), nullptr);

    auto* language = controls->findChild<LangugeMenuButton*>();
    ASSERT_NE(language, nullptr);
    ASSERT_NO_FATAL_FAILURE(common_views_test::chooseInMenuOf(language, common_views_test::entryWithData(QStringLiteral("fr"))));
    EXPECT_TRUE(test_support::waitUntil([&] { return window->settings->state().localeCode() == u"fr"; }));

    test_support::drainEvents();
    // The language switch may build the screen again.
    controls = root.findChild<QWidget*>(QString::fromLatin1(holder));
    ASSERT_NE(controls, nullptr);
    auto* theme = controls->findChild<QToolButton*>(QStringLiteral("storesThemeToggle"));
    ASSERT_NE(theme, nullptr);
    // Without a store the list offers the creation form at once, over the
    // window: the merchant closes it before reaching the controls beneath.
    auto* create = common_views_test::waitForOpenOverlay<FormDialog>(root);
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->objectName(), u"createStoreDialog");
    const QPointer<FormDialog> closing(create);
    QTest::keyClick(create, Qt::Key_Escape);
    ASSERT_TRUE(test_support::waitUntil([&] { return !closing || closing->isClosed(); }));
    const ThemeMode before = window->settings->state().themeMode();
    pressOnScreen(theme);
    EXPECT_TRUE(test_support::waitUntil([&] { return window->settings->state().themeMode() != before; }));

    test_support::drainEvents();
    controls = root.findChild<QWidget*>(QString::fromLatin1(holder));
    ASSERT_NE(controls, nullptr);
    auto* profile = controls->findChild<ProfileIconButton*>();
    ASSERT_NE(profile, nullptr);
    pressOnScreen(profile->findChild<QToolButton*>(QStringLiteral("profileAvatar")));
    ASSERT_TRUE(test_support::waitUntil([&] { return profile->menu()->isOpen(); }));
    QToolButton* signOut = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] {
      for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == u"signOutEntry" && widget->isVisible()) signOut = qobject_cast<QToolButton*>(widget);
      return signOut != nullptr;
    }));
    pressOnScreen(signOut);
    QPushButton* yes = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] { return (yes = root.findChild<QPushButton*>(QStringLiteral("confirmYes"))); }));
    // Asked, not yet signed out.
    EXPECT_TRUE(window->signIn.state().isSignedIn());
  }
}

// The store's top bar carries the shell's wallet badge with the merchant's
// balance; a tap opens the wallet sheet, which lists the transfers.
TEST_F(StoreWindowTest, TheStoresTopBarCarriesTheWalletBadgeThatOpensTheSheet) {
  AppRoot& root = open({1400, 900}, AppLocale::en);
  go(QStringLiteral("/stores/sto_atlas01"));
  WalletBadge* badge = nullptr;
  ASSERT_TRUE(test_support::waitUntil([&] {
    for (AppBarActions* bar : root.findChildren<AppBarActions*>())
      if (bar->isVisible()) badge = qobject_cast<WalletBadge*>(bar->walletBadge());
    return badge && badge->isVisible();
  }));
  EXPECT_EQ(badge->balanceText(), QStringLiteral("12450"));
  QTest::mouseClick(badge, Qt::LeftButton);
  WalletSheet* sheet = nullptr;
  ASSERT_TRUE(test_support::waitUntil([&] {
    for (PanelRoute* route : root.findChildren<PanelRoute*>())
      if (!route->isClosed()) sheet = route->findChild<WalletSheet*>();
    return sheet && sheet->transfers().rowCount() > 0;
  }));
}

// The narrow header's switcher shows the store's own picture where it has
// one, the store icon otherwise.
TEST_F(StoreWindowTest, TheSwitcherShowsTheStoresPicture) {
  const QString logo = test_support::runTask(quelva::qv().storage().uploadBytes(
      test_support::pngBytes(QColor(0x21, 0x96, 0xF3), {16, 16}), QStringLiteral("logo.png")));
  auto atlas = server().record(QStringLiteral("stores"), QStringLiteral("sto_atlas01"));
  atlas["logoUrl"] = logo.toStdString();
  server().putRecord(QStringLiteral("stores"), atlas);
  // The narrow shell's bottom bar plays the animated logo for ever: the
  // store is opened wide and the window narrowed.
  AppRoot& root = open({1000, 800}, AppLocale::en);
  go(QStringLiteral("/stores/sto_atlas01"));
  root.resize(400, 800);
  EXPECT_TRUE(test_support::waitUntil([&] {
    for (QWidget* switcher : root.findChildren<QWidget*>(QStringLiteral("storeSwitcher"))) {
      auto* picture = switcher->isVisible() ? switcher->findChild<RemotePicture*>() : nullptr;
      if (!picture || !picture->hasPicture()) continue;
      const QImage shown = picture->grab().toImage();
      if (shown.pixelColor(shown.width() / 2, shown.height() / 2) == QColor(0x21, 0x96, 0xF3)) return true;
    }
    return false;
  }));
}


// The product editor's add cell opens the media library's picker at the
// library's root for several pictures of a product's kinds; Save adds the
// chosen picture to the product's media.
TEST_F(StoreWindowTest, TheProductEditorsAddCellOpensTheMediaPicker) {
  open({1400, 900});
  go(QStringLiteral("/stores/sto_atlas01/products/prd_001"));
  auto* add = window->root->findChild<QToolButton*>(QStringLiteral("media-add"));
  ASSERT_NE(add, nullptr);
  QTest::mouseClick(add, Qt::LeftButton);
  MediaPickerController* picker = nullptr;
  ASSERT_TRUE(test_support::waitUntil([&] { return (picker = window->root->findChild<MediaPickerController*>()) != nullptr; }));
  EXPECT_EQ(picker->folder(), QString());
  EXPECT_TRUE(picker->options().allowMultiSelect);
  EXPECT_EQ(picker->options().allowedFileTypes, (QStringList{"jpg", "jpeg", "png", "webp"}));
  quelva::FileObject chosen;
  chosen.name = QStringLiteral("shoe.png");
  chosen.path = QStringLiteral("products/shoe.png");
  picker->handleFilesSelected({chosen});
  QApplication::processEvents();
  auto* save = window->root->findChild<QPushButton*>(QStringLiteral("mediaPickerSave"));
  ASSERT_NE(save, nullptr);
  QTest::mouseClick(save, Qt::LeftButton);
  ASSERT_TRUE(test_support::waitUntil([&] {
    const QList<QFrame*> tiles = window->root->findChildren<QFrame*>();
    return std::any_of(tiles.begin(), tiles.end(), [&](const QFrame* tile) {
      return tile->objectName().startsWith(u"media-") && tile->objectName().endsWith(chosen.url());
    });
  }));
}

}  // namespace
}  // namespace ravureda::store_window_test
