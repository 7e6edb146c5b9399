/*
 * Loads and revokes a store's invitations in coroutines that may outlast the object that started
 * them. For that reason they are static, take their arguments by value, and look at the guarded
 * pointer again after waiting. A finished revocation leads back into load(), and changed() tells
 * listeners to read the list and the loading state anew.
 */
#include "quelva_ravureda/src/store_settings/pending_invites_list.h"

#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QDebug>

namespace ravureda {

PendingInvitesList::PendingInvitesList(quelva::StoreRepository& repository, QObject* parent)
    : QObject(parent), repository_(repository) {}

// Signals twice per load: now, with isLoading() true and the former invitations still in place,
// and again when the reply is in.
void PendingInvitesList::load(const QString& storeId) {
  storeId_ = storeId;
  // A count rather than a flag, since loads can overlap: after two calls the first reply lowers it
  // from 2 to 1 and isLoading() stays true.
  ++running_;
  emit changed();
  runLoad(QPointer<PendingInvitesList>(this), storeId);
}

QCoro::Task<void> PendingInvitesList::runLoad(QPointer<PendingInvitesList> self, QString storeId) {
  // Declared outside the try so that a failed request leaves it empty, and that empty list then
  // replaces the former one.
  QList<quelva::StoreInvite> invites;
  try {
    quelva::StoreInvitesRepository repository = self->repository_.invites();
    auto request = repository.list(storeId);
    invites = co_await std::move(request);
  } catch (const std::exception& e) {
    // Shown as no invitation, without a message.
    qInfo().noquote() << "Could not load the invitations:" << QString::fromUtf8(e.what());
  }
  if (!self) co_return;
  // Lowered for a dropped reply too; otherwise isLoading() would stay true after a change of
  // store.
  --self->running_;
  // Another store's reply, once the list follows a new store, is dropped.
  if (storeId == self->storeId_) self->invites_ = std::move(invites);
  emit self->changed();
}

// Takes the store id now, so the request goes to the store shown when the merchant asked, even if
// another is loaded while the question is open.
void PendingInvitesList::revoke(QWidget* context, const quelva::StoreInvite& invite) {
  runRevoke(QPointer<PendingInvitesList>(this), QPointer<QWidget>(context), storeId_, invite);
}

QCoro::Task<void> PendingInvitesList::runRevoke(QPointer<PendingInvitesList> self, QPointer<QWidget> context,
                                                QString storeId, quelva::StoreInvite invite) {
  const auto& texts = LocaleSettings::instance().currentTranslations();
  SnackbarContextX::ConfirmTexts question;
  question.title = texts.settingsView().members().revokeInvite();
  question.text = texts.settingsView().members().revokeInvitationSent(invite.email);
  question.cancel = texts.app().general().cancel();
  question.confirm = texts.settingsView().members().revokeInvite();
  auto asking = SnackbarContextX::confirm(context, question);
  const bool yes = co_await std::move(asking);
  // The list may be destroyed while the question is open, so a yes alone is not enough to go on.
  if (!yes || !self) co_return;
  try {
    quelva::StoreInvitesRepository repository = self->repository_.invites();
    auto request = repository.revoke(storeId, invite.id);
    co_await std::move(request);
  } catch (const std::exception& e) {
    qInfo().noquote() << "Could not revoke the invitation:" << QString::fromUtf8(e.what());
    // Texts are fetched again because the language may have changed during the waits. The snack
    // bar needs both the list and the widget to be alive.
    if (self && context) SnackbarContextX::showErrorSnackBar(context, LocaleSettings::instance().currentTranslations().app().general().error());
    co_return;
  }
  // Reached only when the request succeeded; the list is asked for again rather than edited here.
  if (self) self->load(storeId);
}

}  // namespace ravureda

#include "moc_pending_invites_list.cpp"
