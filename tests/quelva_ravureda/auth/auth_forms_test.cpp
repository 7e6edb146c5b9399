/*
 * Drives the sign-in and sign-up forms as real widgets against a fake server and checks what is
 * sent, what is shown and which state the bloc reaches. The fixture stacks a client, a repository
 * over it, an AuthBloc over that and, through show(), an AuthView on a fresh window. Tests fill
 * the fields, submit, then wait on the bloc's state, the recorded requests or the form's texts,
 * because replies arrive through the event loop. The view's two hooks only write into fixture
 * lists, so navigation and route refreshes can be checked without a router.
 */
#include "quelva/core/http_client.h"
#include "quelva/core/in_memory_quelva_storage.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/auth_view.h"
#include "quelva_ravureda/src/auth/signin_form.h"
#include "quelva_ravureda/src/auth/signup_form.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "tests/quelva_ravureda/i18n/visible_texts.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_auth_form.h"
#include "quelva_ravureda/i18n/strings_app_users.h"
#include "quelva_ravureda/i18n/strings_state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QClipboard>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace ravureda;
using fake_platform::Override;
using test_support::waitUntil;

namespace {

using ravureda::common_views_test::pressActionButton;
using ravureda::common_views_test::pressOnScreen;

// This pair signs in successfully, and the same address is refused as taken at sign-up. The
// password's 20 characters lie within the 32 that sign-up allows.
const QString kFormsEmail = QStringLiteral("merchant@example.dz");
const QString kFormsPassword = QStringLiteral("sample-merchant-2026");

// The dialog of that name still open (closed ones linger until deleted).
template <typename T>
T* openDialog(QWidget* root, const char* name) {
  // The search starts at the top-level window, so a dialog parented elsewhere in it is found even
  // when root is only the form.
  for (T* dialog : root->window()->findChildren<T*>(QString::fromLatin1(name)))
    if (!dialog->isClosed()) return dialog;
  // No open dialog gives null, so callers assert on the result before they use it.
  return nullptr;
}

// Each object is built over the one before it (client, repository, bloc, view), and the members
// are declared in that order, so destruction runs from the view back to the client.
class AuthFormsTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    // The client is a member and exists before SetUp runs, so it starts with an empty URL; the
    // address is asked for only once the base SetUp is done.
    client_.setBaseUrl(apiBaseUrl());
    users_ = std::make_unique<quelva::UserRepository>(client_);
    auth_ = std::make_unique<AuthBloc>(*users_);
  }
  void TearDown() override {
    // The reverse of the build order: the view refers to the bloc and the bloc to the repository,
    // so neither may outlive what it was built over. screen_ is left to the fixture's destruction,
    // when view_ is already empty.
    view_.reset();
    auth_.reset();
    users_.reset();
    FakePlatformTest::TearDown();
  }
  AuthView& show(AuthForm mode, AppLocale locale = AppLocale::en) {
    // The view has both a parent window and this unique_ptr as owners. Destroying the window first
    // would delete the view as its child, and view_ would then delete it a second time.
    view_.reset();
    // The old window puts the look back when it goes, so it goes first.
    screen_.reset();
    // Assignment alone would build the new window first and destroy the old one afterwards, which
    // is why the reset above is a step of its own.
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(locale, QSize(900, 900));
    AuthViewHooks hooks;
    hooks.navigate = [this](const QString& location) { navigations_.append(location); };
    // Keeps the state as it is at the moment of the call. Looking at the bloc after the test's
    // wait would show just the last state and miss a refresh asked for while loading.
    hooks.refreshRoutes = [this] { refreshesSaw_.append(auth_->state()); };
    view_.reset(new AuthView(*auth_, mode, std::move(hooks), &screen_->window));
    view_->resize(screen_->window.size());
    view_->show();
    return *view_;
  }
  // Counts everything recorded for the route since the server started for this test, so a test
  // with several submits compares against a running total.
  int requests(const char* method, const char* path) {
    return int(server().requests(method, QString::fromLatin1(path)).size());
  }

  quelva::HttpClient client_{QUrl()};
  std::unique_ptr<quelva::UserRepository> users_;
  std::unique_ptr<AuthBloc> auth_;
  std::unique_ptr<common_views_test::CommonViewsWindow> screen_;
  std::unique_ptr<AuthView> view_;
  // Locations passed to the navigate hook, in call order. Nothing acts on them, so the view stays
  // in its mode; show() does not empty this list or the one below.
  QStringList navigations_;
  // The sign-in state each refresh of the routes was asked in.
  QList<AuthState> refreshesSaw_;
};

