/*
 * Turns the form's events into new states, loads the address records and shipping price tables
 * those events call for, has the working copy priced and saves it. An event passes admit and then
 * handle, which gives a save and an on-demand calculation their own coroutines and sends the rest
 * through edit and apply. edit changes a copy of the state and answers with the follow-up work
 * that is due; apply publishes the copy and starts that work. The loaders run beside the event
 * queue, so after a wait they check their guard and copy state() afresh. productCache_ links the
 * lines to their price tables and custom fields.
 */
#include "quelva_ravureda/src/orders/update/order_form_bloc.h"

#include "quelva/core/client_id.h"
#include "quelva/core/http_error.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/orders/order_repository.h"
#include "quelva/places/place_repositories.h"
#include "quelva/products/product_repository.h"
#include "quelva/shipping/shipping_price_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_create_or_update_order_form.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"

#include <QDebug>

#include <algorithm>

namespace ravureda {

using quelva::Json;
using quelva::Order;
using quelva::OrderItem;
using quelva::QuelvaValidationException;
using quelva::QuelvaViolation;
using namespace std::chrono_literals;
namespace form_ev = order_form_event;

namespace {

// An automatic calculation fails quietly: the developer log only.
void logOrderFormCalculationFailure(std::exception_ptr failure) {
  qDebug().noquote() << "Auto-recalculation error: " + errorLogText(failure);
}

// The text is trimmed first, so " 16 " counts as an integer, while an empty text, "16a" or a
// number too large for int does not. usesBuiltInTable reads the city through this test.
bool orderFormIsInteger(const QString& text) {
  bool ok = false;
  text.trimmed().toInt(&ok);
  return ok;
}

// Two violations come out as "customerPhone: required, null: rejected"; a violation tied to no
// field is printed under "null".
QString orderFormViolationsLine(const QuelvaValidationException& error) {
  QStringList parts;
  for (const QuelvaViolation& v : error.errors())
    parts << v.field.value_or(QStringLiteral("null")) + QStringLiteral(": ") + v.message;
  return parts.join(QStringLiteral(", "));
}

// Rethrows the stored failure because an exception_ptr can be sorted by type only in a catch
// clause. A validation failure keeps its violations by field, so the two validation forms leave
// here as one type; everything else is reduced to a reason text.
OrderFormSaveError orderFormSaveErrorOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const QuelvaValidationException& validation) {
    qDebug().noquote() << "Caught QuelvaValidationException: " + orderFormViolationsLine(validation);
    return validation;
  } catch (const quelva::HttpError& http) {
    // An HTTP error that does not read as a Laravel validation reply falls through to the plain
    // reason below.
    if (const auto laravel = LaravelValidationError::fromRequestError(http)) {
      QuelvaValidationException converted = laravel->toQuelvaValidationException();
      qDebug().noquote() << "Converted LaravelValidationError to QuelvaValidationException: " +
                                orderFormViolationsLine(converted);
      return converted;
    }
    return OrderFormSaveFailure{failureReason(error)};
  } catch (...) {
    return OrderFormSaveFailure{failureReason(error)};
  }
}

}  // namespace

// The base class is initialised before the members, so order and services.store.id are read while
// services is still whole; it is moved into services_ only afterwards. The calculation's callbacks
// read state() when they run, so a delayed request prices the form as it stands then, not as it
// stood when the calculation was triggered.
OrderFormBloc::OrderFormBloc(OrderFormServices services, std::optional<Order> order, QObject* parent)
    : Bloc(OrderFormState::initial(order, services.store.id), EventOrder::inOrder, parent),
      services_(std::move(services)),
      calculation_(this, 500ms,
                   {.request = [this] { return services_.orders->calculate(state().calculation()); },
                    .apply =
                        [this](const quelva::OrderPricing& pricing) {
                          // Starts from the state at the time of the reply, so edits made while
                          // the platform was pricing are not rolled back.
                          OrderFormState next = state();
                          next.applyPricing(pricing);
                          guard().setState(std::move(next));
                        },
                    .ready = [this] { return !state().items.isEmpty() && !state().shippingState.isEmpty(); },
                    .automaticFailed = [](std::exception_ptr failure) { logOrderFormCalculationFailure(failure); },
                    .automaticEnded = {}}) {
  // productCache_ is still empty here, so this yields the store's own fields or an empty list.
  // refreshShippingPriceTable works the list out again once the lines' products are fetched.
  OrderFormState first = state();
  first.sources.customFieldsConfig = customFieldsConfig(first.items);
  guard().setState(std::move(first));
  // After the first frame, so the host shows the form before any request leaves.
  QMetaObject::invokeMethod(this, [this] { start(); }, Qt::QueuedConnection);
  // The same condition as .ready above: an order opened with lines and a state is priced without
  // waiting for an edit.
  if (!state().items.isEmpty() && !state().shippingState.isEmpty()) calculation_.trigger();
}

