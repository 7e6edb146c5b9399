/*
 * Brings delivery fees from bundled assets, the platform or a carrier's own host into one table
 * whose row i belongs to wilaya i + 1, then writes them to the open store. A dialog's submit
 * starts ratesRunCopy, which awaits copyCarrierRates; that fetches the table, turns it into a
 * shipping price when the store has a selected country, and saves a single field of the store. A
 * reading that throws ends the copy before anything is written. The work spans several awaits, so
 * the saver and the context widget are held in QPointers and tested again before use. The Maystro
 * path builds no table: it sends a request and checks the shape of the reply.
 */
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/quelva.h"
#include "quelva/core/validation_conversion.h"
#include "quelva/integrations/delivery/delivery_fees_api.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/places/place_repositories.h"
#include "quelva/places/state.h"
#include "quelva/shipping/shipping_price_repository.h"
#include "quelva/stores/store_configs.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_shipping_prices.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_yalidine.h"
#include "quelva_ravureda/i18n/strings_zrexpress.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/router/route_location.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "timing/clock.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTimeZone>
#include <QVBoxLayout>
#include <QtDebug>

#include <cmath>
#include <stdexcept>

namespace ravureda {

namespace {

// Bounds both the row index and the Algerian code list: wilaya 58 lands in row 57, and a reply
// that names 59 is refused or has that rate skipped, depending on the carrier.
constexpr int kRatesWilayaCount = 58;
// A fee list is a few kilobytes; a host that sends more is not a fee list.
constexpr qint64 kRatesMaxReplyBytes = 1024 * 1024;
// Set, with the size limit, on the requests that go through ratesFetchHost; calls through the
// platform client do not get it here.
constexpr std::chrono::seconds kRatesHostTimeout{30};

// Returns a reference to one static, so the setter changes the very object the getter copies. A
// new host counts from the next Noest fetch on; a request whose address is already built keeps the
// old one.
QUrl& ratesNoestHost() {
  static QUrl host(QStringLiteral("https://app.noest-dz.com"));
  return host;
}

// Each row is present and holds two empty prices, so a parser can assign table[wilaya - 1] without
// growing the list. Wilayas that a reply leaves out stay this way, which differs from a row that
// is itself nullopt: the conversion skips the latter but keeps the former.
LegacyFeeTable ratesEmptyTable() {
  LegacyFeeTable table;
  for (int i = 0; i < kRatesWilayaCount; ++i) table << QList<std::optional<quelva::Number>>{std::nullopt, std::nullopt};
  return table;
}

// A price as the carriers write it: a number, or a number in a text.
quelva::Number ratesPrice(const quelva::Json& value, const QString& where) {
  // JSON numbers keep their kind: 400 stays an integer and 400.5 a real.
  if (value.isInteger()) return quelva::Number(value.toInt());
  if (value.isReal()) return quelva::Number(value.toDouble());
  // Everything else is read through its text: " 450 " gives the integer 450, "450.5" the real
  // 450.5, and a JSON null becomes the text "null", which ends in the exception below.
  const QString text = (value.isString() ? value.toString() : value.dumpString()).trimmed();
  bool whole = false;
  const qint64 integer = text.toLongLong(&whole);
  if (whole) return quelva::Number(integer);
  bool real = false;
  const double number = text.toDouble(&real);
  if (real && std::isfinite(number)) return quelva::Number(number);
  throw quelva::FormatException(QStringLiteral("%1: the price \"%2\" is not a number").arg(where, text));
}

// An integer of the carrier's, 0 when it is none.
qint64 ratesWilayaNumber(const quelva::Json& value) {
  if (value.isInteger()) return value.toInt();
  if (value.isReal()) return static_cast<qint64>(std::trunc(value.toDouble()));
  const QString text = value.isString() ? value.toString() : value.dumpString();
  // toLongLong gives 0 for a text such as "abc". The caller subtracts 1 and skips the index -1, so
  // an unreadable code costs that one rate and not the whole reply.
  return text.trimmed().toLongLong();
}

// Whole prices become integers: 600.0 gives 600, while 600.5 stays a real. The bound of 9e15 lies
// below 2^53 (about 9.007e15), so the cast fits a qint64 and loses no digits; larger values,
// infinities and NaN take the last line unchanged.
std::optional<quelva::Number> ratesNumberFromDouble(std::optional<double> price) {
  if (!price) return std::nullopt;
  if (std::trunc(*price) == *price && std::abs(*price) < 9e15) return quelva::Number(static_cast<qint64>(*price));
  return quelva::Number(*price);
}

// Keeps the positions and the length of the answer. A missing row is added as nullopt and not
// dropped, since dropping it would move each later row to the wrong wilaya: without row 2, the
// prices of wilaya 4 would be read as those of wilaya 3.
LegacyFeeTable ratesFromFeeRows(const QList<quelva::DeliveryFeeRow>& rows) {
  LegacyFeeTable table;
  for (const quelva::DeliveryFeeRow& row : rows) {
    if (!row) {
      table << std::nullopt;
      continue;
    }
    QList<std::optional<quelva::Number>> prices;
    for (const std::optional<double>& price : *row) prices << ratesNumberFromDouble(price);
    table << prices;
  }
  return table;
}

// Has no await of its own; it is a coroutine because the Yalidine API takes its tables from
// task-returning loaders. A file that does not open therefore throws when the task is awaited, not
// when it is made.
QCoro::Task<QString> ratesAssetText(QString path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("The fee table " + path.toStdString() + " is missing");
  QString text = QString::fromUtf8(file.readAll());
  co_return text;
}

// Begins the name of the created shipping price and marks the carrier in the log. The text is not
// translated, so the names look alike whatever language the app runs in.
const char* ratesPrefix(RateCarrier carrier) {
  switch (carrier) {
    case RateCarrier::yalidine: return "Yalidine - ";
    case RateCarrier::procolis: return "Procolis - ";
    case RateCarrier::noest: return "Noest - ";
    case RateCarrier::ecotrack: return "Ecotrack - ";
    case RateCarrier::zimou: return "Zimou Express - ";
    case RateCarrier::zrexpress: return "ZR Express - ";
  }
  return "";
}

// The callers dereference the store's entry right after their check, without an else, and so rely
// on this not returning.
[[noreturn]] void ratesMissingEntry(const char* carrier) {
  throw std::runtime_error(std::string("The store has no ") + carrier + " connection");
}

// The rows of the carrier's reply that map to a wilaya, by number.
void ratesPutRow(LegacyFeeTable& table, qint64 wilaya, quelva::Number desk, quelva::Number home, const QString& where) {
  // The table must already have its 58 rows, as ratesEmptyTable makes them, because the row is
  // assigned by index. Wilaya 1 goes to row 0 and 58 to row 57; 0 or 59 throws before the list is
  // touched. A wilaya that comes twice keeps the later prices.
  if (wilaya < 1 || wilaya > kRatesWilayaCount)
    throw quelva::FormatException(QStringLiteral("%1: no wilaya %2").arg(where).arg(wilaya));
  table[wilaya - 1] = QList<std::optional<quelva::Number>>{desk, home};
}

// Gets a fee list through the platform, under the store's own path. `zrexpress` picks the parser:
// that reply is an object with a "rates" list, while the other is read as plain fee rows, so a
// wrong flag would misread the answer.
QCoro::Task<LegacyFeeTable> ratesFetchPlatformTable(QString storeId, QString operation, quelva::Json query,
                                                    bool zrexpress) {
  const QString path = quelva::storeIntegrationPath(storeId, operation);
  auto request = quelva::convertingValidation(quelva::qv().client().get(path, query));
  const quelva::HttpResponse reply = co_await std::move(request);
  const quelva::Json data = reply.data();
  LegacyFeeTable table = zrexpress ? zrexpressFeeTable(data) : ratesFromFeeRows(quelva::deliveryFeeRowsFromJson(data));
  co_return table;
}

// Sets both limits itself, over whatever the caller put in the request, and sends through the
// plain client, not the platform client that ratesFetchPlatformTable uses.
QCoro::Task<quelva::Json> ratesFetchHost(quelva::HttpRequest request) {
  request.timeout = kRatesHostTimeout;
  request.maxResponseBytes = kRatesMaxReplyBytes;
  auto sending = quelva::qv().plainClient().send(std::move(request));
  const quelva::HttpResponse reply = co_await std::move(sending);
  quelva::Json data = reply.data();
  co_return data;
}

}  // namespace

QUrl noestApiHost() { return ratesNoestHost(); }
void setNoestApiHost(const QUrl& host) { ratesNoestHost() = host; }

QCoro::Task<quelva::ShippingPrices> convertLegacyFeesToNewFormat(LegacyFeeTable table, QString countryCode) {
  const QString country = countryCode.toUpper();
  QStringList codes;
  if (country == QLatin1String("DZ")) {
    // Padded to two digits, so 7 gives "07" and 16 gives "16". The codes are the keys of the price
    // map, and no request is needed for them.
    for (int code = 1; code <= kRatesWilayaCount; ++code) codes << QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
  } else {
    try {
      quelva::ListOptions options;
      options.params = quelva::Json::object();
      options.params.set(QStringLiteral("countryCode"), country);
      auto listing = quelva::qv().states().list(options);
      const quelva::ListResponse<quelva::places::State> states = co_await std::move(listing);
      // The listing's order decides the pairing: row i of the table goes to the i-th state
      // returned.
      for (const quelva::places::State& state : states.data) codes << state.code;
    } catch (...) {
      // Logged here to name the country, which the exception passed on need not do.
      qWarning().noquote() << "Error fetching states for country " + countryCode + ": " +
                                  errorLogText(std::current_exception());
      throw;
    }
  }
  quelva::ShippingPrices prices;
  // Creates the country's entry at once, so the result has that key even when no row below can be
  // used. `rates` refers into `prices`, so the inserts need no copy back.
  QMap<QString, quelva::ShippingStateRates>& rates = prices[country];
  // Stops at the shorter of the two lists: a table of 48 rows for Algeria fills "01" to "48" and
  // leaves the other ten codes out.
  for (qsizetype i = 0; i < table.size() && i < codes.size(); ++i) {
    const quelva::ShippingRate& row = table.at(i);
    // An absent or short row leaves its state out of the map. A row of two empty prices passes and
    // adds the state with neither price.
    if (!row || row->size() < 2) continue;
    quelva::ShippingStateRates state;
    state.desk = row->at(0);
    state.home = row->at(1);
    rates.insert(codes.at(i), state);
  }
  co_return prices;
}

// Lenient about structure, unlike the Noest and Ecotrack readers: a reply without a "rates" list
// gives the empty table, and a rate that cannot be placed is skipped. An unreadable price still
// throws.
LegacyFeeTable zrexpressFeeTable(const quelva::Json& reply) {
  LegacyFeeTable table = ratesEmptyTable();
  const quelva::Json rates = reply.isObject() ? reply.value(QStringLiteral("rates")) : quelva::Json();
  if (!rates.isArray()) return table;
  for (qsizetype r = 0; r < rates.size(); ++r) {
    const quelva::Json rate = rates.at(r);
    if (!rate.isObject()) continue;
    const quelva::Json level = rate.value(QStringLiteral("toTerritoryLevel"));
    // Codes of other territory levels are numbers too, perhaps, but not of wilayas, so those rates
    // must not reach the index below.
    if (!level.isString() || level.toString().toLower() != QLatin1String("wilaya")) continue;
    // Code "16" gives index 15. The range test that follows guards the assignment at the end of
    // the loop.
    const qint64 index = ratesWilayaNumber(rate.value(QStringLiteral("toTerritoryCode"))) - 1;
    if (index < 0 || index >= kRatesWilayaCount) continue;
    // Start empty for each rate, so a delivery type the rate does not list leaves its price empty.
    std::optional<quelva::Number> desk;
    std::optional<quelva::Number> home;
    const quelva::Json prices = rate.value(QStringLiteral("deliveryPrices"));
    for (qsizetype p = 0; prices.isArray() && p < prices.size(); ++p) {
      const quelva::Json element = prices.at(p);
      const quelva::Json typeValue = element.value(QStringLiteral("deliveryType"));
      const QString type = typeValue.isString() ? typeValue.toString().toLower() : QString();
      // Read before the type is looked at, so a bad price fails the whole reading even for a type
      // that is not used. When a type comes twice, the later price wins.
      const quelva::Number price =
          ratesPrice(element.value(QStringLiteral("price")), QStringLiteral("rates[%1].deliveryPrices[%2]").arg(r).arg(p));
      if (type == QLatin1String("pickup-point")) desk = price;
      if (type == QLatin1String("home")) home = price;
    }
    // Replaces the whole row: a second rate for the same wilaya discards both earlier prices, even
    // where its own are empty.
    table[index] = QList<std::optional<quelva::Number>>{desk, home};
  }
  return table;
}

// Expects an object keyed by wilaya number and fails as a whole on the first key or price it
// cannot read, so no half-read table gets out.
LegacyFeeTable noestFeeTable(const quelva::Json& reply) {
  const quelva::Json delivery = reply.value(QStringLiteral("tarifs")).value(QStringLiteral("delivery"));
  if (!delivery.isObject()) throw quelva::FormatException(QStringLiteral("tarifs.delivery: expected an object"));
  LegacyFeeTable table = ratesEmptyTable();
  for (const QString& key : delivery.keys()) {
    bool number = false;
    // Key "16" fills row 15. "5" and "05" mean the same wilaya, and the one read later stays.
    const qint64 wilaya = key.trimmed().toLongLong(&number);
    const QString where = QStringLiteral("tarifs.delivery.") + key;
    if (!number) throw quelva::FormatException(where + QStringLiteral(": not a wilaya number"));
    const quelva::Json row = delivery.value(key);
    // "tarif_stopdesk" is the desk price and "tarif" the home price. The order matters:
    // ratesPutRow takes two numbers of the same type, so a swap would still compile.
    ratesPutRow(table, wilaya, ratesPrice(row.value(QStringLiteral("tarif_stopdesk")), where),
                ratesPrice(row.value(QStringLiteral("tarif")), where), where);
  }
  return table;
}

// Takes a list, where Noest has an object. The place in the list does not matter, since wilaya_id
// chooses the row; the position i serves to name the failing entry in the message.
LegacyFeeTable ecotrackHostFeeTable(const quelva::Json& reply) {
  const quelva::Json rows = reply.isObject() ? reply.value(QStringLiteral("livraison")) : quelva::Json();
  if (!rows.isArray()) throw quelva::FormatException(QStringLiteral("livraison: expected a list"));
  LegacyFeeTable table = ratesEmptyTable();
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const quelva::Json row = rows.at(i);
    const QString where = QStringLiteral("livraison[%1]").arg(i);
    const quelva::Json wilaya = row.value(QStringLiteral("wilaya_id"));
    // Stricter than the Noest keys: the text "16" is refused here, and only a JSON integer passes.
    if (!wilaya.isInteger()) throw quelva::FormatException(where + QStringLiteral(".wilaya_id: expected an integer"));
    ratesPutRow(table, wilaya.toInt(), ratesPrice(row.value(QStringLiteral("tarif_stopdesk")), where),
                ratesPrice(row.value(QStringLiteral("tarif")), where), where);
  }
  return table;
}

