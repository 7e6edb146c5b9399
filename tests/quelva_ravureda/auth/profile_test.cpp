/*
 * Tests the profile screen, its edit dialogs and the bloc behind them with a merchant signed in to
 * a fake platform. Most tests change the server's records, call me() so that the session takes up
 * the changed user, and then read the widgets by object name. Saves go from a dialog through a
 * callback into the view and on to the server, where the requests are counted and their bodies
 * compared. Replies and redraws arrive through the event loop, so results are waited for or the
 * events drained before anything is read.
 */
#include "quelva_ravureda/src/auth/profile_view.h"

#include "quelva/core/http_client.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/profile_bloc.h"
#include "quelva_ravureda/src/auth/profile_edit_dialogs.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_profile_screen.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "tests/quelva_ravureda/i18n/visible_texts.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/png_bytes.h"
#include "tests/support/screenshots.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace ravureda;
using fake_platform::Override;
using test_support::runTask;
using test_support::waitUntil;

namespace {

// The window is declared first and so outlives the view placed in it. The view is not made in
// SetUp: a test calls show() once its server data is ready, or works on the bloc without a view.
class ProfileTest : public test_support::FakePlatformTest {
 protected:
  // The sign-in comes before the blocs are built, so they start on a repository that already holds
  // a user.
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_.setBaseUrl(apiBaseUrl());
    users_ = std::make_unique<quelva::UserRepository>(client_);
    runTask(users_->signin(QStringLiteral("merchant@example.dz"), QStringLiteral("sample-merchant-2026")));
    auth_ = std::make_unique<AuthBloc>(*users_);
    holder_ = std::make_unique<ProfileBloc>(*users_);
  }
  // Taken down in the reverse order of use: the view refers to both blocs, and both blocs refer to
  // the repository.
  void TearDown() override {
    profile_.reset();
    holder_.reset();
    auth_.reset();
    users_.reset();
    FakePlatformTest::TearDown();
  }
  ProfileView& show() {
    ProfileHooks hooks;
    // Reports the wallet as active; the last test reads the balance from the wallet's card.
    hooks.walletActive = [] { return true; };
    // Owned by the unique_ptr although it has a Qt parent; TearDown destroys it while the window
    // still exists.
    profile_ = std::make_unique<ProfileView>(*auth_, *holder_, std::move(hooks), &screen_.window);
    profile_->resize(screen_.window.size());
    profile_->show();
    return *profile_;
  }
  // Counts the profile updates that reached the server, so a refusal made in the dialog shows as
  // an unchanged count.
  int puts() { return int(server().requests("PUT", QStringLiteral("/v1/users/auth")).size()); }

  common_views_test::CommonViewsWindow screen_{AppLocale::ar, {700, 1500}};
  quelva::HttpClient client_{QUrl()};
  std::unique_ptr<quelva::UserRepository> users_;
  std::unique_ptr<AuthBloc> auth_;
  std::unique_ptr<ProfileBloc> holder_;
  std::unique_ptr<ProfileView> profile_;
};

TEST_F(ProfileTest, NameEditSendsOnlyTheNameAndTheProfileFollows) {
  ProfileView& view = show();
  // Created with a bare new because the window, as its Qt parent, deletes it. The callback sends
  // the save through the view.
  auto* dialog = new ProfileFieldDialog(&screen_.window, ProfileField::name, QStringLiteral("Yacine Benali"),
                                        [&view](QString name) { return view.updateName(std::move(name)); });
  dialog->edit()->clear();
  // An empty name is refused in the dialog: the field gets its message and no request leaves.
  dialog->save();
  EXPECT_EQ(dialog->fieldLine(), "الرجاء ادخال الاسم");
  EXPECT_EQ(puts(), 0);

  dialog->edit()->setText(QStringLiteral("Yacine B."));
  dialog->save();
  dialog->save();  // ignored while the first runs
  ASSERT_TRUE(waitUntil([&] { return dialog->status() == FutureStatus::success; }));
  // A single request for two calls to save() shows that the second was dropped and not queued.
  EXPECT_EQ(puts(), 1);
  // The whole body is compared, so sending the other profile fields along would fail.
  EXPECT_EQ(server().lastRequest("PUT", QStringLiteral("/v1/users/auth"))->json,
            (fake_platform::Json{{"name", "Yacine B."}}));
  EXPECT_EQ(dialog->cardText(), "تم تعديل الاسم بنجاح");
  // The profile is a separate widget from the dialog and may follow after the dialog's success, so
  // it has its own wait.
  ASSERT_TRUE(waitUntil([&] { return view.findChild<DataLabel*>(QStringLiteral("profileName"))->dataText() == "Yacine B."; }));
  test_support::keepScreenshot(screen_.window.grab().toImage(), QStringLiteral("profile_edit_name"));
}

