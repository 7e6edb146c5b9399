/*
 * Builds the profile page and turns its clicks into dialogs, calls to the host's hooks and events
 * for the profile holder. A new sign-in state rebuilds the content below the title bar and asks
 * again for the photo and the passkeys, while a new profile state redraws just those two and shows
 * a notice it has not shown yet. Edits run the other way: a dialog gets one of the update
 * coroutines as its submit operation, and that awaits the profile holder's request. The first
 * build must follow the setup of the column it fills, and the callbacks of questions and awaited
 * dialogs check that the view still exists.
 */
#include "quelva_ravureda/src/auth/profile_view.h"

#include "quelva/core/date_time.h"
#include "quelva/core/json.h"
#include "quelva/users/user.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_profile_screen.h"
#include "quelva_ravureda/i18n/strings_app_users.h"
#include "quelva_ravureda/i18n/strings_app_wallet.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/profile_bloc.h"
#include "quelva_ravureda/src/auth/profile_edit_dialogs.h"
#include "quelva_ravureda/src/auth/social_sign_in.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/round_picture.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// Looked up again on each call rather than kept, so a handler that runs long after the page was
// built still words its dialog or snack bar in the language of that moment.
const auto& profileScreenTexts() { return LocaleSettings::instance().currentTranslations().app().profileScreen(); }
const Translations& allTexts() { return LocaleSettings::instance().currentTranslations(); }

// Plain text is set explicitly because a label otherwise guesses the format: a failure message or
// an id containing something like "<b>" would be read as markup instead of being shown as written.
QLabel* wrapped(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

// The icon is painted in the theme's colour at the time of creation, so a button shows another
// theme's colour only after it has been created anew.
QToolButton* iconButton(LineIcon icon, const QString& tooltip, const char* name) {
  auto* button = new QToolButton;
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(lineIcon(icon, currentTheme().colorScheme.onSurface, 20));
  button->setToolTip(tooltip);
  button->setAutoRaise(true);
  return button;
}

// A row of a card: glyph, title over subtitle, trailing view.
QWidget* cardRow(LineIcon icon, QWidget* title, const QString& subtitle, QWidget* trailing) {
  // The row's layouts take the title and the trailing widget as children of the row, so callers
  // pass fresh widgets and do not delete them. The texts have the stretch, which pushes the
  // trailing widget to the far end; an empty subtitle adds no label and a null trailing widget is
  // skipped.
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->addWidget(new LineIconWidget(icon, currentTheme().colorScheme.onSurface, 22));
  auto* texts = new QVBoxLayout;
  texts->addWidget(title);
  if (!subtitle.isEmpty()) {
    auto* sub = wrapped(subtitle);
    sub->setObjectName(QStringLiteral("rowSubtitle"));
    // Under its title, at the start of the row: an account's id would sit at
    // the left in Arabic.
    placeDataTextAtStart(*sub);
    texts->addWidget(sub);
  }
  line->addLayout(texts, 1);
  if (trailing) line->addWidget(trailing);
  return row;
}

// Being disabled gives the heading the palette's disabled text colour, which sets it apart from
// the card titles without a style of its own.
QLabel* sectionHeading(const QString& text) {
  auto* label = new QLabel(text);
  label->setEnabled(false);
  return label;
}

// A yes-or-no dialog; `onYes` runs only on the positive answer.
void askYesNo(QWidget* context, const QString& title, const QString& text, const QString& no, const QString& yes,
              std::function<void()> onYes) {
  // Returns as soon as the dialog is up; the answer arrives later through the click handlers.
  // Whatever `onYes` captures must therefore still be usable then, which is why callers in the
  // view capture a QPointer and copies.
  auto* cancel = new QPushButton(no);
  cancel->setObjectName(QStringLiteral("confirmNo"));
  setThemeRole(cancel, ThemeRole::textButton);
  auto* confirm = new QPushButton(yes);
  confirm->setObjectName(QStringLiteral("confirmYes"));
  setThemeRole(confirm, ThemeRole::filledButton);
  auto* heading = new QLabel(title);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  IconDialog* dialog = SnackbarContextX::showIconDialog(context, heading, wrapped(text), {cancel, confirm});
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->dismiss(); });
  // The dialog is the context of the connection, so the handler and the stored `onYes` go away
  // with it. The dialog is dismissed before `onYes` runs, so a page or dialog opened by the answer
  // does not compete with the question.
  QObject::connect(confirm, &QPushButton::clicked, dialog, [dialog, onYes = std::move(onYes)] {
    dialog->dismiss();
    onYes();
  });
}

}  // namespace