OrderFormBloc::~OrderFormBloc() {
  close();
  calculation_.cancel();
}

// Chooses where the address comes from. A store that lists no countries works with the built-in
// table, and an empty country becomes DZ. Otherwise the platform's countries are loaded, and for a
// country other than DZ its states as well.
void OrderFormBloc::start() {
  // The call was queued by the constructor, so the bloc may have been closed in between. A
  // destroyed bloc needs no check: Qt drops queued calls whose context object is gone.
  if (isClosed()) return;
  if (storeCountries().isEmpty()) {
    if (state().shippingCountry.isEmpty()) {
      OrderFormState next = state();
      next.shippingCountry = QStringLiteral("DZ");
      guard().setState(std::move(next));
    }
  } else {
    loadCountries();
    const QString code = !state().shippingCountry.isEmpty()
                             ? state().shippingCountry.toUpper()
                             : (services_.store.configs ? services_.store.configs->selectedCountry.value_or(QString()).toUpper()
                                                        : QString());
    if (!code.isEmpty() && code != QLatin1String("DZ")) {
      loadStates(code);
      // A stored order brings its state along, so the cities are asked for without waiting for the
      // states. loadCities records the state in loadedStateCode_, which keeps loadStates from
      // asking for the same cities again.
      if (!state().shippingState.isEmpty()) loadCities(code, state().shippingState);
    }
  }
  refreshShippingPriceTable();
}

// The list is also empty when the store has no configs, and an empty list is what switches the
// form to the built-in table.
QStringList OrderFormBloc::storeCountries() const {
  QStringList codes;
  if (services_.store.configs)
    for (const auto& country : services_.store.configs->countries) codes << country.code.toUpper();
  return codes;
}

bool OrderFormBloc::usesBuiltInTable() const { return usesBuiltInTable(state()); }

// One of three conditions is enough. With FR among the store's countries and chosen, the city
// "Lyon" gives false, but "1601" gives true, because an integer city decides for the built-in
// table whatever the country is.
bool OrderFormBloc::usesBuiltInTable(const OrderFormState& s) const {
  return storeCountries().isEmpty() || s.shippingCountry.isEmpty() || orderFormIsInteger(s.shippingCity);
}

// Lets one save through at a time. saveQueued_ covers the stretch from admission to the start of
// save, and the inProgress status covers the stretch from there to the outcome. Other events pass
// unhindered.
bool OrderFormBloc::admit(const OrderFormEvent& event) {
  if (!std::holds_alternative<form_ev::Save>(event)) return true;
  if (saveQueued_ || state().saveStatus == FutureStatus::inProgress) return false;
  saveQueued_ = true;
  return true;
}

// save is awaited, so events behind it in the in-order queue wait for its outcome. The on-demand
// calculation is started without co_await, and the handler returns while it is still running.
QCoro::Task<void> OrderFormBloc::handle(OrderFormEvent event, Run run) {
  if (std::holds_alternative<form_ev::Save>(event)) {
    co_await save(run);
    co_return;
  }
  if (std::holds_alternative<form_ev::Recalculate>(event)) {
    // Apart from the queue: edits go on while the platform prices.
    recalculateOnDemand();
    co_return;
  }
  // The edit is made on a copy. When edit answers none, the copy is thrown away and no state is
  // published.
  OrderFormState next = state();
  if (const std::optional<After> after = edit(next, event)) apply(run, std::move(next), *after);
}

// The order matters: ensureStates, refreshShippingPriceTable and the calculation read state(), so
// the new state has to be published before they start. The custom fields are worked out first,
// because the edit may have changed the lines they depend on.
void OrderFormBloc::apply(const Run& run, OrderFormState next, After after) {
  next.sources.customFieldsConfig = customFieldsConfig(next.items);
  run.setState(std::move(next));
  ensureStates();
  if (after.refreshTables) refreshShippingPriceTable();
  if (after.recalculate) calculation_.trigger();
}