TEST_F(ProfileTest, PasswordDialogRefusesTheSamePasswordAndShowsTheServersFields) {
  show();
  auto* dialog = new ChangePasswordDialog(&screen_.window, [this](QString oldPassword, QString newPassword) {
    return profile_->updatePassword(std::move(oldPassword), std::move(newPassword));
  });
  dialog->oldEdit()->setText(QStringLiteral("same-password"));
  dialog->newEdit()->setText(QStringLiteral("same-password"));
  dialog->save();
  // Equal passwords are caught before anything is sent, which the unchanged count below confirms.
  EXPECT_EQ(dialog->newLine(), "كلمة المرور الجديدة يجب ان تكون مختلفة عن كلمة المرور القديمة");
  EXPECT_EQ(puts(), 0);

  // The reply holds one error for each of the two fields, to show how they are shared out between
  // the lines.
  server().overrideRoute("PUT", QStringLiteral("/v1/users/auth"),
                         Override::validation(fake_platform::Json::array(
                             {fake_platform::Json{{"message", "Old is wrong"}, {"rule", "x"}, {"field", "oldPassword"}},
                              fake_platform::Json{{"message", "New is weak"}, {"rule", "y"}, {"field", "newPassword"}}})));
  // The passwords must differ now, or the dialog would stop the save again and the server's reply
  // would not be reached.
  dialog->newEdit()->setText(QStringLiteral("another-password"));
  dialog->save();
  ASSERT_TRUE(waitUntil([&] { return dialog->status() == FutureStatus::error; }));
  // Each error is matched to its line by the reply's "field" value, and the card joins both
  // messages in the order received.
  EXPECT_EQ(dialog->oldLine(), "Old is wrong");
  EXPECT_EQ(dialog->newLine(), "New is weak");
  EXPECT_EQ(dialog->cardText(), "Old is wrong\nNew is weak");
  // The typed passwords stay.
  EXPECT_EQ(dialog->newEdit()->text(), "another-password");
  // A failed save must not uncover the password that was typed.
  EXPECT_EQ(dialog->newEdit()->echoMode(), QLineEdit::Password);
}

TEST_F(ProfileTest, AFailedSaveIsWordedAgainInEachLanguage) {
  ProfileView& view = show();
  // The body has no message, so the dialog uses its general sentence, which exists in each
  // language and can be worded again.
  server().overrideRoute("PUT", QStringLiteral("/v1/users/auth"), Override::reply(500, QByteArray("{}")));
  auto* dialog = new ProfileFieldDialog(&screen_.window, ProfileField::name, QStringLiteral("Yacine Benali"),
                                        [&view](QString name) { return view.updateName(std::move(name)); });
  dialog->edit()->setText(QStringLiteral("Yacine B."));
  dialog->save();
  ASSERT_TRUE(waitUntil([&] { return dialog->status() == FutureStatus::error; }));
  // Begins with the language already in use and returns to it at the end, so the change back to
  // Arabic is covered too.
  for (const AppLocale locale : {AppLocale::ar, AppLocale::fr, AppLocale::en, AppLocale::ar}) {
    SCOPED_TRACE(languageCode(locale).toStdString());
    // The order counts: the tables change first, then the application's locale, and draining the
    // events lets the open dialog react before its texts are read.
    runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    test_support::drainEvents();
    // Looked up again in each round, since the expected sentence depends on the language just set.
    const QString general = LocaleSettings::instance().currentTranslations().app().profileScreen().somethingWrong();
    EXPECT_EQ(dialog->cardText(), general);
    EXPECT_EQ(dialog->fieldLine(), general);
  }
  // What was typed stays.
  EXPECT_EQ(dialog->edit()->text(), "Yacine B.");
}

