/*
 * Shows the stores screen in the fixture's window against a fake server, then clicks, scrolls or
 * switches the language and checks widgets, requests, snack bars and navigation. Records,
 * overrides and the signed-in user are set before `show()`, because showing the screen starts its
 * load. Loads and answers arrive through the event loop, so tests wait with `waitUntil` or drain
 * events before they check. Widgets are found by object name, with the store or invitation id in a
 * card's name. The snack bar queue and the locale settings are single instances, so tests clear or
 * restore them where a later check depends on it.
 */
#include "quelva_ravureda/src/stores/views/reravuza_stores_view.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/stores/bloc/store_membership_bloc.h"
#include "quelva_ravureda/src/stores/views/pending_invites_panel.h"
#include "quelva_ravureda/src/stores/views/stores_section.h"
#include "quelva_ravureda/src/stores/views/widgets/flappy_bird_game.h"
#include "quelva_ravureda/src/stores/views/widgets/stores_utility_bar.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/stores/views/widgets/store_lor_chart.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "tests/quelva_ravureda/stores/stores_views_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/png_bytes.h"
#include "tests/support/screenshots.h"
#include "quelva/core/json_raw.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using test_support::waitUntil;

TEST(BackgroundBlur, FollowsTheGameSpeed) {
  EXPECT_EQ(backgroundBlurForSpeed(29.9), 0);
  EXPECT_EQ(backgroundBlurForSpeed(30), 0);
  // These values fit (speed - 30) / 10: for 45 that is 15 / 10 = 1.5.
  EXPECT_DOUBLE_EQ(backgroundBlurForSpeed(45), 1.5);
  // The same sum would give 17 for 200, so the blur is held at 15.
  EXPECT_EQ(backgroundBlurForSpeed(200), 15);
}

// Adds to the stores fixture what these tests share: putting the screen in the window, asking
// whether the load is done, seeding an invitation and finding the button on show.
class StoresListTest : public stores_test::StoresViewsTest {
 protected:
  // The window owns the screen and its layout, so the returned pointer needs no delete. Call it
  // once per test, since a Qt widget takes one layout and refuses a second.
  ReravuzaStores* show(bool showCreateStore = false) {
    auto* screen = new ReravuzaStores(services(), showCreateStore, &window());
    auto* layout = new QVBoxLayout(&window());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    screen->show();
    return screen;
  }
  // Also fit for waiting after a reload: the source leaves the loaded status as soon as the reload
  // is called.
  bool loaded() { return source().status() == StoresViewSource::Status::loaded; }
  // A pending invitation of Amina to the merchant's second store.
  void inviteAmina(const char* token) {
    // Copies the first seeded invitation and changes who and what it is for; the other members
    // keep the seeded values.
    auto invites = server().collection(QStringLiteral("store_invites"));
    auto invite = invites.front();
    invite["id"] = "inv_sahel_amina";
    invite["storeId"] = "sto_sahel02";
    invite["email"] = "amina@example.dz";
    invite["store"]["id"] = "sto_sahel02";
    invite["store"]["name"] = "Sahel Electro";
    // Null leaves the token member out altogether, while a blank string stays in the record as a
    // token of spaces.
    if (token == nullptr) {
      invite.erase("token");
    } else {
      invite["token"] = token;
    }
    // Goes last, so a test can reach it again with `back()`. The collection is a copy and has to
    // be written back.
    invites.push_back(invite);
    server().setCollection(QStringLiteral("store_invites"), invites);
  }
  QList<fake_platform::Request> posts(const QString& path) { return server().requests("POST", path); }
  // The shown one: a redrawn panel's old buttons stay hidden until their deferred deletion.
  static QPushButton* button(QWidget* in, const char* name) {
    // Visibility is taken relative to `in`, so a button hidden within it is passed over even
    // though it still exists. The result is null when no such button is on show, and callers wait
    // for one.
    for (QPushButton* found : in->findChildren<QPushButton*>(QString::fromLatin1(name)))
      if (found->isVisibleTo(in)) return found;
    return nullptr;
  }
};