// After{} means publish and do nothing more; the first flag asks for a new price, the second for
// the price tables of the lines. None means there is nothing to publish. Besides next, AddProduct
// fills productCache_, and a change of country or state clears loadedStateCode_.
std::optional<OrderFormBloc::After> OrderFormBloc::edit(OrderFormState& next, const OrderFormEvent& event) {
  if (const auto* e = std::get_if<form_ev::SetText>(&event)) {
    // The event carries a pointer to the text member it edits, so one branch serves the plain text
    // fields. With a null pointer the state is published unchanged.
    if (e->member) next.*(e->member) = e->text;
    return After{};
  }
  if (const auto* e = std::get_if<form_ev::ReplaceItem>(&event)) {
    qDebug().noquote() << "updatedItem: " + e->item.toString();
    // The event may have waited in the queue while another one removed a line, so its index is
    // checked against the lines of now. With three lines, 0 to 2 pass, and -1 or 3 is ignored.
    if (e->index < 0 || e->index >= next.items.size()) return std::nullopt;
    next.items[e->index] = e->item;
    return After{true, true};
  }
  if (const auto* e = std::get_if<form_ev::RemoveItem>(&event)) {
    if (e->index < 0 || e->index >= next.items.size()) return std::nullopt;
    next.items.removeAt(e->index);
    return After{true, true};
  }
  if (const auto* e = std::get_if<form_ev::AddProduct>(&event)) {
    // Cached before the line is added, so that customFieldsConfig in apply and
    // refreshShippingPriceTable find the product without a fetch. An older copy under the same id
    // is replaced.
    productCache_[e->product.id] = e->product;
    OrderItem line;
    line.productId = e->product.id;
    line.productName = e->product.name;
    line.productPhotoUrl = e->product.photoUrl;
    line.quantity = 1;
    line.price = e->product.price;
    line.discount = 0;
    next.items << line;
    // A new line moves the totals like any other change of the lines.
    return After{true, true};
  }
  if (const auto* e = std::get_if<form_ev::AddItem>(&event)) {
    next.items << e->item;
    return After{true, true};
  }
  if (const auto* e = std::get_if<form_ev::SetShippingType>(&event)) {
    next.shippingType = e->type;
    return After{true, false};
  }
  if (const auto* e = std::get_if<form_ev::SetCustomField>(&event)) {
    next.setCustomField(e->id, e->value);
    return After{};
  }
  if (const auto* e = std::get_if<form_ev::SetManualTotal>(&event)) {
    next.manualTotal = e->text;
    // A typed total such as "1500" asks for no pricing; clearing the text does, so that the
    // platform's total is worked out again.
    return After{e->text.isEmpty(), false};
  }
  if (const auto* e = std::get_if<form_ev::SetOrderStatus>(&event)) {
    next.orderStatus = e->status;
    return After{};
  }
  if (const auto* e = std::get_if<form_ev::SetPaymentStatus>(&event)) {
    next.paymentStatus = e->status;
    return After{};
  }
  if (const auto* e = std::get_if<form_ev::SetDeliveryStatus>(&event)) {
    next.deliveryStatus = e->status;
    return After{};
  }
  if (const auto* e = std::get_if<form_ev::ChooseWilaya>(&event)) {
    next.shippingState = e->code;
    // The city belonged to the previous state, so it cannot stay with the new one.
    next.shippingCity.clear();
    return After{true, false};
  }
  if (const auto* e = std::get_if<form_ev::ChooseCommune>(&event)) {
    next.shippingCity = e->code;
    return After{true, false};
  }
  if (const auto* e = std::get_if<form_ev::ChooseCountry>(&event)) {
    next.shippingCountry = e->code.toUpper();
    next.shippingState.clear();
    next.shippingCity.clear();
    // The loaded records belong to the previous country. The failure flags go with them, because
    // ensureStates does not ask again while statesFailed is set.
    next.sources.states.reset();
    next.sources.cities.reset();
    next.sources.statesFailed = next.sources.citiesFailed = false;
    // With no state recorded, a cities reply still on its way no longer matches in loadCities and
    // is dropped.
    loadedStateCode_.reset();
    if (!e->code.isEmpty()) {
      const QString code = e->code.toUpper();
      // Queued, so that apply publishes the new country first; loadStates compares its reply with
      // the country found in state().
      QMetaObject::invokeMethod(this, [this, code] { loadStates(code); }, Qt::QueuedConnection);
    }
    return After{true, false};
  }
  if (const auto* e = std::get_if<form_ev::ChooseState>(&event)) {
    if (e->code.isEmpty()) {
      next.shippingState.clear();
      next.shippingCity.clear();
      next.sources.cities.reset();
      loadedStateCode_.reset();
    } else {
      // Choosing the same state again keeps the city list and sends no request, though the chosen
      // city is still cleared below. For another state the old list goes at once and the new one
      // is asked for in a later turn.
      if (loadedStateCode_ != e->code) {
        next.sources.cities.reset();
        loadedStateCode_.reset();
        const QString country = next.shippingCountry.toUpper();
        const QString code = e->code;
        QMetaObject::invokeMethod(this, [this, country, code] { loadCities(country, code); }, Qt::QueuedConnection);
      }
      next.shippingState = e->code;
      next.shippingCity.clear();
    }
    return After{true, false};
  }
  if (const auto* e = std::get_if<form_ev::ChooseCity>(&event)) {
    next.shippingCity = e->city;
    return After{true, false};
  }
  if (const auto* e = std::get_if<form_ev::GiveOrder>(&event)) {
    // The newest copy known to the form: the one given last, or else the one it was opened with or
    // saved. A given order is refused when the form holds none, when the ids differ, or when it
    // equals the copy already given.
    const std::optional<quelva::Order>& held = next.given ? next.given : next.order;
    if (!held || held->id != e->order.id || next.given == e->order) return std::nullopt;
    next.given = e->order;
    return After{};
  }
  if (const auto* e = std::get_if<form_ev::ChooseShippingPriceTable>(&event)) {
    const std::optional<QString> id = e->id;
    // The choice is not written to the state here. loadShippingPriceTable records it once the
    // table has arrived, so a failed load leaves the earlier selection in place.
    QMetaObject::invokeMethod(this, [this, id] { loadShippingPriceTable(id); }, Qt::QueuedConnection);
    return std::nullopt;
  }
  return std::nullopt;
}

