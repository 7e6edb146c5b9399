/*
 * Shows one store invitation and lets the signed-in user accept or decline it. Loading and
 * answering are events added to membership_; each change of its state comes back through
 * onMembership(), which handles a new notice once and then usually redraws. render() empties body_
 * and builds it again from the current state: the loading logo, a failure with a retry, or the
 * invitation itself. inviteObstacle() decides whether the invitation can still be answered, and
 * the token decides whether the answer buttons appear. Once the user has joined, leaving_ keeps
 * the screen busy while the route changes.
 */
#include "quelva_ravureda/src/stores/views/invite_acceptance_view.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/bloc/store_membership_bloc.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/router/route_location.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

// Looked up at each call, so a render() after a language change picks up the new texts.
const Translations& joinTexts() { return LocaleSettings::instance().currentTranslations(); }

// Hands the same button back, so that creating, naming and sizing it fit in one expression.
QPushButton* joinButton(QPushButton* button, const char* name) {
  button->setObjectName(QString::fromLatin1(name));
  button->setMinimumHeight(UiScale::instance().px(48));
  return button;
}

}  // namespace

// The first reason that applies wins, and nullopt means the invitation can be answered. The order
// matters: an invitation accepted last week whose date has since passed is reported as accepted,
// not as expired. The time is passed in, so the result depends on the arguments and the current
// language alone.
std::optional<QString> inviteObstacle(const quelva::StoreInvite& invite, const QString& userEmail,
                                      const quelva::DateTime& now) {
  const auto& texts = joinTexts().settingsView().members().inviteAcceptance();
  using Status = quelva::StoreInviteStatus;
  if (invite.status == Status::accepted) return texts.invitationAlreadyAccepted();
  if (invite.status == Status::revoked) return texts.invitationRevoked();
  // The date counts even when the status has not been changed to expired. The comparison is
  // strict: at the very microsecond of expiresAt the invitation is still open.
  const bool expiredByDate = now.microsecondsSinceEpoch() > invite.expiresAt.microsecondsSinceEpoch();
  if (invite.status == Status::expired || expiredByDate) return texts.invitationExpired();
  const QString mine = userEmail.trimmed().toLower();
  const QString theirs = invite.email.trimmed().toLower();
  // Addresses are compared only when both are known; with nobody signed in the caller passes an
  // empty one and this check is skipped. The message shows both as they were written, not in their
  // lowered form.
  if (!mine.isEmpty() && !theirs.isEmpty() && mine != theirs) return texts.invitationWasSentYoure(invite.email, userEmail);
  return std::nullopt;
}