TEST_F(ProfileTest, PasskeyDatesAreTheDateAsWritten) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // No time zone is applied: 23:30Z would already be 6 March one hour further east, yet the 5th is
  // shown, and the +02:00 offset changes nothing either. Month and day lose their leading zeros,
  // and text that is no date gives the word for unknown.
  for (const Case c : {Case{"2024-03-05T23:30:00Z", "2024/3/5"}, Case{"2024-03-05T23:30:00.000+02:00", "2024/3/5"},
                       Case{"2024-12-31T10:00:00", "2024/12/31"}, Case{"yesterday", "غير معروف"}})
    EXPECT_EQ(formatPasskeyDate(QString::fromLatin1(c.text)), QString::fromUtf8(c.shown)) << c.text;
  // A passkey without a date is worded like one whose date cannot be read.
  EXPECT_EQ(formatPasskeyDate(std::nullopt), "غير معروف");
}

TEST_F(ProfileTest, ShowsLinkedAccountsAndNumbersUnnamedPasskeys) {
  fake_platform::Json user = server().record(QStringLiteral("users"), kSampleMerchantId);
  user["social"] = fake_platform::Json{{"google", fake_platform::Json::object()}};
  server().putRecord(QStringLiteral("users"), user);
  // Puts these three in place of the sample passkeys, which is why the count below can be exact.
  server().setCollection(QStringLiteral("passkeys"),
                         fake_platform::Json::array({fake_platform::Json{{"id", "pk1"}, {"userId", "usr_merchant01"}, {"deviceName", "Device"}},
                                                     fake_platform::Json{{"id", "pk2"}, {"userId", "usr_merchant01"}},
                                                     fake_platform::Json{{"id", "pk3"}, {"userId", "usr_merchant01"}}}));
  // Reads the changed user into the session before the view is built, so the linked account is
  // there from the start.
  runTask(users_->me());
  ProfileView& view = show();
  // A linked provider's tooltip gives its state, while one that is not linked offers to link it.
  EXPECT_EQ(view.findChild<QToolButton*>(QStringLiteral("social_google"))->toolTip(), "google: مرتبط");
  EXPECT_EQ(view.findChild<QToolButton*>(QStringLiteral("social_github"))->toolTip(), "ربط github");
  // Each provider shows its own mark, not the first letter of its name.
  QList<QImage> marks;
  for (const char* name : {"google", "github", "apple"}) {
    const auto* button = view.findChild<QToolButton*>(QStringLiteral("social_") + QLatin1String(name));
    EXPECT_TRUE(button->text().isEmpty()) << name;
    const QImage mark = button->icon().pixmap(button->iconSize()).toImage();
    EXPECT_FALSE(mark.isNull()) << name;
    // Each new mark is compared with those before it, 0 + 1 + 2 = 3 comparisons, which covers each
    // pair of the three providers.
    for (const QImage& other : marks) EXPECT_NE(mark, other) << name;
    marks.append(mark);
  }
  // The list comes by its own request after the view is shown, so the titles appear later.
  ASSERT_TRUE(waitUntil([&] { return view.findChildren<DataLabel*>(QStringLiteral("passkeyTitle")).size() == 3; }));
  const auto titles = view.findChildren<DataLabel*>(QStringLiteral("passkeyTitle"));
  EXPECT_EQ(titles[0]->dataText(), "Device");
  // The number is the place in the whole list, with named passkeys counted: the third row is 3,
  // although it is only the second one without a name.
  EXPECT_EQ(titles[2]->dataText(), "Passkey 3");
  EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("verifiedBadge")));
  // Lets pending layout and paint events run, so the picture shows the finished screen.
  QApplication::processEvents();
  test_support::keepScreenshot(view.grab().toImage(), QStringLiteral("profile_view"));
}