// Tries both sides of each length limit. A refused case must leave a message on a field and send
// nothing; an accepted one must leave both fields without a message and send one request.
TEST_F(AuthFormsTest, SigninRefusesBadInputAndAcceptsWhatSignupAllows) {
  SigninForm& form = *show(AuthForm::signin).signinForm();
  struct Case {
    QString email;
    QString password;
    bool sent;
  };
  // The suffix is 11 characters long, so 256 - 11 = 245 letters make an address of 256 characters
  // and 244 letters make one of 255.
  const QString at = QStringLiteral("@example.dz");
  const QList<Case> cases = {
      {QString(), kFormsPassword, false},
      {QStringLiteral("not-an-address"), kFormsPassword, false},
      {kFormsEmail, QStringLiteral("short77"), false},                      // 7 characters
      {kFormsEmail, QString(33, u'p'), false},                              // longer than sign-up allows
      {QString(256 - at.size(), u'm') + at, kFormsPassword, false},         // 256 characters
      // Sign-up lets an account have these, so sign-in must take them too.
      {QString(255 - at.size(), u'm') + at, QString(32, u'p'), true},  // 255 and 32 characters
  };
  // Running total of expected requests: it stays 0 through the five refused cases and becomes 1
  // with the last.
  int sent = 0;
  for (const Case& c : cases) {
    form.emailField()->edit()->setText(c.email);
    form.passwordField()->edit()->setText(c.password);
    form.submit();
    if (c.sent) ++sent;
    ASSERT_TRUE(waitUntil([&] { return requests("POST", "/v1/users/auth/signin") == sent; }))
        << c.email.toStdString() << " / " << c.password.size();
    // Either field may carry the refusal, so both must be empty for an accepted case, and at least
    // one must be filled for a refused one.
    EXPECT_EQ(form.emailField()->message().isEmpty() && form.passwordField()->message().isEmpty(), c.sent)
        << c.email.toStdString();
    // Lets an accepted request finish before the next case or the teardown. How the server answers
    // it does not matter here.
    ASSERT_TRUE(waitUntil([&] { return !auth_->state().isLoading(); }));
  }
}

TEST_F(AuthFormsTest, SigninShowsTheServersRejectionThenSignsIn) {
  SigninForm& form = *show(AuthForm::signin).signinForm();
  form.emailField()->edit()->setText(kFormsEmail);
  form.passwordField()->edit()->setText(QStringLiteral("wrong-password"));
  // The 200 ms delay holds the bloc in its loading state long enough for the checks on the
  // disabled controls and for a second submit.
  server().overrideRoute("POST", QStringLiteral("/v1/users/auth/signin"), Override::delayed(std::chrono::milliseconds(200), 1));
  form.submit();
  ASSERT_TRUE(waitUntil([&] { return auth_->state().isLoading() && auth_->state().loadingOn(); }));
  // Busy: nothing to type in, nothing to press, and a press sends nothing.
  EXPECT_FALSE(form.emailField()->isEnabled());
  EXPECT_FALSE(form.passwordField()->isEnabled());
  EXPECT_FALSE(form.resetButton()->isEnabled());
  // Called directly, since submit() must refuse by itself while loading and not rely on a disabled
  // button. The count of 1 below proves that it sent nothing.
  form.submit();
  ASSERT_TRUE(waitUntil([&] { return !form.errorText().isEmpty(); }));
  // This wording is the server's own, shown as it came, whereas the 500 in the next test is worded
  // from the app's translations.
  EXPECT_EQ(form.errorText(), "Invalid user credentials");
  EXPECT_EQ(requests("POST", "/v1/users/auth/signin"), 1);
  // The fields keep what was typed.
  EXPECT_EQ(form.emailField()->text(), kFormsEmail);

  // Only the password is typed again; the address sent with the second attempt is the one kept
  // from the first.
  form.passwordField()->edit()->setText(kFormsPassword);
  form.submit();
  ASSERT_TRUE(waitUntil([&] { return auth_->state().isSignedIn(); }));
  EXPECT_TRUE(form.errorText().isEmpty());
  // By now this is the second request, the one with the right password.
  const auto body = server().lastRequest("POST", QStringLiteral("/v1/users/auth/signin"))->json;
  EXPECT_EQ(body["email"], kFormsEmail.toStdString());
  EXPECT_EQ(body["password"], kFormsPassword.toStdString());
}