TEST_F(StoresListTest, LoadsOnShowAndOpensAStoreFromItsCard) {
  ReravuzaStores* screen = show();
  ASSERT_TRUE(waitUntil([&] { return loaded(); }));
  // Showing the screen loads exactly once.
  EXPECT_EQ(source().loads, 1);
  QWidget* card = screen->findChild<QWidget*>(QStringLiteral("storeCard_sto_sahel02"));
  ASSERT_NE(card, nullptr);
  // The owner, also listed as a member elsewhere, may not leave.
  EXPECT_EQ(screen->findChildren<QToolButton*>(QStringLiteral("storeMore")).size(), 0);
  // Lets pending layout and paint events run before the window is grabbed.
  QApplication::processEvents();
  test_support::keepScreenshot(window().grab().toImage(), QStringLiteral("stores_list_en"));
  QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(60, 20));
  ASSERT_TRUE(waitUntil([&] { return !locations.isEmpty(); }));
  // Comparing the whole list also shows that one click navigates once.
  EXPECT_EQ(locations, QStringList{QStringLiteral("/stores/sto_sahel02")});
}

// Each card's chart asks for its own store's activity once; a click on it
// opens its panel and leaves the card's own navigation alone.
TEST_F(StoresListTest, CardChartsShowTheirStoresActivityInTheirOwnPanel) {
  // Only this store's report fails, so one chart ends loaded and the other failed in the same
  // list.
  server().overrideRoute("GET", QStringLiteral("/v1/stores/sto_sahel02/analytics/lor"),
                         fake_platform::Override::reply(500, quelva::Json::object().raw()));
  ReravuzaStores* screen = show();
  ASSERT_TRUE(waitUntil([&] { return loaded(); }));
  // Looks for the chart inside the card of the given store, so that two charts cannot be mixed up;
  // null if the card or its chart is absent.
  auto chartOf = [&](const char* storeId) {
    QWidget* card = screen->findChild<QWidget*>(QStringLiteral("storeCard_") + QString::fromLatin1(storeId));
    return card ? card->findChild<StoreLorChart*>() : nullptr;
  };
  StoreLorChart* atlas = chartOf("sto_atlas01");
  StoreLorChart* sahel = chartOf("sto_sahel02");
  ASSERT_NE(atlas, nullptr);
  ASSERT_NE(sahel, nullptr);
  EXPECT_EQ(atlas->accessibleName(), QStringLiteral("Open 8-day order activity chart"));
  ASSERT_TRUE(waitUntil([&] {
    return atlas->status() == StoreLorChart::Status::loaded && sahel->status() == StoreLorChart::Status::failed;
  }));
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/stores/sto_atlas01/analytics/lor")).size(), 1);
  // Eight days, today last.
  const auto& rows = atlas->report().rows;
  ASSERT_EQ(rows.size(), 8);
  // Adds the three counts of each of the eight rows, as the total to compare with the panel's sum.
  qint64 windowSum = 0;
  for (const auto& row : rows) windowSum += row[0] + row[1] + row[2];

  QTest::mouseClick(atlas, Qt::LeftButton);
  QWidget* panel = nullptr;
  // The condition also stores the panel it finds. The panel is searched for under the window, not
  // under the card.
  ASSERT_TRUE(waitUntil([&] { return (panel = window().findChild<QWidget*>(QStringLiteral("lorPanel"))) != nullptr; }));
  EXPECT_EQ(panel->findChild<DataLabel*>(QStringLiteral("lorPanelTitle"))->dataText(), QStringLiteral("Atlas Mode"));
  // The panel shows what the card holds and asks for it anew once.
  ASSERT_TRUE(waitUntil([&] {
    return server().requests("GET", QStringLiteral("/v1/stores/sto_atlas01/analytics/lor")).size() == 2 &&
           panel->findChild<QToolButton*>(QStringLiteral("lorPanelReload"))->isEnabled();
  }));
  if (QLabel* sum = panel->findChild<QLabel*>(QStringLiteral("lorPanelWindowSum"))) {
    EXPECT_EQ(sum->text(), QString::number(windowSum));
  }
  // The condition is never true, so this simply keeps the event loop running for 400 ms before the
  // screenshot.
  test_support::waitUntil([] { return false; }, std::chrono::milliseconds(400));
  test_support::keepScreenshot(window().grab().toImage(), QStringLiteral("stores_list_activity_panel_en"));
  // The click on the chart did not also count as a click on the card, which would have opened the
  // store.
  EXPECT_TRUE(locations.isEmpty());

  sahel->openPanel();
  ASSERT_TRUE(waitUntil([&] {
    // Goes through all message labels and not just the first, because the window may hold more
    // than one panel.
    for (QLabel* label : window().findChildren<QLabel*>(QStringLiteral("lorPanelMessage")))
      if (label->text() == QStringLiteral("Could not load the latest data.")) return true;
    return false;
  }));
}