// The avatar shows the user's photo once it has loaded, the placeholder
// without one, and the photo of the user as the session now holds it.
TEST_F(ProfileTest, TheAvatarShowsTheUsersPhoto) {
  // Serves a plain red square for "red.png" and a blue one for other names, so the colour tells
  // which photo was loaded. The route is public, so the picture can be fetched without a session.
  server().addRoute("GET", QStringLiteral("/avatars/:name"), [](const fake_platform::Request& request) {
    fake_platform::Reply reply;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
    reply.body = test_support::pngBytes(request.pathParams.value(QStringLiteral("name")) == u"red.png"
                                            ? QColor(Qt::red) : QColor(Qt::blue), {40, 40});
    return reply;
  }, fake_platform::Access::Public);
  ProfileView& view = show();
  auto* avatar = view.findChild<QLabel*>(QStringLiteral("profileAvatar"));
  ASSERT_TRUE(avatar);
  // Gives a photo load the chance to finish before the placeholder is checked; otherwise the check
  // could pass merely by being early.
  test_support::drainEvents();
  EXPECT_FALSE(avatar->property("showsPhoto").toBool());

  // Looks the label up anew and reads the pixel at its centre; one is enough because the served
  // pictures have a single colour.
  const auto photoColour = [&] {
    const QImage shown = view.findChild<QLabel*>(QStringLiteral("profileAvatar"))->pixmap().toImage();
    return shown.pixelColor(shown.width() / 2, shown.height() / 2);
  };
  // The second round replaces a photo already on show, which is a different case from filling the
  // placeholder.
  for (const char* name : {"red.png", "blue.png"}) {
    fake_platform::Json user = server().record(QStringLiteral("users"), QStringLiteral("usr_merchant01"));
    user["photoUrl"] = (server().hostUrl() + QStringLiteral("/avatars/") + QString::fromLatin1(name)).toStdString();
    server().putRecord(QStringLiteral("users"), user);
    runTask(users_->me());
    // In the second round showsPhoto is still true from the red picture, so the holder's photo
    // address must also end in this round's name.
    ASSERT_TRUE(waitUntil([&] {
      auto* shown = view.findChild<QLabel*>(QStringLiteral("profileAvatar"));
      return shown && shown->property("showsPhoto").toBool() && holder_->state().photoUrl.endsWith(QLatin1String(name));
    })) << name;
    // Making one side a std::string compares the characters; two bare char pointers would compare
    // addresses.
    EXPECT_EQ(photoColour(), QColor(name == std::string("red.png") ? Qt::red : Qt::blue)) << name;
  }
}

// The holder deletes, tells once, and lists again; a failure is told with
// the server's reason and the list stays.
TEST_F(ProfileTest, PasskeyDeletionGoesThroughTheHolderAndListsAgain) {
  // The passkeys have known ids and a known count, so a deletion can be followed through the
  // length of the list.
  server().setCollection(QStringLiteral("passkeys"),
                         fake_platform::Json::array({fake_platform::Json{{"id", "pk1"}, {"userId", "usr_merchant01"}},
                                                     fake_platform::Json{{"id", "pk2"}, {"userId", "usr_merchant01"}}}));
  ProfileBloc& holder = *holder_;
  holder.add(ProfileLoadPasskeys{});
  // The size alone could be right while work is still going on, so the holder must be idle as
  // well.
  ASSERT_TRUE(waitUntil([&] { return !holder.isBusy() && holder.state().passkeys.keys.size() == 2; }));

  holder.add(ProfileDeletePasskey{QStringLiteral("pk1")});
  ASSERT_TRUE(waitUntil([&] { return !holder.isBusy() && holder.state().passkeys.keys.size() == 1; }));
  ASSERT_TRUE(holder.state().notice);
  EXPECT_EQ(holder.state().notice->kind, ProfileNotice::Kind::passkeyDeleted);
  // One request for the first load and one after the deletion; a list only edited in memory would
  // leave this at 1.
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/passkeys")).size(), 2);

  server().overrideRoute("DELETE", QStringLiteral("/v1/passkeys/:id"),
                         Override::reply(500, fake_platform::Json{{"message", "store down"}}, 1));
  // The notice of the first deletion is still in the state, so a new one is recognised by its
  // changed serial and not by being present.
  const quint64 before = holder.state().notice->serial;
  holder.add(ProfileDeletePasskey{QStringLiteral("pk2")});
  ASSERT_TRUE(waitUntil([&] { return !holder.isBusy() && holder.state().notice->serial != before; }));
  EXPECT_EQ(holder.state().notice->kind, ProfileNotice::Kind::passkeyDeleteFailed);
  // The failure carries a detail, which a view can show beside its own wording.
  EXPECT_FALSE(holder.state().notice->detail.isEmpty());
  // Still the one passkey left by the first deletion: the refused one was not removed ahead of the
  // server's answer.
  EXPECT_EQ(holder.state().passkeys.keys.size(), 1);
}