// A failure of ours on the card is worded again in a new language, and what
// was typed stays.
TEST_F(AuthFormsTest, ASigninFailureOfOursFollowsAChangeOfLanguage) {
  SigninForm& form = *show(AuthForm::signin).signinForm();
  form.emailField()->edit()->setText(kFormsEmail);
  form.passwordField()->edit()->setText(kFormsPassword);
  // The empty JSON object carries no message, so the form has to find its own words for the
  // failure.
  server().overrideRoute("POST", QStringLiteral("/v1/users/auth/signin"), Override::reply(500, QByteArray("{}"), 1));
  form.submit();
  ASSERT_TRUE(waitUntil([&] { return !form.errorText().isEmpty(); }));
  for (const AppLocale locale : {AppLocale::en, AppLocale::fr, AppLocale::ar}) {
    // The order matters: the setting changes first, then the application takes the language over,
    // and the drained events let the widgets update before their texts are read.
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    test_support::drainEvents();
    SCOPED_TRACE(languageCode(locale).toStdString());
    EXPECT_EQ(form.errorText(), LocaleSettings::instance().currentTranslations().app().failures().serverError());
    EXPECT_EQ(form.emailField()->text(), kFormsEmail);
  }
}

// The router places the merchant by the state it is asked in: a refresh in
// a passing state of the sign-in (its loading, which holds no session, comes
// between the session and the session again) sent a merchant just signed in
// back to this form and then to the stores list again.
TEST_F(AuthFormsTest, TheRoutesAreRefreshedOnTheSigninsOutcomesOnly) {
  SigninForm& form = *show(AuthForm::signin).signinForm();
  form.emailField()->edit()->setText(kFormsEmail);
  form.passwordField()->edit()->setText(kFormsPassword);
  // A fatal failure inside a helper returns only from the helper, so this wrapper is needed to
  // stop the test as well.
  ASSERT_NO_FATAL_FAILURE(pressOnScreen(form.signinButton()));
  // Waits for a first refresh as well as the session; with an empty list the loop below would pass
  // without checking anything.
  ASSERT_TRUE(waitUntil([&] { return auth_->state().isSignedIn() && !refreshesSaw_.isEmpty(); }));
  // Gives any further refresh still queued the chance to be recorded before the list is checked.
  test_support::drainEvents();
  for (const AuthState& state : refreshesSaw_) {
    EXPECT_FALSE(state.isLoading());
    EXPECT_TRUE(state.isSignedIn());
  }
}

