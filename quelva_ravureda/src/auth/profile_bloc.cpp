/*
 * Handles the profile screen's events, turning each into users repository or image requests and
 * new states set through a Run. Failed loads, deletions and unlinkings become part of the state,
 * as a failed list or a numbered notice; updateMe() throws to its caller instead, and
 * refreshUser() stays silent. The photo loads beside the queue, so the handlers that set state
 * read state() afresh after a wait rather than write back an older copy.
 */
#include "quelva_ravureda/src/auth/profile_bloc.h"

#include "quelva/users/user.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/network_image_cache.h"

#include <QPointer>
#include <QUrl>

namespace ravureda {

ProfileBloc::ProfileBloc(quelva::UserRepository& users, QObject* parent)
    : Bloc(ProfileState{}, EventOrder::inOrder, parent), users_(users) {}

ProfileBloc::~ProfileBloc() = default;

QCoro::Task<void> ProfileBloc::updateMe(quelva::UserUpdateMe update) {
  // Called directly and not as an event, so it does not wait for the queue; a failure passes
  // through the co_await to the dialog.
  auto request = users_.updateMe(std::move(update), guard().token());
  co_await std::move(request);
}

QCoro::Task<void> ProfileBloc::handle(ProfileEvent event, Run run) {
  if (std::holds_alternative<ProfileLoadPasskeys>(event)) {
    co_await loadPasskeys(run);
  } else if (auto* e = std::get_if<ProfileDeletePasskey>(&event)) {
    co_await deletePasskey(run, e->id);
  } else if (auto* e = std::get_if<ProfileUnlinkSocial>(&event)) {
    co_await unlinkSocial(run, e->provider);
  } else if (std::holds_alternative<ProfileRefreshUser>(event)) {
    co_await refreshUser(run);
  } else if (auto* e = std::get_if<ProfileShowPhoto>(&event)) {
    // Not awaited: a slow picture holds back no other event.
    showPhoto(e->url);
  }
}

ProfileState ProfileBloc::noticed(ProfileNotice::Kind kind, QString detail) {
  ProfileState next = state();
  // Later states copy the notice along, so the serial is what tells a new one from one already
  // shown. Two deletions in a row give the same kind with serials 1 and 2, which compare unequal.
  next.notice = ProfileNotice{kind, std::move(detail), ++notices_};
  return next;
}

QCoro::Task<void> ProfileBloc::loadPasskeys(Run run) {
  ProfileState loading = state();
  // Only the status changes: the keys of the last load stay in the state until the reply replaces
  // them or a failure empties them.
  loading.passkeys.status = ProfilePasskeys::Status::loading;
  run.setState(loading);
  std::optional<QList<quelva::Json>> keys;
  std::exception_ptr failure;
  try {
    auto request = users_.listPasskeys(run.token());
    keys = co_await std::move(request);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) co_return;
  // Not `loading` again: a photo may have arrived during the wait, and the older copy would undo
  // it.
  ProfileState next = state();
  if (keys) {
    next.passkeys = ProfilePasskeys{ProfilePasskeys::Status::loaded, *keys, {}};
  } else {
    next.passkeys = ProfilePasskeys{ProfilePasskeys::Status::failed, {}, failureReason(failure)};
  }
  run.setState(next);
}

QCoro::Task<void> ProfileBloc::deletePasskey(Run run, QString id) {
  std::exception_ptr failure;
  try {
    auto request = users_.deletePasskey(id, run.token());
    co_await std::move(request);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) co_return;
  if (failure) {
    run.setState(noticed(ProfileNotice::Kind::passkeyDeleteFailed, errorText(failure)));
    co_return;
  }
  run.setState(noticed(ProfileNotice::Kind::passkeyDeleted, {}));
  // Called within the same event, so no queued event runs between the deletion and the new list.
  // The notice comes first; the old list stays until the reply.
  co_await loadPasskeys(run);
}

QCoro::Task<void> ProfileBloc::unlinkSocial(Run run, QString provider) {
  std::exception_ptr failure;
  try {
    auto unlink = users_.unlinkSocialAccount(provider, run.token());
    co_await std::move(unlink);
    // Checked between the two requests, so that a run that has ended sends no second one.
    if (!run) co_return;
    // The session takes the user without the account from this reply.
    auto refresh = users_.me(run.token());
    co_await std::move(refresh);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) co_return;
  if (failure)
    run.setState(noticed(ProfileNotice::Kind::socialUnlinkFailed, errorText(failure)));
  else
    run.setState(noticed(ProfileNotice::Kind::socialUnlinked, provider));
}

QCoro::Task<void> ProfileBloc::refreshUser(Run run) {
  try {
    auto refresh = users_.me(run.token());
    co_await std::move(refresh);
  } catch (...) {
    // Not shown: what asked for it has happened all the same.
  }
}

QCoro::Task<void> ProfileBloc::showPhoto(QString url) {
  // The same address again starts nothing, even when its picture did not load.
  if (url == state().photoUrl) co_return;
  // The event that asked for the photo may be finished before the picture arrives, so this takes a
  // Run of its own.
  const Run own = guard();
  ProfileState waiting = state();
  waiting.photoUrl = url;
  // Cleared together with the change of address, so the old picture never stands beside the new
  // one.
  waiting.photo = QImage();
  own.setState(waiting);
  if (url.isEmpty()) co_return;
  auto loading = NetworkImageCache::instance().load(QUrl(url));
  const QImage picture = co_await std::move(loading);
  // A newer address has taken the place of this one meanwhile.
  if (!own || state().photoUrl != url) co_return;
  ProfileState next = state();
  next.photo = picture;
  own.setState(next);
}

}  // namespace ravureda

#include "moc_profile_bloc.cpp"