// The membership bloc is made from services_, because the parameter has already been moved from.
// services_.stores must be set, as it is dereferenced here.
InviteAcceptanceView::InviteAcceptanceView(StoresViewServices services, QString storeId, QString inviteId,
                                           std::optional<QString> token, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      storeId_(std::move(storeId)),
      inviteId_(std::move(inviteId)),
      token_(std::move(token)),
      membership_(new StoreMembershipBloc(*services_.stores, this)),
      body_(new QWidget) {
  setObjectName(QStringLiteral("inviteAcceptanceView"));
  const Theme theme = currentTheme();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QWidget;
  setThemeRole(bar, ThemeRole::appBar);
  auto* barRow = new QHBoxLayout(bar);
  auto* back = new QToolButton;
  back->setObjectName(QStringLiteral("joinAppBarBack"));
  setThemeRole(back, ThemeRole::iconButton);
  // Pointing back: drawn again when a new language turns the direction.
  bindTexts(back, [back] {
    back->setText(QApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("→") : QStringLiteral("←"));
  });
  connect(back, &QToolButton::clicked, this, &InviteAcceptanceView::goBack);
  barRow->addWidget(back);
  QLabel* title = storesLabel(QString(), theme.textTheme.titleMedium, 600);
  bindTexts(title, [title] { title->setText(joinTexts().settingsView().members().inviteAcceptance().storeInvitation()); });
  barRow->addWidget(title, 1);
  column->addWidget(bar);
  auto* scroll = new QScrollArea;
  // Lets body_ follow the width of the viewport, so that its texts wrap instead of scrolling
  // sideways.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(body_);
  column->addWidget(scroll, 1);
  // The layout installs itself on body_. render() casts body_->layout() to QVBoxLayout without a
  // check, so it has to stay of this type.
  new QVBoxLayout(body_);
  // Connected before loadInvite() at the end, so that no change of the loading state is missed.
  connect(membership_, &BlocBase::stateChanged, this, &InviteAcceptanceView::onMembership);
  onLanguageChange(this, [this] { render(); });
  // Draws the loading logo at once, since isLoading() also counts the idle state from before the
  // request.
  render();
  loadInvite();
}

// services_.back reports whether it could go back. When it is not set or returns false, for
// instance because there is no earlier screen, the stores list is opened instead.
void InviteAcceptanceView::goBack() {
  if (services_.back && services_.back()) return;
  if (services_.go) services_.go(QStringLiteral("/stores"));
}

// Used for the first load and again by the retry button.
void InviteAcceptanceView::loadInvite() { membership_->add(membership_event::LoadInvitation{storeId_, inviteId_}); }

void InviteAcceptanceView::accept() {
  // A missing token and one made of spaces both end up empty here and are refused with a message,
  // before any event is sent.
  const QString token = token_.value_or(QString()).trimmed();
  if (token.isEmpty()) {
    SnackbarContextX::showErrorSnackBar(this, joinTexts().app().general().error());
    return;
  }
  // Nothing is sent without a loaded invitation, nor while an earlier answer is still pending, so
  // a double click answers once.
  if (!membership_->state().invitation.invite || isAccepting()) return;
  membership_->add(membership_event::Answer{storeId_, inviteId_, token});
}

void InviteAcceptanceView::decline() {
  if (!membership_->state().invitation.invite || isAccepting()) return;
  // The same event as in accept(); having no token is what makes it a refusal.
  membership_->add(membership_event::Answer{storeId_, inviteId_, std::nullopt});
}

bool InviteAcceptanceView::isLoading() const {
  const MembershipInvitation::Status status = membership_->state().invitation.status;
  return status == MembershipInvitation::Status::idle || status == MembershipInvitation::Status::loading;
}

// True while either answer is on its way, and from the moment of joining on, as nothing here sets
// leaving_ back.
bool InviteAcceptanceView::isAccepting() const { return leaving_ || membership_->state().answering.has_value(); }

void InviteAcceptanceView::onMembership() {
  const StoreMembershipState& state = membership_->state();
  // A notice stays in the state after it was told, and later changes bring it along again. Its
  // serial tells them apart: with toldNotice_ at 3, a change that still carries notice 3 only
  // redraws.
  if (state.notice && state.notice->serial != toldNotice_) {
    // Noted before the notice is handled, so a state change raised meanwhile cannot handle it a
    // second time.
    toldNotice_ = state.notice->serial;
    const MembershipNotice& notice = *state.notice;
    if (notice.kind == MembershipNotice::Kind::answerFailed) {
      SnackbarContextX::showErrorSnackBar(this, storesFailureMessage(notice.failure));
    } else if (notice.kind == MembershipNotice::Kind::joined) {
      // Stays busy: the screen is left now.
      leaving_ = true;
      services_.source->find(storeId_);
      if (services_.go) services_.go(storeLocation(storeId_));
    } else if (notice.kind == MembershipNotice::Kind::declined) {
      // The stores list no longer offers it.
      services_.source->reload();
      // Returns before render(), so the body is not rebuilt for a screen that is being left.
      goBack();
      return;
    }
  }
  // Also reached after a failed answer, where it enables the buttons again once no answer is
  // pending, and after joining, where leaving_ keeps them disabled.
  render();
}

// Narrow windows keep less room at the sides; they follow the window as it
// is resized.
void InviteAcceptanceView::placeMargins() {
  // A logical width of 601 gets 24 at the sides, 600 still gets 16.
  const double side = logicalWindowWidthOf(this) > 600 ? 24 : 16;
  if (QLayout* layout = body_->layout()) layout->setContentsMargins(UiScale::instance().margins(side, 16, side, 16));
}

// Only the margins change on a resize; the body is not rebuilt, so its buttons keep their focus.
void InviteAcceptanceView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeMargins();
}