QCoro::Task<LegacyFeeTable> fetchCarrierFees(RateCarrier carrier, quelva::Store store) {
  // `store` is taken by value and lives in the coroutine's frame, so this reference stays valid
  // across the awaits below.
  const quelva::StoreIntegrations& all = store.integrations;
  switch (carrier) {
    case RateCarrier::yalidine: {
      if (!all.yalidine) ratesMissingEntry("Yalidine");
      // Gets loaders instead of texts, which leaves it to the API which of the two assets is read
      // and when.
      quelva::YalidineDeliveryIntegrationApi api(
          *all.yalidine, [] { return ratesAssetText(QStringLiteral(":/assets/integrations/yalidine/fees/yalidine_summary.json")); },
          [] { return ratesAssetText(QStringLiteral(":/assets/integrations/yalidine/fees/guepex_summary.json")); });
      const QList<quelva::DeliveryFeeRow> rows = co_await api.getDeliveryFees();
      LegacyFeeTable table = ratesFromFeeRows(rows);
      co_return table;
    }
    case RateCarrier::procolis: {
      if (!all.procolis) ratesMissingEntry("Procolis");
      quelva::ProcolisDeliveryIntegrationApi api(*all.procolis, store.id, quelva::qv().client());
      const QList<quelva::DeliveryFeeRow> rows = co_await api.getDeliveryFees();
      LegacyFeeTable table = ratesFromFeeRows(rows);
      co_return table;
    }
    case RateCarrier::zimou: {
      if (!all.zimou) ratesMissingEntry("Zimou Express");
      quelva::Json query = quelva::Json::object();
      // The key from the store's entry goes to the platform as a query value; the carrier's host
      // is not called from here.
      query.set(QStringLiteral("apiKey"), all.zimou->apiKey);
      auto fetching = ratesFetchPlatformTable(store.id, QStringLiteral("zimou/fees"), query, false);
      LegacyFeeTable table = co_await std::move(fetching);
      co_return table;
    }
    case RateCarrier::zrexpress: {
      // Sends nothing but the store id in the path. No entry of the store is read, so there is no
      // check for a missing one.
      auto fetching = ratesFetchPlatformTable(store.id, QStringLiteral("zrexpress/fees"), quelva::Json::object(), true);
      LegacyFeeTable table = co_await std::move(fetching);
      co_return table;
    }
    case RateCarrier::noest: {
      if (!all.noest) ratesMissingEntry("Noest");
      quelva::HttpRequest request;
      request.method = "GET";
      QUrl address = noestApiHost();
      // setPath replaces the path, so one given with setNoestApiHost is dropped; the scheme, host
      // and port stay.
      address.setPath(QStringLiteral("/api/public/fees"));
      request.path = address.toString();
      quelva::Json body = quelva::Json::object();
      body.set(QStringLiteral("api_token"), all.noest->token);
      body.set(QStringLiteral("user_guid"), all.noest->guid);
      // The token and guid travel in the body of this GET, not in its address.
      request.body = body;
      const quelva::Json reply = co_await ratesFetchHost(std::move(request));
      LegacyFeeTable table = noestFeeTable(reply);
      co_return table;
    }
    case RateCarrier::ecotrack: {
      if (!all.ecotrack) ratesMissingEntry("Ecotrack");
      QUrl base(all.ecotrack->baseUrl.trimmed());
      // QUrl also accepts relative addresses: a bare host name parses as a path and is valid. The
      // scheme and host tests refuse it before the token is put into a request.
      if (!base.isValid() || (base.scheme() != QLatin1String("https") && base.scheme() != QLatin1String("http")) ||
          base.host().isEmpty())
        throw std::runtime_error("The Ecotrack address is not an http(s) address");
      // A path in the store's address is kept, unlike Noest's. The query, the fragment and the
      // trailing slashes go, so an address ending in "/v2//?a=1" gives "/v2/api/v1/get/fees".
      QString root = base.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
      while (root.endsWith(QLatin1Char('/'))) root.chop(1);
      quelva::HttpRequest request;
      request.path = root + QStringLiteral("/api/v1/get/fees");
      // Encoded as a query value: a token with "&" or "#" reaches the host whole.
      request.query = quelva::Json::object();
      request.query.set(QStringLiteral("api_token"), all.ecotrack->token);
      const quelva::Json reply = co_await ratesFetchHost(std::move(request));
      LegacyFeeTable table = ecotrackHostFeeTable(reply);
      co_return table;
    }
  }
  // Each case returns or throws, so this is reached just for a value outside the enum.
  throw std::logic_error("unknown carrier");
}