// Creates the order when the state holds none, and otherwise reads the stored one again and
// updates it. Both ways check run after a wait and leave without touching the state once it has
// ended. A failure is kept in a variable and published after the try block.
QCoro::Task<void> OrderFormBloc::save(Run run) {
  OrderFormState next = state();
  next.saveError.reset();
  next.saveStatus = FutureStatus::inProgress;
  run.setState(std::move(next));
  // Cleared only after inProgress is published, so admit finds one of its two conditions true
  // throughout.
  saveQueued_ = false;
  std::exception_ptr failure;
  try {
    if (!state().order) {
      // A fresh id for every attempt.
      const QString id = quelva::makeClientId();
      quelva::OrderCreate create = state().toCreate(id);
      const Order created = co_await services_.orders->create(std::move(create));
      if (!run) co_return;
      // The fields keep what was typed; the form now edits the created order.
      OrderFormState done = state();
      // Only the order is set, not the fields through setOrder. As the state now holds an order,
      // the next save takes the update path with this id.
      done.order = created;
      done.saveStatus = FutureStatus::success;
      run.setState(std::move(done));
      emit saved(created, true);
      co_return;
    }
    const QString id = state().order->id;
    // The metadata is read again just before the save: what other screens
    // and the carriers wrote there since the form opened stays as it is.
    const Order stored = co_await services_.orders->find(id, run.token());
    if (!run) co_return;
    // Built after the wait, from the state of this moment and the metadata just read.
    quelva::OrderUpdate update = state().toUpdate(stored.metadata);
    const Order updated = co_await services_.orders->update(std::move(update), id);
    if (!run) co_return;
    OrderFormState done = state();
    // Unlike after a creation, the platform's reply is taken in through setOrder, and
    // textsRevision is raised along with it.
    done.setOrder(updated);
    ++done.textsRevision;
    done.saveStatus = FutureStatus::success;
    run.setState(std::move(done));
    emit saved(updated, false);
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) co_return;
  OrderFormState failed = state();
  failed.saveError = orderFormSaveErrorOf(failure);
  failed.saveStatus = FutureStatus::error;
  run.setState(std::move(failed));
}