// The same text serves as title and as the positive button. Nothing is signed out here: a yes just
// calls `openLogout`, which must not be empty, since it is called without a check, and must itself
// cope with its owner being gone.
void showConfirmLogoutDialog(QWidget* context, std::function<void()> openLogout) {
  const auto& user = allTexts().app().auth().user();
  askYesNo(context, user.signOut(), user.sureWantSignOut(), allTexts().app().general().cancel(), user.signOut(),
           std::move(openLogout));
}

QString formatPasskeyDate(const std::optional<QString>& text) {
  const QString unknown = profileScreenTexts().passkeys().unknownDate();
  // A missing date and one that cannot be parsed both end in this text, so the caller needs no
  // check of its own.
  if (!text) return unknown;
  // The date as written: a zone moves it to UTC, no zone leaves it as it is.
  QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
  if (!parsed.isValid()) parsed = QDateTime::fromString(*text, Qt::ISODate);
  if (!parsed.isValid()) return unknown;
  // "2024-03-05T23:30:00-02:00" carries an offset, becomes 01:30 UTC of the next day and is shown
  // as 2024/3/6. The same text without the offset is parsed as local time, skips the conversion
  // and stays 2024/3/5. Month and day are not padded with zeros.
  if (parsed.timeSpec() != Qt::LocalTime) parsed = parsed.toUTC();
  const QDate date = parsed.date();
  return QStringLiteral("%1/%2/%3").arg(date.year()).arg(date.month()).arg(date.day());
}

// Both state holders are kept by reference and must outlive the view. The title bar and the scroll
// area are made once here; what depends on the session goes into `column_` and is made anew by
// build().
ProfileView::ProfileView(AuthBloc& auth, ProfileBloc& profile, ProfileHooks hooks, QWidget* parent)
    : QWidget(parent), auth_(auth), profile_(profile), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("ProfileView"));
  auto* outer = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto* back = iconButton(LineIcon::close, QString(), "profileBack");
  // Closing goes to a fixed route, not to the page the user came from, and does nothing when the
  // host gave no navigate hook.
  connect(back, &QToolButton::clicked, this, [this] {
    if (hooks_.navigate) hooks_.navigate(QStringLiteral("/stores"));
  });
  bar->addWidget(back);
  auto* title = new QLabel;
  title->setObjectName(QStringLiteral("profileTitle"));
  QFont font = title->font();
  font.setBold(true);
  title->setFont(font);
  bar->addWidget(title, 1);
  outer->addLayout(bar);
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll);
  auto* page = new QWidget;
  scroll->setWidget(page);
  auto* centre = new QHBoxLayout(page);
  auto* body = new QWidget;
  body->setMaximumWidth(UiScale::instance().px(600));
  // On a narrow page the body takes nearly the full width, as its stretch of 100 outweighs the two
  // of 1. Once it reaches its maximum, the rest is split evenly between the sides: with a maximum
  // of 600, a page 1000 wide leaves about 200 on each side.
  centre->addStretch(1);
  centre->addWidget(body, 100);
  centre->addStretch(1);
  column_ = new QVBoxLayout(body);
  column_->setContentsMargins(16, 16, 16, 16);
  // The back button and the title stand outside `content_`, which build() replaces, so they are
  // created without text and get it from this binding.
  bindTexts(this, [back, title] {
    back->setToolTip(allTexts().app().general().back());
    title->setText(allTexts().app().auth().user().profile().myProfile());
  });
  connect(&auth_, &AuthBloc::stateChanged, this, &ProfileView::render);
  connect(&profile_, &ProfileBloc::stateChanged, this, &ProfileView::renderProfile);
  // Another language needs new words but no new data, so this calls build() alone. The photo and
  // the passkeys are drawn again from the state already held, with no request.
  onLanguageChange(this, [this] { build(); });
  // Notices from before this screen are not its own.
  if (profile_.state().notice) shownNotice_ = profile_.state().notice->serial;
  // Comes after `shownNotice_` has been set: the events added by render() can lead to a state
  // change, and renderProfile() would then show an old notice as if it were new.
  render();
}

