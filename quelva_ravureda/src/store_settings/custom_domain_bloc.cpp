/*
 * Takes a store's custom domain through its setup: events become platform requests, and the
 * replies become the panel's state. A request event is marked as running in admit(); handle() then
 * publishes its busy flag and starts the matching coroutine without awaiting it. That coroutine
 * lets ask() wait for the reply and word a failure, then clears mark and flag and publishes the
 * outcome. Loading the status stands apart: it takes no mark, shows no busy flag and gives no
 * notice when it fails.
 */
#include "quelva_ravureda/src/store_settings/custom_domain_bloc.h"

#include "quelva/core/quelva_validation_exception.h"
#include "quelva/core/validation_conversion.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"

#include <algorithm>

namespace ravureda {

using DomainNoticeKind = CustomDomainNotice::Kind;

namespace {

// A refused domain: the platform's messages joined by a blank; any other
// failure in the platform's own words.
CustomDomainNotice customDomainSubmitFailure(std::exception_ptr error) {
  // The conversion is called for what it throws: a validation exception ends in the first handler,
  // its messages "A" and "B" becoming "A B". Whatever else it throws is swallowed, and the
  // original error is worded below.
  try {
    quelva::ValidationPolicy policy;
    policy.lenient = true;
    quelva::rethrowAsValidation(error, policy);
  } catch (const quelva::QuelvaValidationException& refused) {
    return CustomDomainNotice{DomainNoticeKind::refused, refused.messages().join(QLatin1Char(' '))};
  } catch (...) {
  }
  return CustomDomainNotice{DomainNoticeKind::failed, domainFailureMessage(error)};
}

// The platform's "message", else the failure in the current language.
CustomDomainNotice customDomainPlatformWords(std::exception_ptr error) {
  return CustomDomainNotice{DomainNoticeKind::failed, domainFailureMessage(error)};
}

// The failure's own text form.
CustomDomainNotice customDomainFailureText(std::exception_ptr error) {
  return CustomDomainNotice{DomainNoticeKind::failed, errorText(error)};
}

}  // namespace

// The repository and the stores holder are kept by reference, so both must outlive this object.
// Unlike a holder that loads at once, this one waits for its first event.
CustomDomainBloc::CustomDomainBloc(quelva::StoreRepository& repository, ReravuzaStoresBloc& stores, QString storeId,
                                   QObject* parent)
    : Bloc(CustomDomainState{}, EventOrder::inOrder, parent),
      repository_(repository),
      stores_(stores),
      storeId_(std::move(storeId)) {}

CustomDomainBloc::~CustomDomainBloc() { close(); }

// The mark is the event's variant index, so a Verify may run beside a CheckDns but not beside a
// second Verify, whatever the events carry. It stays set until the request's own coroutine erases
// it.
bool CustomDomainBloc::admit(const CustomDomainEvent& event) {
  using namespace custom_domain_event;
  const bool request = std::holds_alternative<Submit>(event) || std::holds_alternative<CheckDns>(event) ||
                       std::holds_alternative<Verify>(event) || std::holds_alternative<Remove>(event);
  if (!request) return true;
  // Refused, not queued, while the same request is waiting or running: a
  // second press sends nothing.
  return running_.insert(event.index()).second;
}

QCoro::Task<void> CustomDomainBloc::handle(CustomDomainEvent event, Run run) {
  using namespace custom_domain_event;
  // The requests run as the holder's own work: later events do not wait.
  CustomDomainState next = state();
  if (const auto* load = std::get_if<LoadStatus>(&event)) {
    loadStatus(guard(), load->initialName);
  } else if (const auto* submitted = std::get_if<Submit>(&event)) {
    next.submitting = true;
    // Published before submit() starts. The coroutine reads the state afresh when it ends, and if
    // it ended early, publishing this copy afterwards would bring the busy flag back for good. The
    // other requests keep the same order.
    run.setState(next);
    submit(guard(), submitted->name);
  } else if (const auto* chosen = std::get_if<SelectMethod>(&event)) {
    next.method = chosen->method;
    // The check results belong to the method that was chosen before, so they go with it.
    next.checks.clear();
    run.setState(std::move(next));
  } else if (const auto* shown = std::get_if<ShowStep>(&event)) {
    // The steps run from 0 to 2: a 5 becomes 2, a -1 becomes 0.
    next.step = std::clamp(shown->step, 0, 2);
    run.setState(std::move(next));
  } else if (std::holds_alternative<CheckDns>(event)) {
    next.checking = true;
    next.checks.clear();
    // Copied, not moved, because the method is still read from `next` on the following line.
    run.setState(next);
    checkDns(guard(), next.method);
  } else if (std::holds_alternative<Verify>(event)) {
    next.verifying = true;
    run.setState(next);
    verify(guard());
  } else if (std::holds_alternative<Remove>(event)) {
    next.removing = true;
    run.setState(next);
    remove(guard());
  }
  co_return;
}

// Each notice takes the next number, so two with the same kind and words, say numbers 3 and 4, can
// still be told apart.
CustomDomainState CustomDomainBloc::noticed(CustomDomainState state, CustomDomainNotice::Kind kind, QString detail) {
  state.notice = CustomDomainNotice{kind, std::move(detail), ++notices_};
  return state;
}

// Brings the stores holder up to date after a request. A store in the reply is set directly, which
// spares a refresh; without one, a refresh is asked for unless the caller accepts only a store, as
// the DNS check does.
void CustomDomainBloc::handOver(const quelva::Json& reply, bool onlyWithStore) {
  const quelva::Json store = reply.value(QStringLiteral("store"));
  if (store.isObject()) {
    stores_.add(stores_event::Set{quelva::Store::fromJson(store)});
    return;
  }
  if (!onlyWithStore) stores_.add(stores_event::RefreshCurrentStore{});
}

QCoro::Task<void> CustomDomainBloc::loadStatus(Run guard, QString initialName) {
  quelva::Json reply;
  try {
    auto request = repository_.getCustomDomainStatus(storeId_, guard.token());
    reply = co_await std::move(request);
  } catch (...) {
    // The panel stays as it was.
    co_return;
  }
  if (!guard) co_return;
  CustomDomainState next = state();
  const quelva::Json domain = reply.value(QStringLiteral("domain"));
  const quelva::Json name = domain.isObject() ? domain.value(QStringLiteral("name")) : quelva::Json();
  // A missing or blank name leaves the one loaded earlier in place.
  if (name.isString() && !name.toString().trimmed().isEmpty()) next.loadedName = name.toString();
  takeInstructions(next, reply);
  const bool named = next.loadedName || !initialName.trimmed().isEmpty();
  // Verified goes to step 2, a known domain to 1, nothing known to 0. With no domain in the reply,
  // not verified and an initial name of "shop", the panel opens at step 1.
  next.step = replyFlag(reply, QStringLiteral("verified")) ? 2 : named ? 1 : 0;
  guard.setState(std::move(next));
}

// The shared middle part of the four marked requests. A failure of the request does not leave as
// an exception: the caller gets either a reply or a worded failure, and tells them apart by
// testing the reply.
QCoro::Task<CustomDomainBloc::Answer> CustomDomainBloc::ask(Run guard, QCoro::Task<quelva::Json> request,
                                                            StoreHandOver handing, FailureWords explain) {
  Answer answer;
  try {
    answer.reply = co_await std::move(request);
    // Inside the try on purpose: if handing the store over throws, that counts as a failure too.
    // Nothing is handed over once the guard has ended.
    if (guard) handOver(*answer.reply, handing == StoreHandOver::onlyWithStore);
  } catch (...) {
    // The reply may already be set when the hand-over threw; left in place, it would make the
    // caller report success.
    answer.reply.reset();
    answer.failure = explain(std::current_exception());
  }
  co_return answer;
}

// Reads the methods and instructions of a reply into `state`.
void CustomDomainBloc::takeInstructions(CustomDomainState& state, const quelva::Json& reply) {
  const quelva::Json instructions = reply.value(QStringLiteral("dnsInstructions"));
  state.instructions = instructions.isObject() ? instructions : quelva::Json::object();
  state.methods = availableDomainMethods(reply);
  // Runs after the methods were replaced, since the choice is matched against the new list.
  state.method = fixedUpDomainMethod(state.methods, state.method);
}

QCoro::Task<void> CustomDomainBloc::submit(Run guard, QString name) {
  auto request = repository_.addCustomDomain(name, storeId_, guard.token());
  auto asking = ask(guard, std::move(request), StoreHandOver::orRefresh,
                    customDomainSubmitFailure);
  const Answer answer = co_await std::move(asking);
  if (!guard) co_return;
  // Without this, admit() would refuse every later Submit. The empty event is built only for its
  // index.
  running_.erase(CustomDomainEvent(custom_domain_event::Submit{}).index());
  CustomDomainState next = state();
  next.submitting = false;
  if (!answer.reply) {
    // The kind is taken from the answer here, because a submit tells a refused domain from any
    // other failure.
    guard.setState(noticed(std::move(next), answer.failure.kind, answer.failure.detail));
    co_return;
  }
  takeInstructions(next, *answer.reply);
  next.step = 1;
  guard.setState(noticed(std::move(next), DomainNoticeKind::domainAdded));
}

// The method comes by value, so choosing another one while the check runs does not alter the
// request.
QCoro::Task<void> CustomDomainBloc::checkDns(Run guard, QString method) {
  auto request = repository_.checkDnsRecords(method, storeId_, guard.token());
  auto asking = ask(guard, std::move(request), StoreHandOver::onlyWithStore,
                    customDomainPlatformWords);
  const Answer answer = co_await std::move(asking);
  if (!guard) co_return;
  running_.erase(CustomDomainEvent(custom_domain_event::CheckDns{}).index());
  CustomDomainState next = state();
  next.checking = false;
  if (!answer.reply) {
    guard.setState(noticed(std::move(next), DomainNoticeKind::failed, answer.failure.detail));
    co_return;
  }
  next.checks = dnsRecordChecks(*answer.reply);
  next.resolved = replyFlag(*answer.reply, QStringLiteral("allResolved"));
  // Verified outranks the records: both flags true gives verified, only allResolved gives
  // allRecordsFound, neither gives recordsMissing.
  const DomainNoticeKind kind = replyFlag(*answer.reply, QStringLiteral("verified")) ? DomainNoticeKind::verified
                    : next.resolved                                      ? DomainNoticeKind::allRecordsFound
                                                                         : DomainNoticeKind::recordsMissing;
  guard.setState(noticed(std::move(next), kind));
}

QCoro::Task<void> CustomDomainBloc::verify(Run guard) {
  auto request = repository_.verifyCustomDomain(storeId_, guard.token());
  auto asking = ask(guard, std::move(request), StoreHandOver::orRefresh,
                    customDomainFailureText);
  const Answer answer = co_await std::move(asking);
  if (!guard) co_return;
  running_.erase(CustomDomainEvent(custom_domain_event::Verify{}).index());
  CustomDomainState next = state();
  next.verifying = false;
  if (!answer.reply) next = noticed(std::move(next), DomainNoticeKind::failed, answer.failure.detail);
  // Not verified yet: nothing to say, the row keeps its check button.
  else if (replyFlag(*answer.reply, QStringLiteral("verified"))) next = noticed(std::move(next), DomainNoticeKind::verified);
  // Published in every case, as the cleared flag must reach the panel even when there is no
  // notice.
  guard.setState(std::move(next));
}

QCoro::Task<void> CustomDomainBloc::remove(Run guard) {
  auto request = repository_.removeCustomDomain(storeId_, guard.token());
  auto asking = ask(guard, std::move(request), StoreHandOver::orRefresh,
                    customDomainFailureText);
  const Answer answer = co_await std::move(asking);
  if (!guard) co_return;
  running_.erase(CustomDomainEvent(custom_domain_event::Remove{}).index());
  CustomDomainState next = state();
  next.removing = false;
  // By now ask() has already passed the reply's store, or a refresh, to the stores holder, so the
  // notice follows that event.
  guard.setState(answer.reply ? noticed(std::move(next), DomainNoticeKind::removed)
                              : noticed(std::move(next), DomainNoticeKind::failed, answer.failure.detail));
}

}  // namespace ravureda

#include "moc_custom_domain_bloc.cpp"
