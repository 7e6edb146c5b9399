/*
 * Runs the three membership requests and turns each outcome into state. admit() takes a flag for
 * an answer or a leave on arrival, handle() passes the event to its coroutine, and that coroutine
 * releases the flag once the request ends. Each coroutine publishes a busy state, awaits the
 * repository, stops if its run has ended, and then publishes the result on a fresh copy of the
 * state. Answers and leaves report through a numbered notice, a loaded invitation through its own
 * status.
 */
#include "quelva_ravureda/src/stores/bloc/store_membership_bloc.h"

#include "quelva/core/cancel_token.h"
#include "quelva/stores/store_invites_repository.h"
#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QDebug>

namespace ravureda {

StoreMembershipBloc::StoreMembershipBloc(quelva::StoreRepository& stores, QObject* parent)
    : Bloc(StoreMembershipState{}, EventOrder::inOrder, parent), stores_(stores) {}

StoreMembershipBloc::~StoreMembershipBloc() { close(); }

// The two flags are separate, so a leave is admitted while an answer runs. Loading an invitation
// takes no flag and is always admitted.
bool StoreMembershipBloc::admit(const StoreMembershipEvent& event) {
  if (std::holds_alternative<membership_event::Answer>(event)) {
    if (answerTaken_) return false;
    answerTaken_ = true;
  } else if (std::holds_alternative<membership_event::Leave>(event)) {
    if (leaveTaken_) return false;
    leaveTaken_ = true;
  }
  return true;
}

QCoro::Task<void> StoreMembershipBloc::handle(StoreMembershipEvent event, Run run) {
  if (auto* load = std::get_if<membership_event::LoadInvitation>(&event)) {
    co_await loadInvitation(run, *load);
  } else if (auto* reply = std::get_if<membership_event::Answer>(&event)) {
    co_await answer(run, *reply);
  } else if (auto* going = std::get_if<membership_event::Leave>(&event)) {
    co_await leave(run, *going);
  }
}

// The serial rises with every notice, so two equal outcomes still differ: a second failed answer
// to the same invitation gives serial 2 after 1, and the states compare unequal.
MembershipNotice StoreMembershipBloc::notice(MembershipNotice::Kind kind, QString storeId, QString inviteId,
                                             std::exception_ptr failure) {
  MembershipNotice told;
  told.kind = kind;
  told.storeId = std::move(storeId);
  told.inviteId = std::move(inviteId);
  told.failure = std::move(failure);
  told.serial = ++notices_;
  return told;
}

QCoro::Task<void> StoreMembershipBloc::loadInvitation(Run run, membership_event::LoadInvitation wanted) {
  StoreMembershipState loading = state();
  // Replaces the whole invitation, so an earlier invite or failure is not shown while the new one
  // loads.
  loading.invitation = MembershipInvitation{MembershipInvitation::Status::loading, std::nullopt, nullptr};
  run.setState(loading);
  quelva::StoreInvitesRepository invites = stores_.invites();
  const quelva::CancelToken token = run.token();
  std::optional<quelva::StoreInvite> loaded;
  std::exception_ptr failure;
  try {
    const quelva::StoreInvite invite = co_await invites.get(wanted.storeId, wanted.inviteId, token);
    loaded = invite;
  } catch (...) {
    failure = std::current_exception();
  }
  // Past this point the outcome is published, so an ended run leaves without logging or changing
  // the state.
  if (!run) co_return;
  // Copied anew after the wait rather than reusing the loading copy, which may be out of date by
  // now.
  StoreMembershipState next = state();
  if (failure) {
    qInfo().noquote() << QStringLiteral("The invitation could not be loaded:") << errorLogText(failure);
    next.invitation = MembershipInvitation{MembershipInvitation::Status::failed, std::nullopt, failure};
  } else {
    next.invitation = MembershipInvitation{MembershipInvitation::Status::loaded, loaded, nullptr};
  }
  run.setState(next);
}

QCoro::Task<void> StoreMembershipBloc::answer(Run run, membership_event::Answer wanted) {
  StoreMembershipState busy = state();
  busy.answering = wanted.inviteId;
  run.setState(busy);
  quelva::StoreInvitesRepository invites = stores_.invites();
  const quelva::CancelToken token = run.token();
  // The presence of the token decides, not its content: an empty string still accepts, and only
  // nullopt declines.
  const bool accepting = wanted.acceptToken.has_value();
  std::exception_ptr failure;
  try {
    if (accepting) {
      co_await invites.accept(wanted.storeId, wanted.inviteId, *wanted.acceptToken, token);
    } else {
      co_await invites.decline(wanted.storeId, wanted.inviteId, token);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Released before the run is checked, and after a catch that takes every exception, so neither a
  // failure nor an ended run leaves later answers refused.
  answerTaken_ = false;
  if (!run) co_return;
  if (failure) qInfo().noquote() << QStringLiteral("The invitation could not be answered:") << errorLogText(failure);
  StoreMembershipState next = state();
  next.answering.reset();
  // Failure is tested first, so a failed accept and a failed decline both give answerFailed; only
  // a success tells joined from declined.
  const MembershipNotice::Kind kind = failure     ? MembershipNotice::Kind::answerFailed
                                      : accepting ? MembershipNotice::Kind::joined
                                                  : MembershipNotice::Kind::declined;
  next.notice = notice(kind, wanted.storeId, wanted.inviteId, failure);
  run.setState(next);
}

QCoro::Task<void> StoreMembershipBloc::leave(Run run, membership_event::Leave wanted) {
  StoreMembershipState busy = state();
  busy.leaving = wanted.storeId;
  run.setState(busy);
  const quelva::CancelToken token = run.token();
  std::exception_ptr failure;
  try {
    co_await stores_.removeMember(wanted.userId, wanted.storeId, token);
  } catch (...) {
    failure = std::current_exception();
  }
  // Released on success and failure alike, before the early return, so the merchant can try again
  // after a failed leave.
  leaveTaken_ = false;
  if (!run) co_return;
  if (failure) qInfo().noquote() << QStringLiteral("The store could not be left:") << errorLogText(failure);
  StoreMembershipState next = state();
  next.leaving.reset();
  // A leave concerns no invitation, so the invite id stays empty; the failure is null when the
  // store was left.
  next.notice = notice(failure ? MembershipNotice::Kind::leaveFailed : MembershipNotice::Kind::left, wanted.storeId,
                       QString(), failure);
  run.setState(next);
}

}  // namespace ravureda

#include "moc_store_membership_bloc.cpp"