// The router builds a page before it shows it: the flag waits for the showing.
TEST_F(StoresListTest, TheCreateFlagOpensTheDialogOnceWhenTheScreenIsFirstShown) {
  // Built without a parent and not shown yet; draining the events gives a dialog that opens too
  // early the chance to do so.
  auto* screen = new ReravuzaStores(services(), true);
  test_support::drainEvents();
  auto* layout = new QVBoxLayout(&window());
  layout->addWidget(screen);
  screen->show();
  ASSERT_TRUE(waitUntil([&] { return window().findChildren<FormDialog*>().size() == 1; }));
  // A second showing must not open another dialog; the first is still there, so the count stays 1.
  screen->hide();
  screen->show();
  test_support::drainEvents();
  EXPECT_EQ(window().findChildren<FormDialog*>().size(), 1);
}

TEST_F(StoresListTest, AStoreWithAPictureShowsItInsteadOfTheStoreIcon) {
  // One flat colour, so the middle pixel has that colour at whatever size the picture is drawn.
  const QString logo = test_support::runTask(
      storage().uploadBytes(test_support::pngBytes(QColor(0x21, 0x96, 0xF3), {16, 16}), QStringLiteral("logo.png")));
  // The record is a copy: the logo counts only once the record is put back, and that must happen
  // before the screen loads.
  auto sahel = server().record(QStringLiteral("stores"), QStringLiteral("sto_sahel02"));
  sahel["logoUrl"] = logo.toStdString();
  server().putRecord(QStringLiteral("stores"), sahel);
  ReravuzaStores* screen = show();
  ASSERT_TRUE(waitUntil([&] { return loaded(); }));
  QWidget* card = screen->findChild<QWidget*>(QStringLiteral("storeCard_sto_sahel02"));
  ASSERT_NE(card, nullptr);
  QWidget* picture = card->findChild<QWidget*>(QStringLiteral("storePicture"));
  ASSERT_NE(picture, nullptr);
  // The picture arrives after the card is drawn, so its middle pixel is grabbed again until the
  // colour matches.
  EXPECT_TRUE(waitUntil([&] {
    const QImage shown = picture->grab().toImage();
    return shown.pixelColor(shown.width() / 2, shown.height() / 2) == QColor(0x21, 0x96, 0xF3);
  }));
  // A store without a logo gets no picture widget at all.
  QWidget* atlas = screen->findChild<QWidget*>(QStringLiteral("storeCard_sto_atlas01"));
  EXPECT_EQ(atlas->findChild<QWidget*>(QStringLiteral("storePicture")), nullptr);
}