ProfileView::~ProfileView() = default;

void ProfileView::render() {
  // The page is built before the events are added, so the label and the rows that renderProfile()
  // fills exist by the time an answer changes the state. Those changes arrive at renderProfile()
  // and not here, so the requests do not set off another round of themselves.
  build();
  const std::optional<quelva::AuthResponse>& session = auth_.state().auth();
  profile_.add(ProfileShowPhoto{session && session->user.photoUrl ? *session->user.photoUrl : QString()});
  profile_.add(ProfileLoadPasskeys{});
}

void ProfileView::build() {
  // The old content may hold the very button whose click led here, so it is deleted later, from
  // the event loop, and not on the spot. Until then it is hidden, or the old and the new page
  // would be visible together.
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  content_ = new QWidget;
  column_->addWidget(content_);
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  const auto& texts = allTexts();
  const auto& own = profileScreenTexts();
  const Theme theme = currentTheme();
  const std::optional<quelva::AuthResponse>& session = auth_.state().auth();
  // Points into the sign-in holder's state and is meant for the duration of this build. The click
  // handlers below capture copies instead, such as `value` and `referral`, because the state may
  // have been replaced by the time of the click. Without a session it is null, and each use has a
  // fallback.
  const quelva::User* user = session ? &session->user : nullptr;

  avatar_ = new QLabel;
  avatar_->setObjectName(QStringLiteral("profileAvatar"));
  avatar_->setFixedSize(UiScale::instance().px(100), UiScale::instance().px(100));
  column->addWidget(avatar_, 0, Qt::AlignHCenter);
  // A new label has no picture, and after a change of language no profile state follows that would
  // bring one, so it is filled at once from the photo already held.
  renderPhoto();

  auto* nameLine = new QHBoxLayout;
  nameLine->addStretch(1);
  const std::optional<QString> name = user ? user->name : std::nullopt;
  // The guest text stands for a missing session and also for a user without a name. The optional
  // itself stays empty, so the name row and its dialog further down do not take the guest text for
  // a real name.
  auto* nameLabel = new DataLabel(name ? *name : own.guest());
  nameLabel->setObjectName(QStringLiteral("profileName"));
  QFont nameFont = nameLabel->font();
  nameFont.setPixelSize(UiScale::instance().px(20));
  nameFont.setWeight(QFont::Bold);
  nameLabel->setFont(nameFont);
  nameLine->addWidget(nameLabel);
  if (user && user->verifiedAt) {
    auto* badge = new LineIconWidget(LineIcon::checkCircleOutline, theme.colorScheme.primary, 20);
    badge->setObjectName(QStringLiteral("verifiedBadge"));
    badge->setToolTip(own.verifiedAccount());
    nameLine->addWidget(badge);
  }
  nameLine->addStretch(1);
  column->addLayout(nameLine);

  // The hook is asked at each build, so a change in its answer shows at the next rebuild. Without
  // the hook there is no wallet card.
  if (hooks_.walletActive && hooks_.walletActive()) {
    // Whole units, toward zero; the amount and its currency are one isolated
    // run, so the currency keeps its place after the amount in an Arabic
    // sentence.
    const double balance = user ? user->wallet.balance : 0.0;
    const QString amount =
        isolatedText(moneyText(MoneyForm::profileBalance, balance, user ? user->wallet.currency : QString()));
    auto* topUpButton = new QPushButton(own.topUp());
    topUpButton->setObjectName(QStringLiteral("profileTopUp"));
    connect(topUpButton, &QPushButton::clicked, this, [this] { topUp(); });
    // `amount` already includes the currency, so the sentence's own place for it gets an empty
    // string, and trimmed() removes a space this would leave at the end.
    auto* wallet = new QuelvaCard(cardRow(LineIcon::store, new QLabel(texts.app().auth().user().wallet().wallet()),
                                          texts.app().auth().user().wallet().balance(amount, QString()).trimmed(),
                                          topUpButton));
    wallet->setObjectName(QStringLiteral("walletCard"));
    column->addWidget(wallet);
  }

  QuelvaCard::Options noticeLook;
  noticeLook.color = theme.colorScheme.primaryContainer;
  auto* notice = new QuelvaCard(cardRow(LineIcon::lock, new QLabel(texts.app().auth().user().alert().securityData()),
                                        texts.app().auth().user().alert().committedDataPrivacySecurity(), nullptr),
                                noticeLook);
  column->addWidget(notice);

  column->addWidget(sectionHeading(texts.app().auth().user().personalInfo()));
  auto* details = new QuelvaCard(nullptr);
  details->setObjectName(QStringLiteral("personalInfoCard"));
  struct Detail {
    LineIcon icon;
    std::optional<QString> value;
    QString label;
    ProfileField field;
    const char* name;
  };
  // The e-mail is a plain string in the user, so it is wrapped here to fit the table; with a
  // session it counts as present even when empty. Name and phone can be absent for a signed-in
  // user too.
  const QList<Detail> rows = {
      {LineIcon::edit, name, texts.app().users().fields().name().label(), ProfileField::name, "editName"},
      {LineIcon::file, user ? std::optional<QString>(user->email) : std::nullopt,
       texts.app().users().fields().email().label(), ProfileField::email, "editEmail"},
      {LineIcon::feedback, user ? user->phone : std::nullopt, texts.app().users().fields().phone().label(),
       ProfileField::phone, "editPhone"},
  };
  for (const Detail& row : rows) {
    auto* edit = iconButton(LineIcon::edit, texts.app().general().edit(), row.name);
    // `row` refers to an entry of a list that ends with this function, so the handler needs copies
    // of the field and its value. The value is the one of this build; a new sign-in state rebuilds
    // the rows with the new one.
    const ProfileField field = row.field;
    const std::optional<QString> value = row.value;
    // The inner lambda is no coroutine itself: it picks an update by field, with phone as the
    // remaining case, and returns that coroutine's task. The text moves into the coroutine's own
    // parameter, so the running request does not depend on the lambda's captures.
    connect(edit, &QToolButton::clicked, this, [this, field, value] {
      new ProfileFieldDialog(this, field, value, [this, field](QString text) -> QCoro::Task<void> {
        if (field == ProfileField::name) return updateName(std::move(text));
        if (field == ProfileField::email) return updateEmail(std::move(text));
        return updatePhone(std::move(text));
      });
    });
    details->contentLayout()->addWidget(cardRow(row.icon, textOrFlag(row.value, std::nullopt), row.label, edit));
  }
  column->addWidget(details);

  column->addWidget(sectionHeading(texts.app().auth().user().securityAndSignIn()));
  auto* passwordEdit = iconButton(LineIcon::edit, texts.app().general().edit(), "changePassword");
  connect(passwordEdit, &QToolButton::clicked, this, [this] {
    new ChangePasswordDialog(this, [this](QString oldPassword, QString newPassword) {
      return updatePassword(std::move(oldPassword), std::move(newPassword));
    });
  });
  column->addWidget(new QuelvaCard(cardRow(LineIcon::lock, new QLabel(texts.app().auth().user().changePassword()),
                                           texts.app().auth().user().changePasswordKeepAccount(), passwordEdit)));
  column->addWidget(buildSocialCard());
  column->addWidget(buildPasskeysCard());

  column->addWidget(sectionHeading(texts.app().general().more()));
  // The user's id serves as the referral code. Without a session it is empty, and cardRow() then
  // leaves the subtitle out.
  const QString referral = user ? user->id : QString();
  auto* copy = iconButton(LineIcon::copy, texts.app().general().copy(), "copyReferral");
  connect(copy, &QToolButton::clicked, this, [this, referral] {
    copyAndTell(this, nativeClipboard(), referral, allTexts().app().general().copiedSuccessfully());
  });
  column->addWidget(new QuelvaCard(cardRow(LineIcon::qrCode, new QLabel(texts.app().auth().user().myReferralCode()),
                                           referral, copy)));

  const QColor red = theme.colorScheme.error;
  auto* signOut = new QPushButton(lineIcon(LineIcon::close, red, 18), texts.app().auth().user().signOut());
  signOut->setObjectName(QStringLiteral("profileSignOut"));
  setThemeRole(signOut, ThemeRole::outlinedButton);
  signOut->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(red)));
  connect(signOut, &QPushButton::clicked, this, [this] {
    // The question may be answered after the view is gone, so the answer goes through a guarded
    // pointer. The hook is checked at that moment as well, and a missing one makes the answer do
    // nothing.
    QPointer<ProfileView> self(this);
    showConfirmLogoutDialog(this, [self] {
      if (self && self->hooks_.openLogout) self->hooks_.openLogout(self);
    });
  });
  column->addWidget(signOut);
  // Red on the light red ground in either theme: the dark theme's error
  // colour is a light red that does not read on it, so it is taken dark
  // enough to.
  const QColor lightRed(0xFF, 0xCD, 0xD2);
  const QColor onLightRed = theme.readable(red, lightRed);
  auto* remove = new QPushButton(lineIcon(LineIcon::trash, onLightRed, 18), texts.app().auth().user().deleteMyAccount());
  remove->setObjectName(QStringLiteral("profileDeleteAccount"));
  remove->setStyleSheet(QStringLiteral("color: %1; background: %2;").arg(cssColor(onLightRed), cssColor(lightRed)));
  // Nothing is deleted by this button: it opens a mail to the contact address with subject and
  // body filled in, worded in the language at the time of the click. Going through QUrlQuery
  // leaves the encoding of spaces and line breaks in those texts to the URL classes.
  connect(remove, &QPushButton::clicked, this, [this] {
    QUrl mail(QStringLiteral("mailto:") + hooks_.contactEmail);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), profileScreenTexts().deleteAccountSubject());
    query.addQueryItem(QStringLiteral("body"), profileScreenTexts().deleteAccountBody());
    mail.setQuery(query);
    if (hooks_.openUrl) hooks_.openUrl(mail);
  });
  column->addWidget(remove);
  auto* note = wrapped(texts.app().auth().user().inquiryProblemContactUs());
  note->setAlignment(Qt::AlignCenter);
  column->addWidget(note);
  column->addStretch(1);
}