TEST_F(AuthFormsTest, ResetDialogSharesTheEmailAndSendsOnlyOnSubmit) {
  SigninForm& form = *show(AuthForm::signin).signinForm();
  form.emailField()->edit()->setText(kFormsEmail);
  form.openResetPasswordDialog();
  auto* dialog = openDialog<FormDialog>(&form, "resetPasswordDialog");
  ASSERT_TRUE(dialog);
  auto* field = dialog->findChild<FormTextField*>(QStringLiteral("resetEmailField"));
  EXPECT_EQ(field->text(), kFormsEmail);
  field->edit()->setText(QStringLiteral("other@example.dz"));
  // The dialog writes back into the form as it is typed in, so the address survives a cancel.
  EXPECT_EQ(form.emailField()->text(), "other@example.dz");
  pressOnScreen(dialog->shell().cancelButton());
  QApplication::processEvents();
  EXPECT_EQ(requests("POST", "/v1/users/auth/reset-password"), 0);

  form.openResetPasswordDialog();
  // A closed dialog may be deleted while events run. QPointer turns null then, which the wait
  // below counts as closed.
  QPointer<FormDialog> second = openDialog<FormDialog>(&form, "resetPasswordDialog");
  ASSERT_TRUE(second);
  second->shell().submit();
  ASSERT_TRUE(waitUntil([&] { return !second || second->isClosed(); }));
  ASSERT_TRUE(server().lastRequest("POST", QStringLiteral("/v1/users/auth/reset-password")));
  // Nothing was typed into the second dialog, so the address comes from the form, where the first
  // dialog left it. It travels in the query, not in a JSON body.
  EXPECT_EQ(server().lastRequest("POST", QStringLiteral("/v1/users/auth/reset-password"))->queryValue(QStringLiteral("email")),
            std::optional<QString>(QStringLiteral("other@example.dz")));
}

TEST_F(AuthFormsTest, TokenDialogMasksTheTokenAndClosesAtOnce) {
  SigninForm& form = *show(AuthForm::signin).signinForm();
  form.openTokenDialog();
  QPointer<FormDialog> dialog = openDialog<FormDialog>(&form, "tokenDialog");
  ASSERT_TRUE(dialog);
  auto* field = dialog->findChild<FormTextField*>(QStringLiteral("tokenField"));
  EXPECT_EQ(field->edit()->echoMode(), QLineEdit::Password);
  dialog->shell().submit();  // empty: refused by the field
  QApplication::processEvents();
  EXPECT_FALSE(dialog->isClosed());

  QGuiApplication::clipboard()->setText(sampleMerchantToken());
  // The token reaches the field through the clipboard and the paste action alone, so the submit
  // below also proves that pasting fills the field.
  ASSERT_NO_FATAL_FAILURE(pressActionButton(dialog->findChild<QAction*>(QStringLiteral("pasteToken"))));
  dialog->shell().submit();
  ASSERT_TRUE(waitUntil([&] { return !dialog || dialog->isClosed(); }));
  ASSERT_TRUE(waitUntil([&] { return auth_->state().isSignedIn(); }));
  // The holder's current user is static and has a value once the wait above has seen the session.
  EXPECT_EQ(AuthBloc::currentUser().value()->id, kSampleMerchantId);
}

TEST_F(AuthFormsTest, SignupNeedsTheTermsAndSendsAnEmptyPhoneAsNone) {
  SignupForm& form = *show(AuthForm::signup).signupForm();
  form.nameField()->edit()->setText(QStringLiteral("Nadia"));
  form.emailField()->edit()->setText(QStringLiteral("nadia@example.dz"));
  form.passwordField()->edit()->setText(QString(32, u'n'));
  // The sentence beside the switch turns it too.
  QTest::mouseClick(form.termsText(), Qt::LeftButton);
  // The switch starts on, so a single click on the sentence leaves it off.
  EXPECT_FALSE(form.termsSwitch()->isChecked());
  form.submit();
  EXPECT_FALSE(form.termsWarning()->isHidden());
  form.phoneField()->edit()->setText(QStringLiteral("05512345678"));  // 11 characters
  // With the terms accepted again, the phone number is the one thing left to refuse the submit.
  form.termsSwitch()->setChecked(true);
  form.submit();
  EXPECT_FALSE(form.phoneField()->message().isEmpty());
  QApplication::processEvents();
  // Covers both refused submits, the one without the terms and the one with the long phone number.
  EXPECT_EQ(requests("POST", "/v1/users/auth/signup"), 0);

  form.phoneField()->edit()->clear();
  form.submit();
  ASSERT_TRUE(waitUntil([&] { return auth_->state().isSignedIn(); }));
  const auto body = server().lastRequest("POST", QStringLiteral("/v1/users/auth/signup"))->json;
  // The two optional fields differ when left empty: the phone goes out as null, the referral as an
  // empty string.
  EXPECT_TRUE(body["phone"].is_null());
  EXPECT_EQ(body["referral"], "");
  EXPECT_EQ(body["name"], "Nadia");
}