// A long name pushed the card's buttons out of the column.
TEST_F(StoresListTest, ALongStoreNameIsCutSoTheCardsButtonsStayInReach) {
  auto sahel = server().record(QStringLiteral("stores"), QStringLiteral("sto_sahel02"));
  // The 14 characters repeated 12 times make 168, or 167 once the last space is trimmed.
  const QString longName = QStringLiteral("Sahel Electro ").repeated(12).trimmed();
  sahel["name"] = longName.toStdString();
  server().putRecord(QStringLiteral("stores"), sahel);
  // Signs in again to get a window 400 wide, which is too narrow for the name.
  signIn(kSampleMerchantId, AppLocale::en, {400, 700});
  ReravuzaStores* screen = show();
  ASSERT_TRUE(waitUntil([&] { return loaded(); }));
  QWidget* card = screen->findChild<QWidget*>(QStringLiteral("storeCard_sto_sahel02"));
  ASSERT_NE(card, nullptr);
  QApplication::processEvents();
  auto* name = card->findChild<DataLabel*>(QStringLiteral("storeName"));
  ASSERT_NE(name, nullptr);
  // Cut with "…", or "..." where the font has no such glyph, inside its direction isolate.
  const QString shown = name->text().mid(1).chopped(1);
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)) || shown.endsWith(QStringLiteral("..."))) << shown.toStdString();
  EXPECT_LT(shown.size(), longName.size());
  EXPECT_TRUE(name->isElided());
  // Only the drawn text is cut: the label still knows the full name and offers it in its tooltip.
  EXPECT_EQ(name->dataText(), longName);
  EXPECT_TRUE(name->toolTip().contains(longName));
  auto* qr = card->findChild<QToolButton*>(QStringLiteral("storeQr"));
  ASSERT_NE(qr, nullptr);
  // Maps the button into the card's coordinates, so the check holds however deep the button is
  // nested in the card.
  const QRect inCard(qr->mapTo(card, QPoint(0, 0)), qr->size());
  EXPECT_TRUE(card->rect().contains(inCard)) << inCard.x() << "+" << inCard.width() << " in " << card->width();
  // The card must not have grown past the window either, or a button inside it could still be out
  // of sight.
  EXPECT_LE(card->mapTo(&window(), QPoint(card->width(), 0)).x(), window().width());
  test_support::keepScreenshot(window().grab().toImage(), QStringLiteral("stores_list_long_name_en_400"));
}

TEST_F(StoresListTest, AMemberWhoIsNotTheOwnerMayLeaveAndAReloadShowsPlaceholders) {
  // This user is a member of the Atlas store but not its owner, so the card has the menu that the
  // owner's cards lack.
  signIn(QStringLiteral("usr_confirmer01"), AppLocale::ar);
  ReravuzaStores* screen = show();
  ASSERT_TRUE(waitUntil([&] { return loaded(); }));
  EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("storeCard_sto_atlas01"))->findChild<QToolButton*>(
                QStringLiteral("storeMore")),
            nullptr);
  QApplication::processEvents();
  test_support::keepScreenshot(window().grab().toImage(), QStringLiteral("stores_list_ar"));
  source().reload();
  // Checked straight after the call, with no event loop turn between: the placeholders replace the
  // cards at once.
  EXPECT_EQ(screen->findChildren<QWidget*>(QStringLiteral("storePlaceholder")).size(), 6);
  ASSERT_TRUE(waitUntil([&] { return loaded(); }));
}

// "Leave store" asks first; Cancel sends nothing, a failure is told in the
// current language and keeps the store, a confirmed leave takes it off.
TEST_F(StoresListTest, LeavingAStoreAsksFirstAndTakesItOffTheList) {
  signIn(QStringLiteral("usr_confirmer01"), AppLocale::fr);
  ReravuzaStores* screen = show();
  ASSERT_TRUE(waitUntil([&] { return loaded(); }));
  // Leaving is the removal of one's own membership, so the path ends in the signed-in user's id.
  const QString path = QStringLiteral("/v1/stores/sto_atlas01/members/usr_confirmer01");
  // Looks the card and its button up at each use, because the list may have been redrawn since the
  // last one. The menu's first entry is the one that leaves.
  const auto chooseLeave = [&] {
    QWidget* card = screen->findChild<QWidget*>(QStringLiteral("storeCard_sto_atlas01"));
    ASSERT_NE(card, nullptr);
    auto* more = card->findChild<QToolButton*>(QStringLiteral("storeMore"));
    ASSERT_NE(more, nullptr);
    ASSERT_TRUE(more->isEnabled());
    ASSERT_NO_FATAL_FAILURE(common_views_test::chooseInMenuOf(more, common_views_test::entryAt(0)));
  };
  const auto confirmButton = [&](const char* name) { return button(&window(), name); };

  chooseLeave();
  ASSERT_TRUE(waitUntil([&] { return confirmButton("confirmDialogCancel") != nullptr; }));
  QTest::mouseClick(confirmButton("confirmDialogCancel"), Qt::LeftButton);
  // Gives a request sent by mistake the time to reach the server before the check that there is
  // none.
  test_support::drainEvents();
  EXPECT_TRUE(server().requests("DELETE", path).isEmpty());

  // The last argument makes the override answer one request; the second confirmed leave below
  // reaches the normal route without clearing it.
  server().overrideRoute("DELETE", QStringLiteral("/v1/stores/:storeId/members/:userId"),
                         fake_platform::Override::reply(503, QByteArray("<html>busy</html>"), 1));
  chooseLeave();
  ASSERT_TRUE(waitUntil([&] { return confirmButton("confirmDialogConfirm") != nullptr; }));
  QTest::mouseClick(confirmButton("confirmDialogConfirm"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
  const auto& notice = screen->membership()->state().notice;
  ASSERT_TRUE(notice);
  EXPECT_EQ(snackText(), errorText(notice->failure, *buildTranslationsSync(AppLocale::fr)));
  // Shows that the French and English wordings differ, so the check above really tells the
  // language.
  EXPECT_NE(snackText(), errorText(notice->failure, *buildTranslationsSync(AppLocale::en)));
  EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("storeCard_sto_atlas01")), nullptr);

  // Empties the queue, so that the check for no message at the end speaks of the second attempt
  // alone.
  SnackBarQueue::instance().clear();
  ASSERT_TRUE(waitUntil([&] {
    QWidget* card = screen->findChild<QWidget*>(QStringLiteral("storeCard_sto_atlas01"));
    return card && card->isVisible();
  }));
  chooseLeave();
  ASSERT_TRUE(waitUntil([&] { return confirmButton("confirmDialogConfirm") != nullptr; }));
  QTest::mouseClick(confirmButton("confirmDialogConfirm"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] {
    // Two requests: the failed leave and this one. The cancelled one sent nothing.
    return server().requests("DELETE", path).size() == 2 && loaded() &&
           screen->findChild<QWidget*>(QStringLiteral("storeCard_sto_atlas01")) == nullptr;
  }));
  EXPECT_TRUE(snackText().isEmpty());
  test_support::keepScreenshot(window().grab().toImage(), QStringLiteral("stores_list_after_leave_fr"));
}