// handle does not wait for this coroutine, so it takes a guard of its own instead of the handler's
// run. The recalculating flag is cleared before either signal goes out, so a slot that reads
// state() finds the form idle.
QCoro::Task<void> OrderFormBloc::recalculateOnDemand() {
  const Run self = guard();
  OrderFormState busy = state();
  busy.recalculating = true;
  self.setState(std::move(busy));
  std::optional<quelva::OrderPricing> priced;
  QString failure;
  try {
    // Thrown inside the try, so a missing state takes the same path as a failed request and
    // reaches recalculationFailed as a text.
    if (state().shippingState.isEmpty())
      throw LocalizedFailure([](const Translations& tables) {
        return tables.createOrUpdateOrderForm().shipping().selectStateFirst();
      });
    const quelva::OrderPricing pricing = co_await calculation_.runNow();
    priced = pricing;
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self) co_return;
  OrderFormState idle = state();
  idle.recalculating = false;
  self.setState(std::move(idle));
  if (priced)
    emit recalculated(*priced);
  else
    emit recalculationFailed(failure);
}

// A failed request stores none, which stays distinct from an empty list sent by the platform.
QCoro::Task<void> OrderFormBloc::loadCountries() {
  if (services_.countries == nullptr) co_return;
  const Run self = guard();
  std::optional<QList<quelva::Country>> countries;
  try {
    const quelva::ListResponse<quelva::Country> reply = co_await services_.countries->list();
    countries = reply.data;
  } catch (const std::exception&) {
    qDebug().noquote() << "Error loading countries: " + errorLogText(std::current_exception());
  }
  if (!self) co_return;
  OrderFormState next = state();
  next.sources.countries = countries;
  self.setState(std::move(next));
}

void OrderFormBloc::ensureStates() {
  const OrderFormState& s = state();
  const QString country = s.shippingCountry.toUpper();
  // Runs after each applied edit, even a typed character, so it has to refuse when the states are
  // present, on their way or have failed. Without the check for failure, each further character
  // would repeat a failing request.
  if (usesBuiltInTable(s) || s.sources.states || statesLoading_ || s.sources.statesFailed || country.isEmpty()) return;
  loadStates(country);
}

// The code is taken by value because the coroutine outlives the caller's string. States already
// loaded are not checked for here; that is left to the callers.
QCoro::Task<void> OrderFormBloc::loadStates(QString countryCode) {
  if (services_.states == nullptr) co_return;
  const Run self = guard();
  statesLoading_ = true;
  quelva::ListOptions options;
  options.params = Json::object();
  options.params.set(QStringLiteral("countryCode"), countryCode);
  std::optional<QList<quelva::places::State>> states;
  try {
    const quelva::ListResponse<quelva::places::State> reply = co_await services_.states->list(options);
    states = reply.data;
  } catch (const std::exception&) {
    qDebug().noquote() << "Error loading states: " + errorLogText(std::current_exception());
  }
  if (!self) co_return;
  // Cleared before the country check, or a dropped reply would leave ensureStates waiting for
  // good.
  statesLoading_ = false;
  OrderFormState next = state();
  // A reply for a country no longer chosen is dropped.
  if (states && next.shippingCountry.toUpper() != countryCode) co_return;
  next.sources.states = states;
  next.sources.statesFailed = !states.has_value();
  bool citiesNeeded = false;
  if (states) {
    // A state stored by its name is taken as that state's code.
    const auto byCode = std::find_if(states->cbegin(), states->cend(),
                                     [&](const auto& s) { return s.code == next.shippingState; });
    // A match by code wins. With a record of code "75" and name "Paris", a stored "Paris" becomes
    // "75" and a stored "75" stays. A value that matches neither is kept, but no cities are asked
    // for it.
    if (byCode == states->cend() && !next.shippingState.isEmpty()) {
      const auto byName = std::find_if(states->cbegin(), states->cend(),
                                       [&](const auto& s) { return s.name == next.shippingState; });
      if (byName != states->cend()) next.shippingState = byName->code;
    }
    citiesNeeded = !next.shippingState.isEmpty() && !next.sources.cities && loadedStateCode_ != next.shippingState &&
                   std::any_of(states->cbegin(), states->cend(), [&](const auto& s) { return s.code == next.shippingState; });
  }
  // Copied out before next is moved from.
  const QString stateCode = next.shippingState;
  self.setState(std::move(next));
  if (citiesNeeded) loadCities(countryCode, stateCode);
}