// The user's name and the passkeys' device names are text from data: shown
// as written, isolated in direction; the balance is in the one money form.
// A change of language redraws the whole screen in the new language and
// asks the platform for nothing again.
TEST_F(ProfileTest, ShowsDataAsTextTheBalanceAsMoneyAndFollowsTheLanguage) {
  // Holds markup and U+202E, the right-to-left override, which would turn the letters after it
  // around and could affect the text beside it if the name were not isolated.
  const QString name = QStringLiteral("<b>Yacine</b> \u202EilaneB");
  // A QLabel left to detect the format could take this for rich text and try to load the picture.
  const QString device = QStringLiteral("<img src='/usr/share/x.png'>Pixel");
  fake_platform::Json user = server().record(QStringLiteral("users"), kSampleMerchantId);
  user["name"] = name.toStdString();
  server().putRecord(QStringLiteral("users"), user);
  server().setCollection(QStringLiteral("passkeys"),
                         fake_platform::Json::array({fake_platform::Json{
                             {"id", "pk1"}, {"userId", "usr_merchant01"}, {"deviceName", device.toStdString()}}}));
  runTask(users_->me());
  ProfileView& view = show();
  // Waits until the first list has arrived, so the number of loads taken next already includes it.
  ASSERT_TRUE(waitUntil([&] { return view.findChild<DataLabel*>(QStringLiteral("passkeyTitle")) != nullptr; }));
  const qsizetype passkeyLoads = server().requests("GET", QStringLiteral("/v1/passkeys")).size();
  const visible_texts::LanguageTables tables;
  // The screen opens in Arabic, so each of the three rounds is a real change, and the screenshot
  // at the end is in Arabic.
  for (const AppLocale locale : {AppLocale::en, AppLocale::fr, AppLocale::ar}) {
    runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    test_support::drainEvents();
    SCOPED_TRACE(languageCode(locale).toStdString());
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    // Lists visible texts that belong to another language; joining them makes a failure print the
    // texts themselves and not just a count.
    EXPECT_EQ(visible_texts::foreignTexts(tables, locale).join(QStringLiteral(" | ")).toStdString(), "");
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("profileTitle"))->text(), texts.app().auth().user().profile().myProfile());
    EXPECT_EQ(view.findChild<QToolButton*>(QStringLiteral("profileBack"))->toolTip(), texts.app().general().back());

    // The widgets are found again in each round, because a redraw may replace them and leave an
    // older pointer dangling.
    auto* shownName = view.findChild<DataLabel*>(QStringLiteral("profileName"));
    ASSERT_NE(shownName, nullptr);
    EXPECT_EQ(shownName->textFormat(), Qt::PlainText);
    EXPECT_EQ(shownName->dataText(), name);
    // A name too long for its label is cut, so the full isolated text can be missing there;
    // dataText() above has already checked the whole value.
    EXPECT_TRUE(shownName->text().contains(isolatedText(name)) || shownName->isElided());
    auto* shownDevice = view.findChild<DataLabel*>(QStringLiteral("passkeyTitle"));
    ASSERT_NE(shownDevice, nullptr);
    EXPECT_EQ(shownDevice->textFormat(), Qt::PlainText);
    // Compared with the stored text, tags included, so nothing may be stripped or escaped on the
    // way to the screen.
    EXPECT_EQ(shownDevice->dataText(), device);
    // A Latin device name sits at the start edge, as its caption does.
    EXPECT_TRUE(shownDevice->alignment() & (locale == AppLocale::ar ? Qt::AlignRight : Qt::AlignLeft));

    // Gathers the texts of the labels in the card, so the check depends neither on which label
    // holds the balance nor on what stands around it.
    QStringList walletTexts;
    for (const QLabel* label : view.findChild<QWidget*>(QStringLiteral("walletCard"))->findChildren<QLabel*>())
      walletTexts.append(label->text());
    // The expected text comes from the shared money formatter in the current language, so it
    // follows each change; 12450 is the sample merchant's balance.
    const QString balance = isolatedText(moneyText(MoneyForm::profileBalance, 12450, QStringLiteral("DZD")));
    EXPECT_TRUE(walletTexts.join(u'|').contains(balance)) << walletTexts.join(u'|').toStdString();
  }
  // The same count after three changes of language shows that the redraw used the data already
  // loaded.
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/passkeys")).size(), passkeyLoads);
  test_support::keepScreenshot(view.grab().toImage(), QStringLiteral("profile_hostile_names_ar"));
}

}  // namespace