QWidget* ProfileView::buildSocialCard() {
  const auto& texts = profileScreenTexts().social();
  auto* card = new QuelvaCard(nullptr);
  card->setObjectName(QStringLiteral("socialAccountsCard"));
  auto* heading = new QWidget;
  (new QHBoxLayout(heading))->addWidget(new QLabel(texts.title()));
  card->contentLayout()->addWidget(heading);
  auto* row = new QHBoxLayout;
  row->setSpacing(16);
  row->addStretch(1);
  const auto& session = auth_.state().auth();
  for (const char* name : {"google", "github", "apple"}) {
    const QString provider = QString::fromLatin1(name);
    std::optional<quelva::Json> entry;
    // The provider's key in the user's social data decides alone whether the account is linked. An
    // entry that is not an object, or has no e-mail as a string, still counts as linked and just
    // gets the tooltip without an address.
    if (session) {
      const quelva::Json& social = session->user.social;
      if (social.contains(provider)) entry = social.value(provider);
    }
    // The sign-in page's round provider button.
    auto* button = new SocialIconButton(provider, provider);
    const bool linked = entry.has_value();
    button->setProperty("linked", linked);
    if (linked) {
      const quelva::Json email = entry->isObject() ? entry->value(QStringLiteral("email")) : quelva::Json();
      button->setToolTip(email.isString() ? texts.linked(provider, email.toString())
                                          : texts.linkedNoEmail(provider));
      button->setStyleSheet(QStringLiteral("QToolButton { border: 2px solid %1; border-radius: 22px; }")
                                .arg(cssColor(currentTheme().roles.successStrong)));
    } else {
      button->setToolTip(texts.link(provider));
    }
    // `linked` is the state at the time of the build, the same one the tooltip and the border
    // show, so the click does what the button announces.
    connect(button, &QToolButton::clicked, this, [this, provider, linked] {
      if (linked)
        unlinkSocialAccount(provider);
      else
        linkSocialAccount(provider);
    });
    row->addWidget(button);
  }
  row->addStretch(1);
  card->contentLayout()->addLayout(row);
  return card;
}

