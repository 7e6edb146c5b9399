/*
 * Runs the editor's reads and its save as coroutines, and converts between typed rate texts and
 * stored prices. Events pass admit, then handle, which hands them to the matching coroutine. That
 * coroutine awaits its request, checks that its run still stands, and publishes a changed copy of
 * the current state. In edit mode a save lays the texts over the prices that load kept in the
 * record, so it needs a finished load. busy and submitQueued_ together keep a second save out.
 */
#include "quelva_ravureda/src/shipping_prices/create/shipping_price_editor_bloc.h"

#include "quelva/core/cancel_token.h"
#include "quelva/core/list_response.h"
#include "quelva/core/number.h"
#include "quelva/core/quelva.h"
#include "quelva/places/place_repositories.h"
#include "quelva/shipping/shipping_price_repository.h"
#include "quelva_ravureda/src/core/helpers/validators.h"

namespace ravureda {

std::optional<quelva::Number> shippingPriceRateFromText(const QString& text) {
  const QString trimmed = text.trimmed();
  // A blank field means no rate, not a rate of zero: "  " gives nullopt, while " 500 " is read as
  // "500".
  if (trimmed.isEmpty()) return std::nullopt;
  return readFieldNumber(trimmed);
}

// The result starts empty, so a stored country or state missing from the texts is dropped; that is
// how a removal gets saved. With A and B stored and only A in the texts, as home "500" and desk
// "", the result holds A alone, with home 500 and no desk rate.
quelva::ShippingPrices shippingPricesFromTexts(const QList<ShippingPriceCountryTexts>& countries,
                                               const quelva::ShippingPrices& stored) {
  quelva::ShippingPrices prices;
  for (const ShippingPriceCountryTexts& country : countries) {
    // operator[] creates the country's entry even when the loop below adds nothing, which keeps a
    // country without states in the table.
    QMap<QString, quelva::ShippingStateRates>& states = prices[country.countryCode];
    const QMap<QString, quelva::ShippingStateRates> storedStates = stored.value(country.countryCode);
    for (const auto& [stateCode, texts] : country.states) {
      quelva::ShippingStateRates rates = storedStates.value(stateCode);
      rates.home = shippingPriceRateFromText(texts.home);
      rates.desk = shippingPriceRateFromText(texts.desk);
      rates.pickup = shippingPriceRateFromText(texts.pickup);
      states.insert(stateCode, std::move(rates));
    }
  }
  return prices;
}

// An absent rate becomes an empty text, which shippingPriceRateFromText reads back as absent, so
// an untouched empty field stays empty through a save.
QString shippingPriceRateText(const std::optional<quelva::Number>& rate) { return rate ? rate->toText() : QString(); }

QList<ShippingPriceCountryTexts> shippingPriceTextsOf(const quelva::ShippingPrice& price) {
  QList<ShippingPriceCountryTexts> out;
  for (auto country = price.prices.cbegin(); country != price.prices.cend(); ++country) {
    ShippingPriceCountryTexts texts{country.key(), {}};
    // A QMap is walked in key order, so states come back sorted by code as text ("10" before "9"),
    // not in the order the merchant added them.
    for (auto state = country.value().cbegin(); state != country.value().cend(); ++state)
      texts.states.append({state.key(), ShippingStateRateTexts{shippingPriceRateText(state.value().home),
                                                               shippingPriceRateText(state.value().desk),
                                                               shippingPriceRateText(state.value().pickup)}});
    out.append(texts);
  }
  return out;
}

bool ShippingPriceStatesOffer::operator==(const ShippingPriceStatesOffer& other) const {
  return serial == other.serial && countryCode == other.countryCode && states == other.states && error == other.error;
}

// Exception pointers are equal when they refer to the same exception object, so two failures with
// the same message still differ. A field added to the state must be added here too, or a change in
// it goes unnoticed by this comparison.
bool ShippingPriceEditorState::operator==(const ShippingPriceEditorState& other) const {
  return shippingPriceId == other.shippingPriceId && busy == other.busy && error == other.error &&
         record == other.record && outcome == other.outcome && countries == other.countries &&
         countriesError == other.countriesError && statesOffer == other.statesOffer && stateLists == other.stateLists;
}

// In edit mode the state starts out busy, so canSave refuses a save even before load runs. The
// initializer is positional and must follow the field order of the state. A repository passed in
// is kept as a plain pointer and must outlive this object.
ShippingPriceEditorBloc::ShippingPriceEditorBloc(QString storeId, std::optional<QString> shippingPriceId,
                                                 quelva::ShippingPriceRepository* repository, QObject* parent)
    : Bloc(ShippingPriceEditorState{shippingPriceId, shippingPriceId.has_value(), nullptr, std::nullopt,
                                    ShippingPriceEditorState::Outcome::none},
           EventOrder::inOrder, parent),
      storeId_(std::move(storeId)),
      repository_(repository ? repository : &quelva::qv().shippingPrices()) {
  if (shippingPriceId) add(shipping_price_editor_event::Load{});
  add(shipping_price_editor_event::LoadCountries{});
}

bool ShippingPriceEditorBloc::admit(const ShippingPriceEditorEvent& event) {
  // Refusing Load in create mode keeps load's dereference of shippingPriceId valid.
  if (std::holds_alternative<shipping_price_editor_event::Load>(event)) return state().isUpdate();
  if (!std::holds_alternative<shipping_price_editor_event::Submit>(event)) return true;
  // A save may wait behind a read of state names, but a second press
  // before it starts, or while it runs, is ignored.
  if (!state().canSave() || submitQueued_) return false;
  // busy turns true only once submit starts, so this flag covers the wait between admission and
  // start.
  submitQueued_ = true;
  return true;
}

QCoro::Task<void> ShippingPriceEditorBloc::handle(ShippingPriceEditorEvent event, Run run) {
  if (std::holds_alternative<shipping_price_editor_event::Load>(event)) {
    co_await load(run);
  } else if (std::holds_alternative<shipping_price_editor_event::LoadCountries>(event)) {
    co_await loadCountries(run);
  } else if (auto* offer = std::get_if<shipping_price_editor_event::OfferStates>(&event)) {
    co_await offerStates(std::move(*offer), run);
  } else if (auto* states = std::get_if<shipping_price_editor_event::LoadStates>(&event)) {
    co_await loadStates(std::move(states->countryCode), run);
  } else {
    // Submit is the one alternative left here. A new event type needs its own branch above, or
    // std::get throws.
    co_await submit(std::get<shipping_price_editor_event::Submit>(std::move(event)), run);
  }
}

// Leaves the record as it was: after a failed save canSave holds again and the merchant can retry,
// while after a failed first read the record is still absent and saving stays refused.
void ShippingPriceEditorBloc::keepFailure(const Run& run, std::exception_ptr failure) {
  if (!run) return;
  ShippingPriceEditorState failed = state();
  failed.busy = false;
  failed.error = std::move(failure);
  run.setState(std::move(failed));
}

QCoro::Task<void> ShippingPriceEditorBloc::load(Run run) {
  ShippingPriceEditorState next = state();
  next.busy = true;
  next.error = nullptr;
  run.setState(next);
  const QString id = *state().shippingPriceId;
  const quelva::CancelToken token = run.token();
  try {
    quelva::ShippingPrice record = co_await repository_->find(id, token);
    if (!run) co_return;
    // Starts from the current state rather than from next, so that anything published during the
    // wait is kept.
    ShippingPriceEditorState done = state();
    done.busy = false;
    done.record = std::move(record);
    run.setState(std::move(done));
  } catch (...) {
    keepFailure(run, std::current_exception());
  }
}

QCoro::Task<void> ShippingPriceEditorBloc::submit(shipping_price_editor_event::Submit submit, Run run) {
  // Cleared before the check below, so that an early return does not block later saves.
  submitQueued_ = false;
  if (!state().canSave()) co_return;
  ShippingPriceEditorState next = state();
  next.busy = true;
  next.error = nullptr;
  run.setState(next);
  const quelva::ShippingPrices prices =
      shippingPricesFromTexts(submit.countries, state().record ? state().record->prices : quelva::ShippingPrices{});
  const quelva::CancelToken token = run.token();
  try {
    ShippingPriceEditorState::Outcome outcome = ShippingPriceEditorState::Outcome::created;
    if (state().isUpdate()) {
      // canSave has ensured that the record exists. This reference points into the state, so it is
      // used only before the await, during which the state may be replaced.
      const quelva::ShippingPrice& record = *state().record;
      quelva::ShippingPriceUpdate update;
      update.name = submit.name;
      // The screen's texts carry no logo or status, so both go back as they were read.
      update.logoUrl = record.logoUrl;
      update.status = record.status;
      update.prices = prices;
      const QString id = *state().shippingPriceId;
      const quelva::ShippingPriceRepository::UpdateOptions options;
      co_await repository_->update(update, id, options, token);
      outcome = ShippingPriceEditorState::Outcome::updated;
    } else {
      quelva::ShippingPriceCreate create;
      create.name = submit.name;
      create.storeId = storeId_;
      create.status = quelva::ShippingPriceStatus::published;
      create.prices = prices;
      const quelva::Json params;
      co_await repository_->create(create, params, token);
    }
    if (!run) co_return;
    ShippingPriceEditorState done = state();
    done.busy = false;
    done.outcome = outcome;
    run.setState(std::move(done));
  } catch (...) {
    keepFailure(run, std::current_exception());
  }
}

QCoro::Task<void> ShippingPriceEditorBloc::loadCountries(Run run) {
  const quelva::CancelToken token = run.token();
  try {
    const quelva::ListOptions options;
    quelva::ListResponse<quelva::Country> reply = co_await quelva::qv().countries().list(options, token);
    if (!run) co_return;
    ShippingPriceEditorState done = state();
    done.countries = std::move(reply.data);
    done.countriesError = nullptr;
    run.setState(std::move(done));
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    if (!run) co_return;
    ShippingPriceEditorState failed = state();
    // Kept apart from error and busy, so a failed country read does not block a save.
    failed.countriesError = failure;
    run.setState(std::move(failed));
  }
}

QCoro::Task<void> ShippingPriceEditorBloc::offerStates(shipping_price_editor_event::OfferStates offer, Run run) {
  ShippingPriceStatesOffer answer;
  // Counted before the request, so a failed ask gets its own serial too. The first is 1, which
  // differs from the 0 the screen's handledOffer_ starts with.
  answer.serial = ++offers_;
  answer.countryCode = offer.countryCode;
  QList<quelva::places::State> all;
  const quelva::CancelToken token = run.token();
  try {
    quelva::ListOptions options;
    options.params = quelva::Json::object();
    options.params.set(QStringLiteral("countryCode"), offer.countryCode);
    quelva::ListResponse<quelva::places::State> reply = co_await quelva::qv().states().list(options, token);
    if (!run) co_return;
    // Copied before the loop moves states out of the reply. If A is chosen and the reply holds A,
    // B and C, the sheet is offered B and C, while stateLists gets all three to name the rows.
    all = reply.data;
    for (quelva::places::State& state : reply.data)
      if (!offer.chosen.contains(state.code)) answer.states.append(std::move(state));
  } catch (...) {
    answer.error = std::current_exception();
  }
  if (!run) co_return;
  ShippingPriceEditorState next = state();
  // A failed read leaves a list from an earlier read in place.
  if (!answer.error) next.stateLists.insert(offer.countryCode, std::move(all));
  next.statesOffer = std::move(answer);
  run.setState(std::move(next));
}

QCoro::Task<void> ShippingPriceEditorBloc::loadStates(QString countryCode, Run run) {
  // offerStates fills the same map, so a country whose sheet was already answered needs no second
  // request. A failed read adds no entry, so a later LoadStates tries again.
  if (state().stateLists.contains(countryCode)) co_return;
  const quelva::CancelToken token = run.token();
  try {
    quelva::ListOptions options;
    options.params = quelva::Json::object();
    options.params.set(QStringLiteral("countryCode"), countryCode);
    quelva::ListResponse<quelva::places::State> reply = co_await quelva::qv().states().list(options, token);
    if (!run) co_return;
    ShippingPriceEditorState next = state();
    next.stateLists.insert(countryCode, std::move(reply.data));
    run.setState(std::move(next));
  } catch (...) {
    // The rows keep their codes; the states sheet reports its own failure.
  }
}

}  // namespace ravureda

#include "moc_shipping_price_editor_bloc.cpp"