TEST_F(AuthFormsTest, SignupShowsTheServersFieldMessages) {
  SignupForm& form = *show(AuthForm::signup).signupForm();
  form.nameField()->edit()->setText(QStringLiteral("Amina"));
  form.emailField()->edit()->setText(kFormsEmail);  // already has an account
  form.passwordField()->edit()->setText(kFormsPassword);
  // The terms switch is not touched, since it is on from the start.
  form.submit();
  ASSERT_TRUE(waitUntil([&] { return !form.errorText().isEmpty(); }));
  EXPECT_EQ(form.errorText(), "The email has already been taken");
  // The same message appears twice, on the card and under the field it belongs to, while the name
  // field stays clear.
  EXPECT_EQ(form.emailField()->message(), "The email has already been taken");
  EXPECT_TRUE(form.nameField()->message().isEmpty());
  test_support::keepScreenshot(view_->grab().toImage(), QStringLiteral("auth_signup_errors"));
}

TEST_F(AuthFormsTest, ModeComesFromTheQueryAndTheSwitchClearsTheErrorFirst) {
  EXPECT_EQ(authFormFromQuery(QStringLiteral("signup")), AuthForm::signup);
  // The match is exact and case-sensitive: "SignUp" falls back to sign-in just as an empty or
  // unknown value does.
  for (const char* other : {"", "signin", "SignUp", "other"})
    EXPECT_EQ(authFormFromQuery(QString::fromLatin1(other)), AuthForm::signin) << other;

  AuthView& view = show(AuthForm::signin);
  // Goes straight to the bloc, so the error exists without anything being typed into the form.
  auth_->add(AuthSignin{kFormsEmail, QStringLiteral("wrong-password")});
  ASSERT_TRUE(waitUntil([&] { return auth_->state().kind() == AuthStateKind::validationError; }));
  view.switchMode();
  // Checked without a wait, so switchMode() must call the hook before it returns; the bloc's
  // return to its initial state may take some turns of the event loop.
  EXPECT_EQ(navigations_, QStringList{QStringLiteral("/auth?form=signup")});
  ASSERT_TRUE(waitUntil([&] { return auth_->state().kind() == AuthStateKind::initial; }));
}

TEST_F(AuthFormsTest, SigninScreenInBothDirections) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    AuthView& view = show(AuthForm::signin, locale);
    // E-mail and password read left to right in every language.
    EXPECT_EQ(view.signinForm()->emailField()->edit()->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(view.layoutDirection(), locale == AppLocale::ar ? Qt::RightToLeft : Qt::LeftToRight);
    QApplication::processEvents();
    test_support::keepScreenshot(view.grab().toImage(),
                                 QStringLiteral("auth_signin_") + languageCode(locale));
  }
}