// The list sets its texts as it builds; a language switch reaches them.
TEST_F(StoresListTest, ItsTextsFollowALanguageSwitch) {
  ReravuzaStores* screen = show();
  ASSERT_TRUE(waitUntil([&] { return loaded(); }));
  // The screen starts in English, so each step is a real change, and the last one puts the shared
  // locale back to English.
  for (const AppLocale locale : {AppLocale::fr, AppLocale::ar, AppLocale::en}) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    test_support::drainEvents();
    // Deletes at once the widgets a rebuild has replaced; while they wait for deletion,
    // `findChild` could still return one with the old texts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Names the language in the message of a check that fails within the loop.
    SCOPED_TRACE(languageCode(locale).toStdString());
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("storesHeading"))->text(), texts.app().stores().views().allStores());
    // Looked up anew in each round, since a language switch may have rebuilt the cards.
    QWidget* card = screen->findChild<QWidget*>(QStringLiteral("storeCard_sto_atlas01"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->findChild<QToolButton*>(QStringLiteral("storeQr"))->toolTip(),
              texts.app().stores().dashboard().showStoreQrCode());
  }
}

// Nothing on the platform notifies the merchant yet: the bell says so in a
// popup, in the current language, rather than doing nothing.
TEST_F(StoresListTest, TheBellOpensAnEmptyNotificationsPopup) {
  auto* layout = new QVBoxLayout(&window());
  // The bell stands alone in the window; the stores screen is not needed for it.
  auto* bell = new StoresNotificationsButton;
  layout->addWidget(bell, 0, Qt::AlignRight | Qt::AlignTop);
  window().show();
  auto* button = bell->findChild<QToolButton*>(QStringLiteral("notificationsButton"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), QStringLiteral("Notifications"));
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(bell->controller()->isOpen());
  // Returns the title on show, or an empty string while none is visible, which is what the wait
  // below relies on.
  const auto title = [&] {
    for (QLabel* label : window().findChildren<QLabel*>(QStringLiteral("notificationsEmptyTitle")))
      if (label->isVisible()) return label->text();
    return QString();
  };
  ASSERT_TRUE(waitUntil([&] { return !title().isEmpty(); }));
  EXPECT_EQ(title(), QStringLiteral("No notifications"));
  test_support::keepScreenshot(window().grab().toImage(), QStringLiteral("stores_notifications_popup_en"));
  // Switches while the popup is open: its title must change without closing and opening it again.
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::fr));
  applyLocaleToApplication(AppLocale::fr);
  test_support::drainEvents();
  EXPECT_EQ(title(), QStringLiteral("Aucune notification"));
  // The word is the same in French and English.
  EXPECT_EQ(button->toolTip(), QStringLiteral("Notifications"));
  // The locale settings outlive the test, so English is put back for those that follow.
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  applyLocaleToApplication(AppLocale::en);
  test_support::drainEvents();
}