QCoro::Task<void> OrderFormBloc::loadCities(QString countryCode, QString stateCode) {
  if (services_.cities == nullptr) co_return;
  // The same state is skipped while its cities are present or on their way. After a failed load
  // neither holds, so the request is sent again.
  if (loadedStateCode_ == stateCode && (state().sources.cities || citiesLoading_)) {
    qDebug().noquote() << "_loadCities skipped - cities already loaded for state: " + stateCode;
    co_return;
  }
  qDebug().noquote() << "_loadCities called with countryCode: " + countryCode + ", stateCode: " + stateCode;
  const Run self = guard();
  loadedStateCode_ = stateCode;
  citiesLoading_ = true;
  quelva::ListOptions options;
  options.params = Json::object();
  options.params.set(QStringLiteral("countryCode"), countryCode);
  options.params.set(QStringLiteral("stateCode"), stateCode);
  std::optional<QList<quelva::places::City>> cities;
  try {
    const quelva::ListResponse<quelva::places::City> reply = co_await services_.cities->list(options);
    cities = reply.data;
  } catch (const std::exception&) {
    qDebug().noquote() << "Error loading cities: " + errorLogText(std::current_exception());
  }
  if (!self) co_return;
  citiesLoading_ = false;
  // loadedStateCode_ names the latest request. If state A is chosen and then B, A's reply finds B
  // here and is dropped instead of filling the list with the wrong cities.
  if (loadedStateCode_ != stateCode) co_return;
  OrderFormState next = state();
  next.sources.cities = cities;
  next.sources.citiesFailed = !cities.has_value();
  self.setState(std::move(next));
}

// Called after the price table has changed, to load the states again. With a table, the chosen
// country must have prices in it; without one, DZ needs no states from the platform. A store that
// lists no countries stops here too.
void OrderFormBloc::updateGeoDataFiltering() {
  const OrderFormState& s = state();
  QString code = s.shippingCountry.toUpper();
  if (!s.sources.shippingPrice) {
    if (code.isEmpty() && services_.store.configs)
      code = services_.store.configs->selectedCountry.value_or(QString()).toUpper();
    if (code.isEmpty() || code == QLatin1String("DZ")) return;
  } else if (code.isEmpty() || !s.sources.shippingPrice->prices.contains(code)) {
    return;
  }
  if (storeCountries().isEmpty()) return;
  loadStates(code);
}

// Collects the price tables named by the lines' products, picks one and loads it if it is not the
// one in place. Products are fetched one after another, and those in productCache_ cost no
// request. For lines with tables T1, T2 and T1 the ids are T1 and T2, in the order of the lines.
QCoro::Task<void> OrderFormBloc::refreshShippingPriceTable() {
  const Run self = guard();
  QStringList ids;
  // A copy, because the state can be replaced while a product is being fetched.
  const QList<OrderItem> items = state().items;
  for (const OrderItem& item : items) {
    try {
      const quelva::Product found = co_await product(item.productId);
      if (!self) co_return;
      if (found.shippingPriceId && !found.shippingPriceId->isEmpty() && !ids.contains(*found.shippingPriceId))
        ids << *found.shippingPriceId;
    } catch (const std::exception&) {
      if (!self) co_return;
      // The table stays as it was; the price is the server's anyway.
      qDebug().noquote() << "Error gathering shipping prices: " + errorLogText(std::current_exception());
      co_return;
    }
  }
  // The store's own table counts only when no product names one.
  if (ids.isEmpty() && services_.store.shippingPriceId && !services_.store.shippingPriceId->isEmpty())
    ids << *services_.store.shippingPriceId;
  OrderFormState next = state();
  next.sources.shippingPriceIds = ids;
  // The lines' products are known now, and with them their custom fields.
  next.sources.customFieldsConfig = customFieldsConfig(next.items);
  // Both values are read before next is moved from; they decide below whether a load is needed.
  const std::optional<QString> selected = next.sources.selectedShippingPriceId;
  const bool tableLoaded = next.sources.shippingPrice.has_value();
  self.setState(std::move(next));
  // The current selection is kept while it is among several ids: with T1 and T2, a selected T2
  // stays, while a selected T9 gives way to T1. Without ids, chosen stays none, which makes
  // loadShippingPriceTable clear the table.
  std::optional<QString> chosen;
  if (ids.size() == 1)
    chosen = ids.first();
  else if (ids.size() > 1)
    chosen = selected && ids.contains(*selected) ? *selected : ids.first();
  // The list of choices is needed only when there is something to choose, and is asked for again
  // only when the ids differ from the last request.
  if (ids.size() >= 2 && shippingPriceChoicesFor_ != ids) loadShippingPriceChoices();
  if (chosen != selected || (chosen && !tableLoaded)) co_await loadShippingPriceTable(chosen);
}