// The sign-in page's moving parts (the badge's turning frame and mark, the
// logo in its tile) repaint themselves on each frame, never the still parts
// beside or beneath them: the tile's rounded face, the badge's text, the
// title and the form.
TEST_F(AuthFormsTest, TheSigninPagesFramesRepaintOnlyWhatMoves) {
  timing::TestClock clock;
  AuthView& view = show(AuthForm::signin);
  // Lets the first full paint of the page pass before the filters are installed, or it would count
  // against the still widgets.
  QApplication::processEvents();
  auto* badge = view.findChild<QWidget*>(QStringLiteral("niceContainer"));
  ASSERT_NE(badge, nullptr);
  // Counts the paint events of the widgets it watches.
  struct Paints final : QObject {
    std::map<QObject*, int> count;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++count[watched];
      // Returning false passes the event on, so the watched widgets still paint.
      return false;
    }
  } paints;
  const std::vector<std::pair<const char*, QWidget*>> still{
      {"the logo's tile", view.findChild<QWidget*>(QStringLiteral("authLogoTile"))},
      {"the badge's text", badge->findChild<QLabel*>()},
      {"the title", view.findChild<QWidget*>(QStringLiteral("authTitle"))},
      {"the form", view.signinForm()},
  };
  std::vector<QWidget*> moving;
  // Hidden logos get no paint events and would fail the check on moving widgets, so they are left
  // out.
  for (auto* logo : view.findChildren<QuelvaAnimatedLogo*>())
    if (logo->isVisible()) moving.push_back(logo);
  ASSERT_EQ(moving.size(), 2u);
  moving.push_back(badge);
  for (const auto& [name, widget] : still) {
    ASSERT_NE(widget, nullptr) << name;
    widget->installEventFilter(&paints);
  }
  for (QWidget* widget : moving) widget->installEventFilter(&paints);
  for (int frame = 0; frame < 6; ++frame) {
    // Six steps of 50 ms make 300 ms of animation, with events processed after each so that its
    // repaints are delivered before the next.
    clock.advance(std::chrono::milliseconds(50));
    QApplication::processEvents();
  }
  for (QWidget* widget : moving) EXPECT_GT(paints.count[widget], 0) << widget->objectName().toStdString();
  // Qt also paints a child that overlaps the repainted part of its parent, so the badge's text
  // stays at 0 only while the badge updates areas clear of it. A widget never painted reads as 0,
  // because the lookup inserts that value.
  for (const auto& [name, widget] : still) EXPECT_EQ(paints.count[widget], 0) << name;
}

// Both forms follow a change of language at once: every visible text, the
// fields' captions and the messages of a refused submit, and the direction.
TEST_F(AuthFormsTest, BothFormsFollowAChangeOfLanguage) {
  const visible_texts::LanguageTables tables;
  for (const AuthForm mode : {AuthForm::signin, AuthForm::signup}) {
    // Starting in Arabic makes each step of the loop below a real change: Arabic to English, to
    // French and back to Arabic.
    AuthView& view = show(mode, AppLocale::ar);
    FormTextField* email = mode == AuthForm::signin ? view.signinForm()->emailField() : view.signupForm()->emailField();
    email->edit()->setText(QStringLiteral("not-an-address"));
    if (mode == AuthForm::signin)
      view.signinForm()->submit();
    else
      view.signupForm()->submit();
    // No wait is needed: the form refuses the address itself, within submit().
    ASSERT_FALSE(email->message().isEmpty());
    for (const AppLocale locale : {AppLocale::en, AppLocale::fr, AppLocale::ar}) {
      test_support::runTask(LocaleSettings::instance().setLocale(locale));
      applyLocaleToApplication(locale);
      test_support::drainEvents();
      const Translations& texts = LocaleSettings::instance().currentTranslations();
      SCOPED_TRACE(languageCode(locale).toStdString() + (mode == AuthForm::signin ? " sign-in" : " sign-up"));
      // Joining the offending texts and comparing with an empty string makes a failure print them.
      EXPECT_EQ(visible_texts::foreignTexts(tables, locale).join(QStringLiteral(" | ")).toStdString(), "");
      EXPECT_EQ(email->label(), texts.app().users().fields().email().label());
      EXPECT_EQ(email->message(), texts.app().authForm().validation().invalidEmail());
      EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("authTitle"))->text(),
                mode == AuthForm::signin ? texts.app().auth().signIn() : texts.app().auth().signUp());
      EXPECT_EQ(view.layoutDirection(), locale == AppLocale::ar ? Qt::RightToLeft : Qt::LeftToRight);
      // What was typed stays.
      EXPECT_EQ(email->text(), QStringLiteral("not-an-address"));
    }
  }
}

}  // namespace
