/*
 * Shows a card for each pending invitation and turns its buttons into answer events for the
 * membership holder. Nothing is changed locally: a click adds an event, the holder's new state
 * comes back through onMembership, and a successful answer makes the stores source reload, whose
 * state change draws the cards afresh. Cards are rebuilt from scratch on every render, so whatever
 * must survive a redraw lives in the two holders or in shownBusy_ and toldNotice_.
 */
#include "quelva_ravureda/src/stores/views/pending_invites_panel.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/stores/bloc/store_membership_bloc.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

// Looked up at each call rather than kept, so a render after a language change picks up the new
// texts.
const Translations& inviteTexts() { return LocaleSettings::instance().currentTranslations(); }

}  // namespace

// The body reads services_, not the parameter, which has already been moved from. The last
// render() draws the invitations the source holds already, without waiting for a signal.
PendingInvitesPanel::PendingInvitesPanel(StoresViewServices services, StoreMembershipBloc& membership, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), membership_(membership) {
  setObjectName(QStringLiteral("pendingInvites"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(12));
  connect(services_.source, &StoresViewSource::stateChanged, this, &PendingInvitesPanel::render);
  connect(&membership_, &BlocBase::stateChanged, this, &PendingInvitesPanel::onMembership);
  onLanguageChange(this, [this] { render(); });
  render();
}

// Runs on every membership state change, so it filters twice: cards are redrawn only when the
// invitation being answered changes, and a notice is told only once.
void PendingInvitesPanel::onMembership() {
  const StoreMembershipState& state = membership_.state();
  if (state.answering != shownBusy_) {
    shownBusy_ = state.answering;
    render();
  }
  // A notice can stay in the state across later changes; its serial tells a new one from one
  // already told. With toldNotice_ at 3, a state still carrying serial 3 stops here, while serial
  // 4 goes on.
  if (!state.notice || state.notice->serial == toldNotice_) return;
  toldNotice_ = state.notice->serial;
  const MembershipNotice& notice = *state.notice;
  switch (notice.kind) {
    // No reload here: the invitation still waits, and its card stays for another try.
    case MembershipNotice::Kind::answerFailed:
      SnackbarContextX::showErrorSnackBar(this, storesFailureMessage(notice.failure));
      break;
    case MembershipNotice::Kind::joined:
      services_.source->reload();
      SnackbarContextX::showSnackBar(this, inviteTexts().app().stores().views().joinedStore(), std::nullopt,
                                     kStoresSuccessGreen, std::chrono::seconds(2));
      break;
    case MembershipNotice::Kind::declined:
      // Declining is silent.
      services_.source->reload();
      break;
    // Outcomes of leaving a store are not reported by this panel, though their serial is marked as
    // told.
    case MembershipNotice::Kind::left:
    case MembershipNotice::Kind::leaveFailed:
      break;
  }
}

void PendingInvitesPanel::render() {
  clearStoresLayout(this);
  const QList<quelva::StoreInvite> invites = services_.source->pendingInvites();
  // With no invitations the whole panel hides, so it takes no room in its parent's layout.
  setVisible(!invites.isEmpty());
  for (const quelva::StoreInvite& invite : invites) layout()->addWidget(card(invite));
}

QWidget* PendingInvitesPanel::card(const quelva::StoreInvite& invite) {
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const Translations& texts = inviteTexts();
  // Matched by id, so only the card whose answer is under way is locked and shows the spinner.
  const bool busy = membership_.state().answering == invite.id;

  auto* card = new QuelvaCard(nullptr);
  card->setObjectName(QStringLiteral("inviteCard_") + invite.id);
  card->contentLayout()->setContentsMargins(scale.margins(12));
  card->contentLayout()->setSpacing(scale.px(10));

  auto* head = new QWidget;
  auto* row = new QHBoxLayout(head);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(scale.px(12));
  row->addWidget(new LineIconWidget(LineIcon::feedback, theme.colorScheme.primary, 40));
  auto* titles = new QWidget;
  auto* titleColumn = new QVBoxLayout(titles);
  titleColumn->setContentsMargins(0, 0, 0, 0);
  // An invitation may come without its store; a general word for a store then stands in as the
  // title.
  const QString name = invite.store ? invite.store->name : texts.app().stores().dashboard().store();
  QLabel* title = storesElidedLabel(name, theme.textTheme.titleSmall, 600);
  title->setObjectName(QStringLiteral("inviteTitle"));
  titleColumn->addWidget(title);
  QLabel* role = storesLabel(texts.app().stores().views().role(quelva::enumText(invite.role)), theme.textTheme.bodySmall,
                             0, 0, 0.7);
  role->setObjectName(QStringLiteral("inviteRole"));
  titleColumn->addWidget(role);
  row->addWidget(titles, 1);
  card->contentLayout()->addWidget(head);

  auto* buttons = new QWidget;
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setContentsMargins(0, 0, 0, 0);
  buttonRow->setSpacing(scale.px(8));
  const auto& acceptance = texts.settingsView().members().inviteAcceptance();
  QPushButton* decline = storesOutlinedButton(acceptance.decline());
  decline->setObjectName(QStringLiteral("inviteDecline"));
  // The label is emptied while busy to make room for the spinner placed over the button.
  QPushButton* accept = storesFilledButton(busy ? QString() : acceptance.acceptInvitation());
  accept->setObjectName(QStringLiteral("inviteAccept"));
  decline->setEnabled(!busy);
  accept->setEnabled(!busy);
  if (busy) {
    auto* spinner = new QuelvaAnimatedLogo(accept);
    spinner->setFixedSize(scale.size(22, 22));
    spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    spinner->move((accept->sizeHint().width() - spinner->width()) / 2, scale.px(6));
  }
  // The invitation is captured by value because the list in render() is gone by the time of a
  // click. `this->` is needed as the local buttons hide the methods of the same name.
  connect(decline, &QPushButton::clicked, this, [this, invite] { this->decline(invite); });
  connect(accept, &QPushButton::clicked, this, [this, invite] { this->accept(invite); });
  buttonRow->addWidget(decline, 1);
  buttonRow->addWidget(accept, 1);
  card->contentLayout()->addWidget(buttons);
  return card;
}

void PendingInvitesPanel::accept(const quelva::StoreInvite& invite) {
  // A missing token and one of only spaces both end up empty here, and nothing is sent.
  const QString token = invite.token.value_or(QString()).trimmed();
  if (token.isEmpty()) {
    SnackbarContextX::showErrorSnackBar(this, inviteTexts().app().stores().views().inviteCannotAcceptedHere());
    return;
  }
  membership_.add(membership_event::Answer{invite.storeId, invite.id, token});
}

// The same event as accepting, but with no token: that absence is what marks a refusal, so no
// token check is needed.
void PendingInvitesPanel::decline(const quelva::StoreInvite& invite) {
  membership_.add(membership_event::Answer{invite.storeId, invite.id, std::nullopt});
}

// Reads the holder's current state, not shownBusy_, which only records what the cards were last
// drawn for.
const std::optional<QString>& PendingInvitesPanel::busyInvite() const { return membership_.state().answering; }

}  // namespace ravureda

#include "moc_pending_invites_panel.cpp"