// Yalidine and Procolis share the path of fetchCarrierFees. Ecotrack goes its own way: its fees
// come through the delivery API and the platform client, while fetchCarrierFees asks the host
// named in the store's entry and gives 58 rows.
QCoro::Task<LegacyFeeTable> fetchIntegrationFees(RateCarrier carrier, quelva::Store store) {
  if (carrier != RateCarrier::ecotrack) {
    if (carrier != RateCarrier::yalidine && carrier != RateCarrier::procolis)
      throw std::logic_error("no delivery integration interface for this carrier");
    auto fetching = fetchCarrierFees(carrier, std::move(store));
    LegacyFeeTable table = co_await std::move(fetching);
    co_return table;
  }
  if (!store.integrations.ecotrack) ratesMissingEntry("Ecotrack");
  quelva::EcotrackDeliveryIntegrationApi api(*store.integrations.ecotrack, store.id, quelva::qv().client());
  const QList<quelva::DeliveryFeeRow> rows = co_await api.getDeliveryFees();
  LegacyFeeTable table = ratesFromFeeRows(rows);
  co_return table;
}

QCoro::Task<QString> copyCarrierRates(RateCarrier carrier, ReravuzaStoresBloc* holder) {
  if (!holder || !holder->state().store) throw std::runtime_error("No store is open");
  // A copy, so the fees, the country and the id all belong to the same store even if the holder
  // moves on during the awaits.
  const quelva::Store store = *holder->state().store;
  // Taken before the first await, while the holder is known to exist; `holder` is not used again
  // after this line. The pointer guard tells later whether the saver is still there.
  IntegrationSaver& saver = IntegrationSaver::of(*holder);
  QPointer<IntegrationSaver> saverGuard(&saver);
  auto fetching = fetchCarrierFees(carrier, store);
  const LegacyFeeTable table = co_await std::move(fetching);
  const QString storeId = store.id;
  const QString base = storeLocation(storeId);
  const std::optional<QString> country = store.configs ? store.configs->selectedCountry : std::nullopt;
  // One field only: the table itself without a country, else the new
  // shipping price made from it.
  quelva::StoreUpdate update;
  // Goes with the default rates; the branch that creates a shipping price replaces it, so the page
  // opened shows the field that was written.
  QString route = base + QStringLiteral("/shipping_rates");
  if (!country || country->isEmpty()) {
    update.defaultShippingRates = table;
  } else {
    auto converting = convertLegacyFeesToNewFormat(table, *country);
    const quelva::ShippingPrices prices = co_await std::move(converting);
    // Read from the app's clock and turned to local time, so near midnight the name carries the
    // user's date and not the UTC one.
    const QDate today = QDateTime::fromMSecsSinceEpoch(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                           timing::clock().wallNow().time_since_epoch())
                                                           .count())
                            .toLocalTime()
                            .date();
    quelva::ShippingPriceCreate create;
    create.name = QString::fromLatin1(ratesPrefix(carrier)) + today.toString(QStringLiteral("yyyy-MM-dd"));
    create.storeId = storeId;
    create.status = quelva::ShippingPriceStatus::published;
    create.prices = prices;
    // Comes before the store is saved because the update needs the new id. If the creation fails,
    // the store is not written.
    auto creating = quelva::qv().shippingPrices().create(std::move(create));
    const quelva::ShippingPrice created = co_await std::move(creating);
    update.shippingPriceId = created.id;
    route = base + QStringLiteral("/settings/shipping");
  }
  if (!saverGuard) throw std::runtime_error("The store saver closed");
  // Ignores the store it is handed: the update holds one field that does not depend on the store's
  // other values. It is captured by value because the saver may call the builder later.
  IntegrationSaver::UpdateBuilder build = [update](const quelva::Store&) { return update; };
  auto request = saverGuard->saveStore(storeId, std::move(build));
  co_await std::move(request);
  QString page = route;
  co_return page;
}

