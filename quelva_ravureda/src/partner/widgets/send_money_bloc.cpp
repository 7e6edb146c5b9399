/*
 * Turns the dialog's events into new SendMoneyState values: typed or scanned recipients become
 * searches, a confirmed recipient plus an amount becomes a transfer. Work copies state(), changes
 * the copy and sets it again; after a wait the state is read afresh, because other events may have
 * changed it. searchNumber_ is shared by both kinds of search and settles which reply still
 * counts. sendTaken_ is raised in admit() and lowered when send() ends. Problems are stored as
 * kinds with their data and are worded later, when errorMessage() is read.
 */
#include "quelva_ravureda/src/partner/widgets/send_money_bloc.h"

#include "quelva/core/http_client.h"
#include "quelva/core/json.h"
#include "quelva/core/quelva.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/stores/store_repository.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/i18n/strings_app_users.h"
#include "quelva_ravureda/i18n/strings_partners_program.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <cmath>

namespace ravureda {

namespace {

// Looked up again on each call, so a text read after a language change comes in the new language.
const auto& sendMoneyDialogTexts() {
  return LocaleSettings::instance().currentTranslations().partnersProgram().actions().sendMoney().dialog();
}

// What the refusal table reads: the validation error's own text form (it
// holds every message the platform gave), else the failure's.
QString transferErrorTextForm(const std::exception_ptr& error) {
  // Rethrowing is how the stored exception gets its type back. The validation type is tried before
  // the general one, since its toString() says more than what().
  try {
    std::rethrow_exception(error);
  } catch (const quelva::QuelvaValidationException& validation) {
    return validation.toString();
  } catch (const std::exception& other) {
    return QString::fromUtf8(other.what());
  } catch (...) {
    // Something thrown that is no std::exception has no text; the empty form leaves the wording to
    // failureText() unless the refusal table knows it.
    return {};
  }
}

}  // namespace

// Words the problem at the moment of reading, so the dialog only has to render again after a
// language change. Nothing is returned while there is no problem.
std::optional<QString> SendMoneyState::errorMessage() const {
  if (!problem) return std::nullopt;
  const auto& texts = sendMoneyDialogTexts();
  switch (problem->kind) {
    case SendMoneyProblem::Kind::storeNotFound: return texts.storeNotFound();
    case SendMoneyProblem::Kind::invalidAmount: return texts.enterValidAmount();
    case SendMoneyProblem::Kind::mustKeepMinimum: return texts.mustKeepMinimum();
    case SendMoneyProblem::Kind::limitExceeded:
      return texts.limitExceededWithLimit(moneyText(MoneyForm::walletAmount, problem->available));
    // Leaves the switch for the wording below, which needs both stored forms of the failure.
    case SendMoneyProblem::Kind::transferFailed: break;
  }
  // A known refusal in the dialog's words; any other failure as the
  // merchant's language tells it (the platform's own messages included).
  return knownTransferRefusal(problem->refusalForm)
      .value_or(failureText(problem->reason, LocaleSettings::instance().currentTranslations()));
}

// A found user can be confirmed whatever was typed. Without one, just an email or phone will do,
// since a transfer can be addressed to those directly; an id that matched nobody can't be
// confirmed.
bool SendMoneyState::canConfirmRecipient() const {
  if (isSearching || isSending) return false;
  if (foundUser) return true;
  return (detectedType == UserInputType::email || detectedType == UserInputType::phone) &&
         !recipientText.trimmed().isEmpty();
}

SendMoneyBloc::SendMoneyBloc(quelva::HttpClient& client, quelva::UserRepository& users, quelva::StoreRepository& stores,
                             QObject* parent)
    : Bloc(SendMoneyState{}, EventOrder::inOrder, parent), client_(client), users_(users), stores_(stores) {}

// The pending search is cancelled before closing, as its timer callback would start new work on
// this holder.
SendMoneyBloc::~SendMoneyBloc() {
  debounce_.cancel();
  close();
}

// Returns a bare pointer: without a parent the caller must take ownership, as SendMoneyDialog does
// by making itself the parent.
SendMoneyBloc* SendMoneyBloc::overPlatformClient(QObject* parent) {
  const quelva::Quelva& platform = quelva::qv();
  return new SendMoneyBloc(platform.client(), platform.users(), platform.stores(), parent);
}

bool SendMoneyBloc::admit(const SendMoneyEvent& event) {
  if (std::holds_alternative<send_money_event::Send>(event)) {
    // One transfer per press: taken as it comes, before any later click.
    if (sendTaken_ || state().isSending) return false;
    // Raised here rather than in send(), because a second press can arrive while the first is
    // still queued and isSending is not set yet.
    sendTaken_ = true;
  }
  return true;
}

QCoro::Task<void> SendMoneyBloc::handle(SendMoneyEvent event, Run run) {
  using namespace send_money_event;
  if (const auto* changed = std::get_if<RecipientChanged>(&event)) {
    onRecipientChanged(changed->text);
  } else if (const auto* scanned = std::get_if<PayloadScanned>(&event)) {
    const QRCodePayload& payload = scanned->payload;
    // An empty code, or one of a type other than uid and store, leaves the state as it was.
    if (payload.data.isEmpty()) co_return;
    if (payload.type == u"uid") {
      // A search still waiting for typed text would otherwise start later and outnumber the one
      // for the scanned code.
      debounce_.cancel();
      SendMoneyState next = state();
      next.recipientText = payload.data;
      // The text must be in the state before the search starts: the reply is dropped unless the
      // field still holds what was searched for.
      run.setState(std::move(next));
      // The task is not awaited, so this event ends at once and later edits are handled while the
      // reply is on its way.
      searchRecipient(guard(), payload.data);
    } else if (payload.type == u"store") {
      debounce_.cancel();
      searchStore(guard(), payload.data);
    }
  } else if (std::holds_alternative<ConfirmRecipient>(event)) {
    SendMoneyState next = state();
    // Checked again here, since the state may have changed between the press and this event's
    // turn.
    if (!next.canConfirmRecipient()) co_return;
    // Either the user or the raw contact is set and the other cleared, so send() finds one
    // unambiguous recipient. A user found by email is confirmed as a user and later paid by id.
    if (next.foundUser) {
      next.confirmedUser = next.foundUser;
      next.confirmedInput.reset();
      next.confirmedInputType.reset();
    } else {
      next.confirmedUser.reset();
      next.confirmedInput = next.recipientText.trimmed();
      next.confirmedInputType = next.detectedType;
    }
    next.problem.reset();
    run.setState(std::move(next));
  } else if (std::holds_alternative<ChangeRecipient>(event)) {
    SendMoneyState next = state();
    // The recipient must stay put while a transfer to it is running. foundUser and the text are
    // kept, so the first step shows the earlier choice again.
    if (next.isSending) co_return;
    next.confirmedUser.reset();
    next.confirmedStore.reset();
    next.confirmedInput.reset();
    next.confirmedInputType.reset();
    run.setState(std::move(next));
  } else if (const auto* sendEvent = std::get_if<Send>(&event)) {
    QString amount = sendEvent->amount;
    QString note = sendEvent->note;
    co_await send(std::move(amount), std::move(note), run);
  }
}

// Each edit withdraws the found and the confirmed user, so a recipient chosen for the old text
// can't be paid under the new one. A problem stays until the next search begins, or goes at once
// when the field is emptied.
void SendMoneyBloc::onRecipientChanged(const QString& text) {
  debounce_.cancel();
  SendMoneyState next = state();
  const UserInputType kind = detectUserInputType(text);
  next.recipientText = text;
  next.detectedType = kind;
  next.foundUser.reset();
  next.confirmedUser.reset();
  next.confirmedInput.reset();
  next.confirmedInputType.reset();
  const bool empty = text.trimmed().isEmpty();
  if (empty) {
    next.isSearching = false;
    next.problem.reset();
  }
  guard().setState(std::move(next));
  if (empty) return;
  const auto delay = kind == UserInputType::email || kind == UserInputType::phone ? kContactSearchDelay : kIdSearchDelay;
  // Every edit restarts the wait. For an id typed as "ab" and then "abc" 200 ms later, the first
  // timer is cancelled and one search for "abc" starts 500 ms after the last key.
  debounce_ = timing::clock().singleShot(delay, this, [this, text] { searchRecipient(guard(), text); });
}

QCoro::Task<void> SendMoneyBloc::searchRecipient(Run guard, QString text) {
  // Taken before the empty check, so that blank text also makes the replies of older searches
  // count for nothing.
  const quint64 number = ++searchNumber_;
  const QString trimmed = text.trimmed();
  SendMoneyState next = state();
  if (trimmed.isEmpty()) {
    next.foundUser.reset();
    next.isSearching = false;
    next.problem.reset();
    guard.setState(std::move(next));
    co_return;
  }
  const UserInputType kind = detectUserInputType(trimmed);
  next.detectedType = kind;
  next.isSearching = true;
  next.problem.reset();
  guard.setState(std::move(next));

  quelva::Json query = quelva::Json::object();
  if (kind == UserInputType::email)
    query.set(QStringLiteral("email"), trimmed);
  else if (kind == UserInputType::phone)
    query.set(QStringLiteral("phone"), cleanedPhoneText(trimmed));
  else
    query.set(QStringLiteral("id"), trimmed);
  // Stays empty unless the reply is an object with a "user" object in it; a reply without one
  // means nobody was found.
  std::optional<quelva::User> found;
  try {
    auto request = client_.get(QStringLiteral("/actions/searchUser"), std::move(query), guard.token());
    const quelva::HttpResponse reply = co_await std::move(request);
    const quelva::Json body = reply.data();
    const quelva::Json user = body.isObject() ? body.value(QStringLiteral("user")) : quelva::Json();
    if (user.isObject()) found = quelva::User::fromJson(user);
  } catch (...) {
    // A failed search shows nothing: no card, no message.
    found.reset();
  }
  // The guard comes first: the holder may have closed during the wait, and the next check reads
  // its members.
  if (!guard) co_return;
  // Overtaken: a newer search or lookup started, or the field moved on.
  if (number != searchNumber_ || state().recipientText.trimmed() != trimmed) co_return;
  // Read afresh, since the copy from before the wait would undo what other events changed
  // meanwhile.
  next = state();
  next.isSearching = false;
  next.foundUser = std::move(found);
  next.problem.reset();
  guard.setState(std::move(next));
}

// Hands on the repository's own task instead of awaiting it here, so no coroutine of this holder
// has to stay alive for it.
QCoro::Task<quelva::User> SendMoneyBloc::refreshSender() { return users_.me(); }

// Needs two replies in a row, the store and then the user who owns it, because the transfer is
// paid to that user. Success confirms the recipient at once, without a ConfirmRecipient event.
QCoro::Task<void> SendMoneyBloc::searchStore(Run guard, QString storeId) {
  const quint64 number = ++searchNumber_;
  SendMoneyState next = state();
  next.isSearching = true;
  next.problem.reset();
  guard.setState(std::move(next));
  std::optional<quelva::Store> store;
  std::optional<quelva::User> owner;
  try {
    // The id came from a scanned code: find() puts it into the path as one
    // encoded segment, so it names a store and nothing else.
    auto findStore = stores_.find(storeId, guard.token());
    store = co_await std::move(findStore);
    if (guard) {
      auto findOwner = users_.find(store->userId, guard.token());
      owner = co_await std::move(findOwner);
    }
  } catch (...) {
    owner.reset();
  }
  if (!guard || number != searchNumber_) co_return;
  next = state();
  next.isSearching = false;
  // Both are required: when the owner's lookup fails, the store is already set but there is nobody
  // to pay.
  if (store && owner) {
    // Also kept as the found user, so the owner's card is shown if the user goes back to change
    // the recipient.
    next.foundUser = owner;
    next.confirmedUser = owner;
    next.confirmedStore = store;
    next.confirmedInput.reset();
    next.confirmedInputType.reset();
    next.problem.reset();
  } else {
    next.problem = SendMoneyProblem{SendMoneyProblem::Kind::storeNotFound};
  }
  guard.setState(std::move(next));
}

// Ends a taken Send however the send ends. (A member type rather than a local
// one: the send's coroutine frame, a type with linkage, holds it.)
struct SendMoneyBloc::SendEnd {
  // A plain pointer back to the holder whose flag is lowered.
  SendMoneyBloc* holder;
  ~SendEnd() { holder->sendTaken_ = false; }
};

QCoro::Task<void> SendMoneyBloc::send(QString amountText, QString noteText, Run run) {
  // Declared first, so each early return below lowers sendTaken_ too and the next press is taken.
  const SendEnd end{this};
  SendMoneyState next = state();
  if (!next.isRecipientConfirmed()) co_return;
  bool parsed = false;
  const double amount = amountText.trimmed().toDouble(&parsed);
  if (!parsed || !std::isfinite(amount) || amount <= 0) {
    next.problem = SendMoneyProblem{SendMoneyProblem::Kind::invalidAmount};
    run.setState(std::move(next));
    co_return;
  }
  const auto& session = users_.auth();
  if (!session) co_return;
  const double available = availableAmount(session->user.wallet.balance);
  // Checked before the limit; with nothing available, the limit message would name a useless
  // amount.
  if (available <= 0) {
    next.problem = SendMoneyProblem{SendMoneyProblem::Kind::mustKeepMinimum};
    run.setState(std::move(next));
    co_return;
  }
  // An amount equal to the limit passes. With 150 available, 200 is refused, and 150 travels in
  // the problem so that the message can name it.
  if (amount > available) {
    next.problem = SendMoneyProblem{SendMoneyProblem::Kind::limitExceeded, available};
    run.setState(std::move(next));
    co_return;
  }
  next.isSending = true;
  next.problem.reset();
  // Copied, not moved: the recipient is still read from next below.
  run.setState(next);

  std::optional<QString> recipientId;
  std::optional<QString> recipientEmail;
  std::optional<QString> recipientPhone;
  if (next.confirmedUser) {
    // The id wins over a contact, and at most one of the three recipient fields is filled.
    recipientId = next.confirmedUser->id;
  } else if (next.confirmedInput && next.confirmedInputType == UserInputType::email) {
    recipientEmail = next.confirmedInput;
  } else if (next.confirmedInput && next.confirmedInputType == UserInputType::phone) {
    // As the search sent it: the platform keeps phones as bare digits, and
    // the number must name the user the preview promised.
    recipientPhone = cleanedPhoneText(*next.confirmedInput);
  }
  const QString trimmedNote = noteText.trimmed();
  const std::optional<QString> note = trimmedNote.isEmpty() ? std::nullopt : std::optional<QString>(trimmedNote);
  // Kept beyond the catch, so that success and failure share the guard check and the fresh state
  // below.
  std::exception_ptr failure;
  try {
    auto transfer = users_.transferMoney(amount, note, recipientId, recipientEmail, recipientPhone, run.token());
    co_await std::move(transfer);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) co_return;
  next = state();
  if (failure) {
    next.isSending = false;
    next.problem = SendMoneyProblem{SendMoneyProblem::Kind::transferFailed, 0, transferErrorTextForm(failure),
                                    failureReason(failure)};
  } else {
    // isSending stays true after a success: the form remains locked and admit() refuses another
    // Send until the dialog closes on sentAmount.
    next.sentAmount = amount;
  }
  run.setState(std::move(next));
}

}  // namespace ravureda

#include "moc_send_money_bloc.cpp"