QWidget* ProfileView::buildPasskeysCard() {
  const auto& texts = profileScreenTexts().passkeys();
  auto* card = new QuelvaCard(nullptr);
  card->setObjectName(QStringLiteral("passkeysCard"));
  // The title in a row of its own, with the margins of the card's rows.
  auto* headerRow = new QWidget;
  auto* header = new QHBoxLayout(headerRow);
  // "Passkeys" in every language: at the start of the Arabic card too.
  auto* title = new QLabel(texts.title());
  placeDataTextAtStart(*title);
  header->addWidget(title, 1);
  auto* add = iconButton(LineIcon::upload, texts.add(), "addPasskey");
  // iconButton() always sets an icon, but the text-only style keeps it from being drawn, so the
  // plus sign is what the user sees.
  add->setText(QStringLiteral("+"));
  add->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The returned task is dropped on purpose of the click: a QCoro task starts at once and runs on
  // without its handle.
  connect(add, &QToolButton::clicked, this, [this] { addPasskey(); });
  header->addWidget(add);
  card->contentLayout()->addWidget(headerRow);
  // Each build makes new rows inside the new card, and the member has to point to them before
  // renderPasskeys() runs. Calling that here fills the card from the state already held instead of
  // leaving it blank until the next change.
  passkeyRows_ = new QVBoxLayout;
  card->contentLayout()->addLayout(passkeyRows_);
  renderPasskeys();
  return card;
}