// Nothing in the reply is used beyond its shape; anything but an object counts as a failed copy.
QCoro::Task<void> requestMaystroRateCopy(QString storeId) {
  const QString path = quelva::storeIntegrationPath(storeId, QStringLiteral("maystroDelivery/fees"));
  auto request = quelva::convertingValidation(quelva::qv().client().get(path));
  const quelva::HttpResponse reply = co_await std::move(request);
  if (!reply.data().isObject()) throw quelva::FormatException(QStringLiteral("maystroDelivery/fees: expected an object"));
}

namespace {

// Held as strings taken when the dialog opens, so switching the language while it is open does not
// change them.
struct RatesDialogTexts {
  QString title;
  QString text;
  QString success;
};

RatesDialogTexts ratesDialogTexts(RateCarrier carrier) {
  const Translations& t = LocaleSettings::instance().currentTranslations();
  const auto& integrations = t.app().integrations();
  switch (carrier) {
    case RateCarrier::yalidine:
      return {t.yalidine().integration().copyRatesTitle(), t.yalidine().integration().copyRatesDescription(),
              t.yalidine().integration().ratesCopied()};
    case RateCarrier::procolis:
      return {integrations.procolis().copyRates(), integrations.procolis().copyDeliveryRatesProcolis(),
              integrations.procolis().ratesCopiedProcolisSuccessfully()};
    case RateCarrier::noest:
      return {integrations.noest().copyRates(), integrations.noest().ratesCopiedCurrentStore(),
              integrations.noest().ratesCopiedSuccessfully()};
    case RateCarrier::ecotrack:
      return {integrations.ecotrack().copyRates(), integrations.ecotrack().ratesCopiedCurrentStore(),
              integrations.ecotrack().ratesCopiedSuccessfully()};
    case RateCarrier::zimou:
      return {integrations.zimou().copyRatesTitle(), integrations.zimou().copyRatesDescription(),
              integrations.zimou().ratesCopied()};
    case RateCarrier::zrexpress:
      return {t.zrexpress().integration().copyRatesTitle(), t.zrexpress().integration().copyRatesDescription(),
              t.zrexpress().integration().ratesCopied()};
  }
  return {};
}

QLabel* ratesParagraph(const QString& text) {
  auto* label = new QLabel(text);
  label->setObjectName(QStringLiteral("copyRatesText"));
  // Shows the text as it stands; Qt's automatic mode could take characters such as "<" for markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

// The dialog's submit. It gives true after a success and false after a Zimou Express failure,
// while another carrier's exception leaves through the task. The parameters are taken by value, so
// they last as long as the copy does.
QCoro::Task<QVariant> ratesRunCopy(RateCarrier carrier, QPointer<ReravuzaStoresBloc> holder, QPointer<QWidget> context,
                                   std::function<void(const QString&)> go, QString success) {
  QString route;
  try {
    // Null when the holder is gone; copyCarrierRates then throws, and that runs through the same
    // catch as a failed fetch.
    auto copying = copyCarrierRates(carrier, holder.data());
    route = co_await std::move(copying);
  } catch (...) {
    qWarning().noquote() << "Copy rates:" << ratesPrefix(carrier) << "failed:" << errorLogText(std::current_exception());
    if (carrier != RateCarrier::zimou) throw;
    // Zimou Express reports in a snack bar and closes as after a success.
    const QString failure = errorText(std::current_exception());
    if (context) SnackbarContextX::showErrorSnackBar(
          context, LocaleSettings::instance().currentTranslations().app().integrations().zimou().copyRatesFailed() + failure);
    co_return QVariant(false);
  }
  // If the widget went away during the copy, the store has still been written, but neither the
  // page nor the snack bar appears.
  if (context) {
    if (go) go(route);
    SnackbarContextX::showSuccessSnackBar(context, success);
  }
  co_return QVariant(true);
}

// Catches nothing, so a failed request leaves through the task and the success message is not
// reached.
QCoro::Task<QVariant> ratesRunMaystroCopy(QString storeId, QPointer<QWidget> context, QString success) {
  auto asking = requestMaystroRateCopy(storeId);
  co_await std::move(asking);
  if (context) SnackbarContextX::showSuccessSnackBar(context, success);
  co_return QVariant(true);
}

}  // namespace

void showCopyRatesDialog(QWidget* context, ReravuzaStoresBloc& holder, RateCarrier carrier,
                         std::function<void(const QString&)> go) {
  const RatesDialogTexts texts = ratesDialogTexts(carrier);
  // The submit can run long after this function has returned, so the references are turned into
  // guarded pointers before the lambda captures them.
  QPointer<ReravuzaStoresBloc> holderGuard(&holder);
  QPointer<QWidget> contextGuard(context);
  FormDialog::Options options;
  options.form.title = texts.title;
  options.form.builder = [text = texts.text](FormKey&) { return ratesParagraph(text); };
  options.form.onSubmit = [carrier, holderGuard, contextGuard, go, success = texts.success] {
    return ratesRunCopy(carrier, holderGuard, contextGuard, go, success);
  };
  auto* dialog = new FormDialog(context, std::move(options));
  dialog->setObjectName(QStringLiteral("copyRatesDialog"));
}

// Needs the store's id but not the holder, since no store is written from here. The captures copy
// their texts out of `t`, so the lambdas do not keep that reference.
void showMaystroCopyRatesDialog(QWidget* context, const QString& storeId) {
  const auto& t = LocaleSettings::instance().currentTranslations().app().integrations().maystro();
  QPointer<QWidget> contextGuard(context);
  FormDialog::Options options;
  options.form.title = t.copyRates();
  options.form.builder = [text = t.maystroRatesCopiedStore()](FormKey&) { return ratesParagraph(text); };
  options.form.onSubmit = [storeId, contextGuard, success = t.ratesCopiedSuccessfully()] {
    return ratesRunMaystroCopy(storeId, contextGuard, success);
  };
  auto* dialog = new FormDialog(context, std::move(options));
  dialog->setObjectName(QStringLiteral("copyRatesDialog"));
}

}  // namespace ravureda
