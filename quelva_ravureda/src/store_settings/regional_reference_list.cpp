/*
 * Loads one reference list, countries or currencies, and turns its records into rows and save
 * changes. start() runs a coroutine whose outcome comes back as an optional; its callback stores
 * the lists and status and then emits changed(). A generation counter decides which reply counts
 * when requests overlap. The row methods build their results from the stored lists on request,
 * while the save methods pass the work to the rules in the regional settings, chosen by kind.
 */
#include "quelva_ravureda/src/store_settings/regional_reference_list.h"

#include "quelva/core/list_response.h"
#include "quelva/core/quelva.h"
#include "quelva/places/country.h"
#include "quelva/places/place_repositories.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QCoro/QCoroTask>
#include <QDebug>

#include <exception>

namespace ravureda {

namespace {

RegionalItem regionalCountryItem(const QString& code, const QString& name) {
  return RegionalItem{code, name, countryFlag(code), QString()};
}

// With a symbol "€" both badge and symbol are "€"; without one, code "EUR" gives badge "EUR" and
// an empty symbol, so a reader of the row can still tell that none was loaded.
RegionalItem regionalCurrencyItem(const QString& code, const QString& name, const std::optional<QString>& symbol) {
  return RegionalItem{code, name, symbol.value_or(code), symbol.value_or(QString())};
}

// A request fills the list of its kind and leaves the other empty, so the receiver can take over
// both without looking at the kind.
struct RegionalLoadResult {
  QList<quelva::Country> countries;
  QList<quelva::Currency> currencies;
};

QCoro::Task<RegionalLoadResult> regionalFetch(RegionalKind kind) {
  RegionalLoadResult result;
  const quelva::ListOptions options;
  if (kind == RegionalKind::countries) {
    auto request = quelva::qv().countries().list(options);
    quelva::ListResponse<quelva::Country> reply = co_await std::move(request);
    result.countries = reply.data;
  } else {
    auto request = quelva::qv().currencies().list(options);
    quelva::ListResponse<quelva::Currency> reply = co_await std::move(request);
    result.currencies = reply.data;
  }
  co_return result;
}

// The lists, or none when the request failed (the cause goes to the log).
QCoro::Task<std::optional<RegionalLoadResult>> regionalFetchOrNone(RegionalKind kind) {
  std::optional<RegionalLoadResult> loaded;
  // The await has to stay inside the try, because an exception from the request is rethrown there.
  // The optional then stays empty, which keeps a failure apart from a successful reply with no
  // records.
  try {
    auto request = regionalFetch(kind);
    loaded = co_await std::move(request);
  } catch (...) {
    qWarning().noquote() << errorLogText(std::current_exception());
  }
  co_return loaded;
}

}  // namespace

RegionalSelection regionalSelectionOf(RegionalKind kind, const std::optional<quelva::StoreConfigs>& configs) {
  return kind == RegionalKind::countries ? countrySelectionOf(configs) : currencySelectionOf(configs);
}

// The waiting state needs no signal here, as nobody can be connected yet; reload() does have to
// announce it.
RegionalReferenceList::RegionalReferenceList(RegionalKind kind, QObject* parent) : QObject(parent), kind_(kind) {
  start();
}

// Defined here because the header only declares the record types, and destroying the lists needs
// them complete.
RegionalReferenceList::~RegionalReferenceList() = default;

void RegionalReferenceList::reload() {
  // Set before the signal so that a slot reading status() sees the wait. The earlier records stay
  // available until a reply replaces them, also when the retry fails.
  status_ = Status::waiting;
  emit changed();
  start();
}

void RegionalReferenceList::start() {
  // A first load takes number 1 and a retry number 2; if reply 1 arrives late, it finds 2 in the
  // member and is dropped without touching lists or status.
  const quint64 generation = ++generation_;
  auto fetch = regionalFetchOrNone(kind_);
  QCoro::connect(std::move(fetch), this, [this, generation](const std::optional<RegionalLoadResult>& loaded) {
    // A newer request (a retry) answers for itself.
    if (generation_ != generation) return;
    if (loaded) {
      countries_ = loaded->countries;
      currencies_ = loaded->currencies;
      status_ = Status::loaded;
    } else {
      status_ = Status::failed;
    }
    emit changed();
  });
}

QList<RegionalItem> RegionalReferenceList::items() const {
  QList<RegionalItem> result;
  if (kind_ == RegionalKind::countries)
    for (const auto& country : countries_) result.append(regionalCountryItem(country.code, country.name));
  else
    for (const auto& currency : currencies_)
      result.append(regionalCurrencyItem(currency.code, currency.name, currency.symbol));
  return result;
}

std::optional<RegionalItem> RegionalReferenceList::itemOf(const QString& code,
                                                          const std::optional<quelva::StoreConfigs>& stored) const {
  if (kind_ == RegionalKind::countries) {
    for (const auto& country : countries_)
      if (country.code == code) return regionalCountryItem(country.code, country.name);
  } else {
    for (const auto& currency : currencies_)
      if (currency.code == code) return regionalCurrencyItem(currency.code, currency.name, currency.symbol);
  }
  // The store's entries are consulted after the loaded list has been searched, so a loaded record
  // wins over a stored one with the same code.
  if (!stored) return std::nullopt;
  // A code the platform's list no longer has is shown by its code.
  if (kind_ == RegionalKind::countries) {
    for (const auto& entry : stored->countries)
      if (entry.code == code) return regionalCountryItem(code, code);
  } else {
    for (const auto& entry : stored->currencies)
      if (entry.code == code) return regionalCurrencyItem(code, code, entry.symbol);
  }
  return std::nullopt;
}

QList<RegionalItem> RegionalReferenceList::candidates(const RegionalSelection& working) const {
  QList<RegionalItem> result;
  for (const RegionalItem& item : items())
    if (!working.codes.contains(item.code)) result.append(item);
  return result;
}

std::function<quelva::StoreConfigs(const std::optional<quelva::StoreConfigs>&)> RegionalReferenceList::saveChange(
    const RegionalSelection& working) const {
  // The kind and records are fixed now, but the stored configuration is supplied when the function
  // runs. It does not capture this object, so a later reload or destruction does not affect it.
  if (kind_ == RegionalKind::countries)
    return [loaded = countries_, working](const std::optional<quelva::StoreConfigs>& stored) {
      return withCountries(stored, loaded, working);
    };
  return [loaded = currencies_, working](const std::optional<quelva::StoreConfigs>& stored) {
    return withCurrencies(stored, loaded, working);
  };
}

std::optional<RegionalRefusal> RegionalReferenceList::saveRefusal(const RegionalSelection& working) const {
  return kind_ == RegionalKind::countries ? countriesSaveRefusal(working) : currenciesSaveRefusal(working);
}

}  // namespace ravureda

#include "moc_regional_reference_list.cpp"