TEST_F(StoresListTest, NothingToShowOpensTheCreateDialogOnce) {
  // Stores and invitations are both emptied, so the screen has neither cards nor an invitation to
  // show.
  server().setCollection(QStringLiteral("stores"), fake_platform::Json::array());
  server().setCollection(QStringLiteral("store_invites"), fake_platform::Json::array());
  ReravuzaStores* screen = show();
  ASSERT_TRUE(waitUntil([&] { return window().findChild<FormDialog*>() != nullptr; }));
  EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("storesEmptyState")), nullptr);
  window().findChild<FormDialog*>()->dismiss();
  // The dismissed dialog must be gone first, or the check at the end would find this one.
  ASSERT_TRUE(waitUntil([&] { return window().findChild<FormDialog*>() == nullptr; }));
  // The list is still empty after this load, but the dialog has been offered once and must not
  // come back.
  source().reload();
  ASSERT_TRUE(waitUntil([&] { return loaded(); }));
  test_support::drainEvents();
  EXPECT_EQ(window().findChild<FormDialog*>(), nullptr);
}

TEST_F(StoresListTest, AFailedLoadShowsTheErrorStateAndTheNextGoodOneSaysSo) {
  server().overrideRoute("GET", QStringLiteral("/v1/stores"),
                         fake_platform::Override::reply(500, QByteArray(R"({"message":"down"})")));
  ReravuzaStores* screen = show();
  ASSERT_TRUE(waitUntil([&] { return source().status() == StoresViewSource::Status::loadError; }));
  EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("storesErrorState"))->isVisible());
  // The text is the screen's own; the "down" in the server's answer is not shown.
  EXPECT_EQ(snackText(), QStringLiteral("Error loading stores"));
  server().clearOverrides();
  // Drops the error message, so that the text read after the retry is that of the good load.
  SnackBarQueue::instance().clear();
  QTest::mouseClick(button(screen, "storesRetry"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return loaded(); }));
  // The error state is hidden and not removed, so it can still be found here.
  EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("storesErrorState"))->isVisible());
  EXPECT_EQ(snackText(), QStringLiteral("Successfully loaded 2 stores"));
}

TEST_F(StoresListTest, AcceptingAnInvitationJoinsTheStore) {
  // The spaces around the token are there to show that the client trims it before sending.
  inviteAmina("  inv_amina_token ");
  signIn(QStringLiteral("usr_confirmer01"));
  ReravuzaStores* screen = show();
  ASSERT_TRUE(waitUntil([&] { return loaded() && !source().pendingInvites().isEmpty(); }));
  QWidget* card = screen->findChild<QWidget*>(QStringLiteral("inviteCard_inv_sahel_amina"));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("inviteRole"))->text(), QStringLiteral("Role: editor"));
  // The double keeps the token as stored; the client sends it trimmed.
  auto invites = server().collection(QStringLiteral("store_invites"));
  // `back()` is the invitation `inviteAmina` appended. Storing the bare token lets the server's
  // comparison match the trimmed one.
  invites.back()["token"] = "inv_amina_token";
  server().setCollection(QStringLiteral("store_invites"), invites);
  // The card is busy while the answer is under way.
  QStringList busy;
  // Noted at each state change, because the invitation is no longer busy once the success message
  // is up. One entry means one state change found it busy.
  QObject::connect(screen->membership(), &BlocBase::stateChanged, screen, [&] {
    if (const auto& answering = screen->invites()->busyInvite()) busy.append(*answering);
  });
  QTest::mouseClick(button(card, "inviteAccept"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("You joined the store"); }));
  EXPECT_EQ(busy, QStringList{QStringLiteral("inv_sahel_amina")});
  const auto accepts = posts(QStringLiteral("/v1/stores/sto_sahel02/invites/inv_sahel_amina/accept"));
  ASSERT_EQ(accepts.size(), 1);
  // The exact body shows the token without its spaces and no other member beside it.
  EXPECT_EQ(accepts.front().body, QByteArray(R"({"token":"inv_amina_token"})"));
  // Accepting also reloads the list, which takes the invitation off and brings the store's card.
  ASSERT_TRUE(waitUntil([&] { return loaded() && source().pendingInvites().isEmpty(); }));
  EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("storeCard_sto_sahel02")), nullptr);
  EXPECT_FALSE(screen->invites()->busyInvite().has_value());
}