void ProfileView::renderProfile() {
  // Rows and picture are redrawn before the notice is looked at, because most of the function is
  // skipped when a state brings no new one.
  renderPasskeys();
  renderPhoto();
  const auto& notice = profile_.state().notice;
  // A notice stays in the state, so later changes carry it along again; its serial tells whether
  // it was shown. After serial 4, a state that still holds 4 ends here, while 5 gets a snack bar
  // even if its kind and detail are the same.
  if (!notice || notice->serial == shownNotice_) return;
  shownNotice_ = notice->serial;
  const auto& passkeys = profileScreenTexts().passkeys();
  const auto& social = profileScreenTexts().social();
  switch (notice->kind) {
    case ProfileNotice::Kind::passkeyDeleted:
      SnackbarContextX::showSuccessSnackBar(this, passkeys.deleted());
      break;
    case ProfileNotice::Kind::passkeyDeleteFailed:
      SnackbarContextX::showErrorSnackBar(this, passkeys.deleteFailed(notice->detail));
      break;
    case ProfileNotice::Kind::socialUnlinked:
      SnackbarContextX::showSuccessSnackBar(this, social.unlinked(notice->detail));
      break;
    case ProfileNotice::Kind::socialUnlinkFailed:
      SnackbarContextX::showErrorSnackBar(this, social.unlinkFailed(notice->detail));
      break;
  }
}