QCoro::Task<void> OrderFormBloc::loadShippingPriceChoices() {
  if (services_.shippingPrices == nullptr) co_return;
  const Run self = guard();
  const QStringList ids = state().sources.shippingPriceIds;
  // Recorded before the request, so a failed one is not repeated for the same ids. The failure
  // leaves the choices as none.
  shippingPriceChoicesFor_ = ids;
  Json params = Json::object();
  Json in = Json::array();
  for (const QString& id : ids) in.append(id);
  params.set(QStringLiteral("in"), in);
  std::optional<QList<quelva::ShippingPrice>> choices;
  try {
    const quelva::ListResponse<quelva::ShippingPrice> reply =
        co_await services_.shippingPrices->list(state().storeId, params);
    choices = reply.data;
  } catch (const std::exception&) {
  }
  if (!self) co_return;
  OrderFormState next = state();
  next.sources.shippingPriceChoices = choices;
  self.setState(std::move(next));
}

// Without an id the table is cleared and no request is sent. A failed request clears it as well,
// but leaves the selected id alone.
QCoro::Task<void> OrderFormBloc::loadShippingPriceTable(std::optional<QString> id) {
  const Run self = guard();
  if (!id || id->isEmpty() || services_.shippingPrices == nullptr) {
    OrderFormState next = state();
    next.sources.shippingPrice.reset();
    self.setState(std::move(next));
    updateGeoDataFiltering();
    co_return;
  }
  std::optional<quelva::ShippingPrice> table;
  try {
    const quelva::ShippingPrice found = co_await services_.shippingPrices->find(*id);
    table = found;
  } catch (const std::exception&) {
    qDebug().noquote() << "Error loading shipping price: " + errorLogText(std::current_exception());
  }
  if (!self) co_return;
  OrderFormState next = state();
  next.sources.shippingPrice = table;
  // The id is recorded only together with its table. After a failure refreshShippingPriceTable
  // sees that no table is loaded and tries again.
  if (table) next.sources.selectedShippingPriceId = id;
  self.setState(std::move(next));
  if (table) updateGeoDataFiltering();
}

QCoro::Task<quelva::Product> OrderFormBloc::product(QString id) {
  if (const auto found = productCache_.find(id); found != productCache_.end()) {
    quelva::Product cached = found->second;
    co_return cached;
  }
  // The caller gets its product even if the form is destroyed during the fetch; only the cache
  // entry is skipped then, which is why a QPointer is used instead of a guard. A failed fetch
  // throws to the caller and caches nothing.
  QPointer<OrderFormBloc> self(this);
  quelva::ProductRepository* products = services_.products;
  quelva::Product fetched = co_await products->find(id);
  if (self) productCache_[id] = fetched;
  co_return fetched;
}

// The first line whose product is set to use its own fields decides; failing that, the store's
// fields apply. If A has no such setting while B and C do, B's fields are returned. Products not
// yet cached are passed over, so the answer can change once they are fetched.
QList<quelva::CustomField> OrderFormBloc::customFieldsConfig(const QList<OrderItem>& items) const {
  for (const OrderItem& item : items) {
    const auto found = productCache_.find(item.productId);
    if (found == productCache_.end() || !found->second.integrationsData ||
        !found->second.integrationsData->customFieldsData)
      continue;
    if (found->second.integrationsData->customFieldsData->useProductFields)
      return found->second.integrationsData->customFieldsData->fields;
  }
  if (services_.store.integrations.customFields) return services_.store.integrations.customFields->fields;
  return {};
}

}  // namespace ravureda

#include "moc_order_form_bloc.cpp"