TEST_F(StoresListTest, InvitationAnswersThatSendNothingOrFail) {
  // A token of spaces alone is empty once trimmed, so there is nothing to accept with.
  inviteAmina("   ");
  signIn(QStringLiteral("usr_confirmer01"));
  ReravuzaStores* screen = show();
  ASSERT_TRUE(waitUntil([&] { return loaded() && !source().pendingInvites().isEmpty(); }));
  QTest::mouseClick(button(screen->invites(), "inviteAccept"), Qt::LeftButton);
  // No wait is needed: the refusal is decided in the client during the click, without a request.
  EXPECT_EQ(snackText(),
            QStringLiteral("This invite cannot be accepted here. Open the link from your invitation email."));
  EXPECT_TRUE(posts(QStringLiteral("/v1/stores/sto_sahel02/invites/inv_sahel_amina/accept")).isEmpty());

  SnackBarQueue::instance().clear();
  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/invites/:inviteId/decline"),
                         fake_platform::Override::reply(500, QByteArray(R"({"message":"down"})")));
  QTest::mouseClick(button(screen->invites(), "inviteDecline"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
  EXPECT_EQ(snackText(), QStringLiteral("Error"));
  // The panel may be drawn again after the failure: wait for its answer row.
  ASSERT_TRUE(waitUntil([&] {
    QPushButton* decline = button(screen->invites(), "inviteDecline");
    return decline && decline->isEnabled();
  }));

  server().clearOverrides();
  QTest::mouseClick(button(screen->invites(), "inviteDecline"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return loaded() && source().pendingInvites().isEmpty(); }));
  // The failed attempt and the repeated one; the failure left the invitation in place to be
  // declined again.
  EXPECT_EQ(posts(QStringLiteral("/v1/stores/sto_sahel02/invites/inv_sahel_amina/decline")).size(), 2);
}

// A pull at the top of the column (wheel notches up) reads the stores, the
// invitations and every card's activity report again; a turn down pulls
// nothing.
TEST_F(StoresListTest, APullAtTheTopReadsTheStoresAndTheCardsActivityAgain) {
  ReravuzaStores* screen = show();
  ASSERT_TRUE(waitUntil([&] { return loaded(); }));
  // The Atlas card's report stands for those of the other cards.
  const auto reports = [&] { return server().requests("GET", QStringLiteral("/v1/stores/sto_atlas01/analytics/lor")).size(); };
  const auto lists = [&] { return server().requests("GET", QStringLiteral("/v1/stores")).size(); };
  // The first report must have been asked for before the pull, so that a count of 2 can only come
  // from reading again.
  ASSERT_TRUE(waitUntil([&] { return reports() == 1; }));
  QWidget* viewport = screen->findChild<QScrollArea*>(QStringLiteral("storesColumn"))->viewport();
  // Qt counts 120 units of angle per wheel notch, positive when turned up, so -1 scrolls down and
  // 1 pulls at the top. The event goes to the viewport, which is where a scroll area takes its
  // wheel events.
  const auto wheel = [&](int notches) {
    QWheelEvent event(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
  };
  const qsizetype listsBefore = lists();
  // Turning down must not read the list again; the drained events would let such a request show.
  for (int i = 0; i < 3; ++i) wheel(-1);
  test_support::drainEvents();
  EXPECT_EQ(lists(), listsBefore);
  // Several notches make up one pull.
  for (int i = 0; i < 6; ++i) wheel(1);
  ASSERT_TRUE(waitUntil([&] { return lists() > listsBefore && loaded(); }));
  // Exactly 2: the six notches read the report again once, not once per notch.
  EXPECT_TRUE(waitUntil([&] { return reports() == 2; })) << reports();
}

}  // namespace
}  // namespace ravureda
