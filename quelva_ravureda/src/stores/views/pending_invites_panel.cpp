#include "quelva_ravureda/src/stores/views/pending_invites_panel.h"

#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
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

const Translations& inviteTexts() { return LocaleSettings::instance().currentTranslations(); }

// The fire-and-forget start of an answer from a button.
QCoro::Task<void> runInviteAnswer(QCoro::Task<void> answer) { co_await std::move(answer); }

}  // namespace

PendingInvitesPanel::PendingInvitesPanel(StoresViewServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("pendingInvites"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(12));
  connect(services_.source, &StoresViewSource::stateChanged, this, &PendingInvitesPanel::render);
  render();
}

void PendingInvitesPanel::render() {
  clearStoresLayout(this);
  const QList<quelva::StoreInvite> invites = services_.source->pendingInvites();
  setVisible(!invites.isEmpty());
  for (const quelva::StoreInvite& invite : invites) layout()->addWidget(card(invite));
}

QWidget* PendingInvitesPanel::card(const quelva::StoreInvite& invite) {
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const Translations& texts = inviteTexts();
  const bool busy = busy_ == invite.id;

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
  QPointer<PendingInvitesPanel> self(this);
  connect(decline, &QPushButton::clicked, this, [self, invite] {
    if (self) runInviteAnswer(self->decline(invite));
  });
  connect(accept, &QPushButton::clicked, this, [self, invite] {
    if (self) runInviteAnswer(self->accept(invite));
  });
  buttonRow->addWidget(decline, 1);
  buttonRow->addWidget(accept, 1);
  card->contentLayout()->addWidget(buttons);
  return card;
}

void PendingInvitesPanel::setBusy(std::optional<QString> inviteId) {
  busy_ = std::move(inviteId);
  render();
}

QCoro::Task<void> PendingInvitesPanel::accept(quelva::StoreInvite invite) {
  const QString token = invite.token.value_or(QString()).trimmed();
  if (token.isEmpty()) {
    SnackbarContextX::showErrorSnackBar(this, inviteTexts().app().stores().views().inviteCannotAcceptedHere());
    co_return;
  }
  co_await answer(invite, token);
}

QCoro::Task<void> PendingInvitesPanel::decline(quelva::StoreInvite invite) { co_await answer(invite, std::nullopt); }

QCoro::Task<void> PendingInvitesPanel::answer(quelva::StoreInvite invite, std::optional<QString> acceptToken) {
  QPointer<PendingInvitesPanel> self(this);
  setBusy(invite.id);
  quelva::StoreInvitesRepository invites = services_.stores->invites();
  std::exception_ptr failure;
  try {
    if (acceptToken) {
      co_await invites.accept(invite.storeId, invite.id, *acceptToken);
    } else {
      co_await invites.decline(invite.storeId, invite.id);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  if (failure) {
    SnackbarContextX::showErrorSnackBar(this, storesFailureMessage(failure));
  } else {
    services_.source->reload();
    // Declining is silent.
    if (acceptToken)
      SnackbarContextX::showSnackBar(this, inviteTexts().app().stores().views().joinedStore(), std::nullopt,
                                     kStoresSuccessGreen, std::chrono::seconds(2));
  }
  setBusy(std::nullopt);
}

}  // namespace ravureda