void ProfileView::renderPhoto() {
  // The state signals are connected before the first build, so the label may not exist yet.
  if (!avatar_) return;
  const int side = UiScale::instance().px(100);
  const qreal ratio = avatar_->devicePixelRatioF();
  // The picture is made in device pixels and then marked with the ratio: a side of 100 on a screen
  // with ratio 2 gives 200 pixels drawn at a size of 100. Without the mark it would be drawn at
  // 200 and not fit the label.
  QPixmap picture = roundPicture(profile_.state().photo, int(side * ratio), LineIcon::image);
  picture.setDevicePixelRatio(ratio);
  avatar_->setPixmap(picture);
  avatar_->setProperty("showsPhoto", !profile_.state().photo.isNull());
}

void ProfileView::renderPasskeys() {
  if (!passkeyRows_) return;
  const auto& texts = profileScreenTexts().passkeys();
  // takeAt() hands the layout item to the caller, but the item does not own its widget, so both
  // have to be disposed of. A widget taken out of the layout stays visible in its old place until
  // it is deleted, hence the hide().
  while (QLayoutItem* item = passkeyRows_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  const ProfilePasskeys& passkeys = profile_.state().passkeys;
  if (passkeys.status == ProfilePasskeys::Status::loading) {
    auto* loading = new QLabel(QStringLiteral("…"));
    loading->setObjectName(QStringLiteral("passkeysLoading"));
    passkeyRows_->addWidget(loading);
    return;
  }
  if (passkeys.status == ProfilePasskeys::Status::failed) {
    // The state holds the reason and not a finished sentence, so it is worded at each drawing and
    // follows a change of language.
    passkeyRows_->addWidget(wrapped(texts.loadFailed(failureText(passkeys.failure, LocaleSettings::instance().currentTranslations()))));
    return;
  }
  if (passkeys.keys.isEmpty()) {
    auto* empty = wrapped(texts.empty());
    empty->setObjectName(QStringLiteral("passkeysEmpty"));
    passkeyRows_->addWidget(empty);
    return;
  }
  for (int index = 0; index < passkeys.keys.size(); ++index) {
    const quelva::Json& key = passkeys.keys.at(index);
    const quelva::Json device = key.value(QStringLiteral("deviceName"));
    const quelva::Json created = key.value(QStringLiteral("createdAt"));
    const QString id = key.value(QStringLiteral("id")).isString() ? key.value(QStringLiteral("id")).toString() : QString();
    // A key without a name is numbered by its place in the list, counting from 1: an unnamed third
    // key gets the number 3, and 2 once a key before it is gone.
    auto* title = new DataLabel(device.isString() ? device.toString() : texts.untitled(QString::number(index + 1)));
    title->setObjectName(QStringLiteral("passkeyTitle"));
    placeDataTextAtStart(*title);
    auto* remove = iconButton(LineIcon::trash, texts.delete_(), "deletePasskey");
    // The handler holds a copy of the id, as the list it came from may be replaced before the
    // click or while the question is open.
    connect(remove, &QToolButton::clicked, this, [this, id] {
      const auto& t = profileScreenTexts().passkeys();
      QPointer<ProfileView> view(this);
      askYesNo(this, t.deleteTitle(), t.deleteQuestion(), t.cancel(), t.delete_(), [view, id] {
        if (view) view->deletePasskey(id);
      });
    });
    passkeyRows_->addWidget(cardRow(
        LineIcon::lock, title,
        texts.created(formatPasskeyDate(created.isString() ? std::optional<QString>(created.toString()) : std::nullopt)),
        remove));
  }
}

// Just adds the event. The outcome comes back as a profile state, from which renderProfile()
// redraws the rows and shows the success or the failure.
void ProfileView::deletePasskey(const QString& id) { profile_.add(ProfileDeletePasskey{id}); }

QCoro::Task<void> ProfileView::addPasskey() {
  if (!hooks_.registerPasskey) co_return;
  QPointer<ProfileView> self(this);
  auto registration = hooks_.registerPasskey(this);
  // The view may be destroyed while this waits, so `self` is tested before any member is used
  // again. No result means there is nothing new to fetch.
  const std::optional<quelva::AuthResponse> result = co_await std::move(registration);
  if (!self || !result) co_return;
  // The refreshed user comes back as a state of the sign-in holder, which
  // redraws the screen and its passkeys.
  profile_.add(ProfileRefreshUser{});
}

QCoro::Task<void> ProfileView::topUp() {
  if (!hooks_.openTopUp) co_return;
  QPointer<ProfileView> self(this);
  auto dialog = hooks_.openTopUp(this);
  // The dialog gives no result to judge by, so the user is refreshed however it ended, provided
  // the view still exists.
  co_await std::move(dialog);
  // The balance comes back through the sign-in holder's state.
  if (self) profile_.add(ProfileRefreshUser{});
}

void ProfileView::linkSocialAccount(const QString& provider) {
  // For "github" this gives the base address followed by "/social/github/link", so the base must
  // come without a slash at its end. A missing hook and a failed opening both lead to the error
  // below.
  const QUrl url(hooks_.apiBaseUrl + QStringLiteral("/social/") + provider + QStringLiteral("/link"));
  if (hooks_.openUrl && hooks_.openUrl(url)) return;
  SnackbarContextX::showErrorSnackBar(this, profileScreenTexts().social().cannotOpen());
}

void ProfileView::unlinkSocialAccount(const QString& provider) {
  QPointer<ProfileView> self(this);
  const auto& texts = profileScreenTexts().social();
  // A yes adds an event and no more; the result is reported by the notices for unlinking in
  // renderProfile().
  askYesNo(this, texts.unlinkTitle(), texts.unlinkQuestion(provider), texts.cancel(), texts.unlink(),
           [self, provider] {
             if (self) self->profile_.add(ProfileUnlinkSocial{provider});
           });
}

// Sets a single field and leaves the others of the update at their defaults, as the e-mail and
// phone versions do. Nothing is caught, so a failed request passes through the task to the dialog
// that awaits it. No member is used after the wait, so no guarded pointer is needed here.
QCoro::Task<void> ProfileView::updateName(QString name) {
  quelva::UserUpdateMe update;
  update.name = std::move(name);
  auto request = profile_.updateMe(std::move(update));
  co_await std::move(request);
}

QCoro::Task<void> ProfileView::updateEmail(QString email) {
  quelva::UserUpdateMe update;
  update.email = std::move(email);
  auto request = profile_.updateMe(std::move(update));
  co_await std::move(request);
}

QCoro::Task<void> ProfileView::updatePhone(QString phone) {
  quelva::UserUpdateMe update;
  update.phone = std::move(phone);
  auto request = profile_.updateMe(std::move(update));
  co_await std::move(request);
}

// The old and the new password travel in one update, so a single request either succeeds or fails
// for both, and the dialog can sort the messages of a rejection to its two fields.
QCoro::Task<void> ProfileView::updatePassword(QString oldPassword, QString newPassword) {
  quelva::UserUpdateMe update;
  update.oldPassword = std::move(oldPassword);
  update.newPassword = std::move(newPassword);
  auto request = profile_.updateMe(std::move(update));
  co_await std::move(request);
}

}  // namespace ravureda

#include "moc_profile_view.cpp"