// Every call replaces the contents of body_, so no pointer to a widget made here may be kept
// across calls. The layout itself must survive the clearing, as it is filled again right after.
void InviteAcceptanceView::render() {
  clearStoresLayout(body_);
  auto* layout = static_cast<QVBoxLayout*>(body_->layout());
  const UiScale& scale = UiScale::instance();
  placeMargins();
  layout->setSpacing(scale.px(12));
  const Theme theme = currentTheme();
  const Translations& texts = joinTexts();
  const StoreMembershipState& state = membership_->state();
  // Has to come before the check for a missing invitation: while loading there may be none yet,
  // and the failure would be shown instead.
  if (isLoading()) {
    layout->addStretch(1);
    auto* logo = new QuelvaAnimatedLogo;
    logo->setObjectName(QStringLiteral("joinLoading"));
    logo->setFixedSize(scale.size(40, 40));
    layout->addWidget(logo, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return;
  }
  // A failed status wins even if the state still holds an invitation, and a finished load without
  // one is treated as a failure too.
  if (state.invitation.status == MembershipInvitation::Status::failed || !state.invitation.invite) {
    layout->addStretch(1);
    layout->addWidget(new LineIconWidget(LineIcon::errorOutline, theme.colorScheme.error, 64), 0, Qt::AlignHCenter);
    // A validation message says what is wrong; anything else, that the link could not be read.
    const std::optional<QString> reason = firstValidationMessage(state.invitation.failure);
    const QString message = reason.value_or(texts.settingsView().members().inviteAcceptance().couldNotLoadInvitation());
    QLabel* label = storesLabel(message, theme.textTheme.bodyLarge);
    label->setObjectName(QStringLiteral("joinMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    QPushButton* retry = joinButton(storesFilledButton(texts.app().general().retry()), "joinRetry");
    connect(retry, &QPushButton::clicked, this, &InviteAcceptanceView::loadInvite);
    layout->addWidget(retry);
    QPushButton* back = joinButton(storesOutlinedButton(texts.g().back()), "joinBack");
    connect(back, &QPushButton::clicked, this, &InviteAcceptanceView::goBack);
    layout->addWidget(back);
    layout->addStretch(1);
    return;
  }
  layout->addStretch(1);
  QWidget* content = invitationBody(*state.invitation.invite);
  content->setMaximumWidth(scale.px(420));
  content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Centred by stretches rather than by alignment, so the wrapped texts get
  // the height their width needs.
  auto* centred = new QWidget;
  auto* row = new QHBoxLayout(centred);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  // In a narrow window the content gets 20 of 22 parts: of 330 pixels about 300, with 15 at each
  // side. In a wide one its maximum width applies and the stretches take the rest: of 1100
  // unscaled pixels 420 go to the content and 340 to each side.
  row->addWidget(content, 20);
  row->addStretch(1);
  layout->addWidget(centred);
  layout->addStretch(1);
}

// Builds one of three endings under the heading: an obstacle with a back button, the two answer
// buttons, or a back button with or without a hint. The box is returned without a parent, and
// render() puts it into its layout.
QWidget* InviteAcceptanceView::invitationBody(const quelva::StoreInvite& invite) {
  const Theme theme = currentTheme();
  const Translations& texts = joinTexts();
  const auto& acceptance = texts.settingsView().members().inviteAcceptance();
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(12));
  column->addWidget(new LineIconWidget(LineIcon::store, theme.colorScheme.primary, 40), 0, Qt::AlignHCenter);
  // An invitation that comes without its store is shown with the general word for a store.
  const QString storeName = invite.store ? invite.store->name : texts.app().stores().dashboard().store();
  // The store's name sits inside a sentence: isolated, so that its own marks
  // cannot reorder the sentence.
  QLabel* heading = storesLabel(acceptance.invitationJoinStore(isolatedText(storeName)), theme.textTheme.titleMedium, 0, 0, 0.7);
  heading->setObjectName(QStringLiteral("joinHeading"));
  heading->setAlignment(Qt::AlignCenter);
  heading->setWordWrap(true);
  column->addWidget(heading);

  const std::optional<quelva::User> user = services_.source->signedInUser();
  // Empty when nobody is signed in, which makes inviteObstacle() skip the comparison of addresses.
  const QString userEmail = user ? user->email : QString();
  // Captures the local `column` by reference, so it may only be called within this method. The
  // connection it makes uses `this` alone and can outlive it.
  auto addBack = [&](QPushButton* back) {
    connect(back, &QPushButton::clicked, this, &InviteAcceptanceView::goBack);
    column->addWidget(back);
  };
  // Judged against the clock at each drawing and ahead of the token, so an invitation that cannot
  // be answered shows no answer buttons even when the link carries one.
  if (const std::optional<QString> obstacle = inviteObstacle(invite, userEmail, quelva::DateTime::now())) {
    QLabel* message = storesLabel(*obstacle, theme.textTheme.bodyMedium);
    message->setObjectName(QStringLiteral("joinMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    QColor tint = theme.colorScheme.errorContainer;
    tint.setAlphaF(0.3);
    // The background is written with its alpha (HexArgb), because the plain name() would drop it
    // and give the full colour.
    message->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 12px; padding: 12px;")
                               .arg(tint.name(QColor::HexArgb), theme.colorScheme.onErrorContainer.name()));
    column->addWidget(message);
    addBack(joinButton(storesFilledButton(texts.g().back()), "joinBack"));
    return box;
  }
  QLabel* text = storesLabel(acceptance.youveInvitedJoin(isolatedText(storeName), quelva::enumText(invite.role)),
                             theme.textTheme.bodyLarge, 0, 0, 0.7);
  text->setObjectName(QStringLiteral("joinMessage"));
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  column->addWidget(text);
  // Three cases: no token or an empty one leads to the hint and a back button, "  " to the back
  // button alone, and "abc" to the answer buttons. The trimming matches accept(), so an accept
  // button is not offered for a token that accept() would refuse.
  const bool hasToken = token_ && !token_->isEmpty();
  const bool blankToken = hasToken && token_->trimmed().isEmpty();
  if (hasToken && !blankToken) {
    const bool accepting = isAccepting();
    QPushButton* acceptButton = joinButton(
        storesFilledButton(accepting ? acceptance.accepting() : acceptance.acceptInvitation()), "joinAccept");
    acceptButton->setIcon(lineIcon(LineIcon::check, theme.colorScheme.onPrimary, UiScale::instance().px(18)));
    acceptButton->setEnabled(!accepting);
    connect(acceptButton, &QPushButton::clicked, this, &InviteAcceptanceView::accept);
    column->addWidget(acceptButton);
    QPushButton* decline = joinButton(storesOutlinedButton(acceptance.decline()), "joinDecline");
    // Disabled together with the accept button, so the two answers cannot cross.
    decline->setEnabled(!accepting);
    connect(decline, &QPushButton::clicked, this, &InviteAcceptanceView::decline);
    column->addWidget(decline);
    return box;
  }
  if (!blankToken) {
    QLabel* hint = storesLabel(acceptance.useLinkSentEmail(), theme.textTheme.bodyMedium, 0, 0, 0.7);
    hint->setObjectName(QStringLiteral("joinHint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    column->addWidget(hint);
  }
  addBack(joinButton(storesOutlinedButton(texts.g().back()), "joinBack"));
  return box;
}

}  // namespace ravureda

#include "moc_invite_acceptance_view.cpp"
