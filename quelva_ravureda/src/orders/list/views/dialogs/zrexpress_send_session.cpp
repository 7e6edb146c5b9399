/*
 * Keeps one parcel request in step with the chosen wilaya, commune and delivery type, reads the
 * communes from the platform and sends the result. A wilaya choice resets the commune and starts
 * loadCities(), which takes a new ticket; after a wait, the code checks that the session still
 * exists and the ticket is the latest, so a slow earlier read cannot overwrite a later choice. The
 * base class holds the shared steps, while the send and edit sessions differ in what a choice
 * clears and where a missing office comes from. Changes are announced by changed(), on which the
 * form redraws.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_send_session.h"

#include "quelva/integrations/zrexpress/zrexpress_delivery_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_zrexpress.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_request_helpers.h"

#include <QPointer>

namespace ravureda {
namespace {

const QString kZrexpressMetadata = QStringLiteral("zrexpress");

std::optional<QString> zrexpressFirstHub(const quelva::JsonObject& metadata) {
  const QStringList hubs = carrierIdList(metadata, kZrexpressMetadata, QStringLiteral("hubIds"));
  if (hubs.isEmpty()) return std::nullopt;
  return hubs.first();
}

// Pads with a zero: 5 gives "05", 16 gives "16" and 0 gives "00".
QString zrexpressTwoDigits(qint64 code) { return QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')); }

// The commune a read preselects: the first whose index is the city code
// when that is a whole number, else the first of the city's name ignoring
// case; none without either.
std::optional<qsizetype> zrexpressPreselection(const QList<quelva::places::City>& listed,
                                               const std::optional<QString>& cityCode, const QString& cityName) {
  // A code of "07" is read as 7 and compared as "7". A number that no listed commune has as its
  // index falls through to the name, just like a code that is no number.
  bool isNumber = false;
  const qint64 code = cityCode.value_or(QString()).toLongLong(&isNumber);
  if (isNumber)
    for (qsizetype i = 0; i < listed.size(); ++i)
      if (cityIndexText(listed[i]) == QString::number(code)) return i;
  if (!cityName.isEmpty())
    for (qsizetype i = 0; i < listed.size(); ++i)
      if (listed[i].name.toLower() == cityName.toLower()) return i;
  return std::nullopt;
}

}  // namespace

bool zrexpressCityHasOffice(const quelva::places::City& city) { return zrexpressFirstHub(city.metadata).has_value(); }

// The country is worked out from this->order() and store_, not from the parameters, which have
// already been moved from by then.
ZrexpressRequestSession::ZrexpressRequestSession(quelva::Order order, quelva::Store store,
                                                 quelva::ZrexpressParcelCreateRequest request,
                                                 quelva::HttpClient& http, QObject* parent)
    : CarrierSendSession(std::move(order), parent),
      store_(std::move(store)),
      request_(std::move(request)),
      http_(http),
      country_(carrierLookupCountry(this->order(), store_)) {
  // The form's checks want at least two characters, so a missing or one-character description is
  // replaced by a filler of exactly two.
  if (!request_.description || request_.description->size() < 2) request_.description = QStringLiteral("**");
  bool ok = false;
  const qint64 code = request_.stateCode.toLongLong(&ok);
  // "05" gives 5; an empty or non-numeric code gives 0, which stands for no wilaya and keeps
  // loadInitialCities() from reading.
  stateCode_ = ok ? code : 0;
  cityName_ = request_.deliveryAddress.city;
}

// Only the request changes here: stateCode_ and cityName_ are kept beside it and are not read
// again from it.
void ZrexpressRequestSession::edit(const std::function<void(quelva::ZrexpressParcelCreateRequest&)>& change) {
  change(request_);
  emit changed();
}

QCoro::Task<void> ZrexpressRequestSession::loadInitialCities() {
  // The flag lets the first read run once at most. A wilaya choice sets it too, so a queued first
  // read that arrives after the choice does nothing.
  if (initialLoadStarted_ || stateCode_ <= 0) co_return;
  initialLoadStarted_ = true;
  co_await loadCities(stateCode_);
}

void ZrexpressRequestSession::startWilaya(qint64 code) {
  initialLoadStarted_ = true;
  stateCode_ = code;
  cityName_.clear();
  loaded_ = false;
  // 5 becomes "05" and no wilaya an empty code, over which the send session then writes "00".
  request_.stateCode = code > 0 ? zrexpressTwoDigits(code) : QString();
}

// Everything tied to the commune is replaced together, so no territory id or office of the
// previous one stays behind. The city code is left to the callers, which set it by different
// rules.
void ZrexpressRequestSession::applyCity(const quelva::places::City& city, const std::optional<QString>& office) {
  cityName_ = city.name;
  request_.deliveryAddress.city = city.name;
  request_.deliveryAddress.cityTerritoryId = carrierIdOf(city.metadata, kZrexpressMetadata, {QStringLiteral("cid")});
  request_.deliveryAddress.districtTerritoryId = carrierIdOf(city.metadata, kZrexpressMetadata, {QStringLiteral("sid")});
  request_.hubId = office;
}

// Touches no member after the wait, so it needs no guard of its own; callers must check the
// session and their ticket before using the result.
QCoro::Task<std::optional<QString>> ZrexpressRequestSession::wilayaOffice() {
  const QString country = country_;
  const QString code = zrexpressTwoDigits(stateCode_);
  std::optional<QString> office;
  try {
    const QList<quelva::places::State> states = co_await listCarrierStates(http_, country, code);
    if (!states.isEmpty()) office = zrexpressFirstHub(states.first().metadata);
  } catch (...) {
    // No wilaya office: the parcel goes without one.
  }
  co_return office;
}

// Gives no list in three cases: code 0, a failed read, and a read that was overtaken or whose
// session is gone. A list that is returned has not been stored and loading_ is still true: the
// caller finishes its own lookups, then sets both together.
QCoro::Task<std::optional<QList<quelva::places::City>>> ZrexpressRequestSession::readCities(qint64 code,
                                                                                           int ticket) {
  std::optional<QList<quelva::places::City>> none;
  if (code == 0) {
    cities_.clear();
    loading_ = false;
    cityName_.clear();
    emit changed();
    co_return none;
  }
  loading_ = true;
  emit changed();
  const QPointer<ZrexpressRequestSession> self(this);
  const QString country = country_;
  const QString twoDigits = zrexpressTwoDigits(code);
  std::optional<QList<quelva::places::City>> listed;
  try {
    listed = co_await listCarrierCities(http_, country, twoDigits);
  } catch (...) {
    listed.reset();
  }
  // Comes before any member is touched, as the session may be gone. An overtaken read also leaves
  // loading_ alone, because the flag now belongs to the newer read.
  if (!self || !tickets_.isLatest(ticket)) co_return none;
  if (!listed) {
    // Counted as not read: the next wilaya choice reads again, nothing else.
    cities_.clear();
    loading_ = false;
    emit changed();
  }
  co_return listed;
}

QCoro::Task<void> ZrexpressRequestSession::sendParcel() {
  quelva::ZrexpressDeliveryService service(store_.integrations.zrexpress.value_or(quelva::ZrexpressDeliveryIntegration{}),
                                           http_, store_.id);
  const quelva::Order order = this->order();
  // A copy, so edits made while the parcel is on its way do not change what is sent.
  const quelva::ZrexpressParcelCreateRequest request = request_;
  co_await service.send(order, request);
}

QCoro::Task<void> ZrexpressRequestSession::recordKeptParcel(quelva::Json reply) {
  quelva::ZrexpressDeliveryService service(store_.integrations.zrexpress.value_or(quelva::ZrexpressDeliveryIntegration{}),
                                           http_, store_.id);
  const quelva::Order order = this->order();
  // Uses the reply already at hand and does not call send() again, so no second parcel is asked
  // for here.
  co_await service.recordParcel(order, reply);
}

DispatchSendTexts ZrexpressRequestSession::sendTexts() const {
  const auto& texts = LocaleSettings::instance().currentTranslations().app().orders().dialogs().zrexpress();
  return {texts.orderSentZrExpress(), texts.unknownError(), texts.parcelNotRecorded()};
}

ZrexpressSendSession::ZrexpressSendSession(quelva::Order order, quelva::Store store,
                                           quelva::ZrexpressParcelCreateRequest request, quelva::HttpClient& http,
                                           QObject* parent)
    : ZrexpressRequestSession(std::move(order), std::move(store), std::move(request), http, parent) {}

void ZrexpressSendSession::pickWilaya(const QString& code, const QString& name) {
  bool ok = false;
  const qint64 number = code.toLongLong(&ok);
  const qint64 picked = ok ? number : 0;
  // Picking the current wilaya again keeps the commune and reads nothing.
  if (picked == stateCode_) return;
  startWilaya(picked);
  stateHasHub_ = false;
  request_.deliveryAddress.city.clear();
  request_.deliveryAddress.district = name;
  request_.deliveryAddress.cityTerritoryId.reset();
  request_.deliveryAddress.districtTerritoryId.reset();
  // The city code and the office stay: the new wilaya's commune of that
  // index is preselected when there is one.
  request_.stateCode = zrexpressTwoDigits(picked);
  emit changed();
  // Runs by itself; a later pick or the panel's end drops its result.
  loadCities(picked);
}

QCoro::Task<void> ZrexpressSendSession::pickCity(QString name) {
  if (name == cityName_) co_return;
  // Copied out of cities_, because a read that finishes during the wait below may replace that
  // list.
  std::optional<quelva::places::City> picked;
  for (const quelva::places::City& city : cities_)
    if (city.name == name) picked = city;
  if (!picked) co_return;
  const QPointer<ZrexpressSendSession> self(this);
  // Takes the current ticket, not a new one: a commune choice does not cancel a running read, but
  // a read started later voids the choice.
  const int ticket = tickets_.current();
  std::optional<QString> office = zrexpressFirstHub(picked->metadata);
  // The wilaya's office is asked for only when the commune has none, so a commune with its own
  // office is applied without any wait.
  if (!office) office = co_await wilayaOffice();
  if (!self || !tickets_.isLatest(ticket)) co_return;
  applyCity(*picked, office);
  request_.cityCode = cityIndexText(*picked).value_or(picked->name);
  emit changed();
}

QCoro::Task<void> ZrexpressSendSession::setPickup(bool on) {
  const QPointer<ZrexpressSendSession> self(this);
  std::optional<QString> office;
  request_.deliveryType = on ? quelva::ZrexpressDeliveryType::pickupPoint : quelva::ZrexpressDeliveryType::home;
  // The old office goes at once and the new one is filled in after the lookup; until then the
  // request asks for pickup without an office.
  request_.hubId.reset();
  emit changed();
  if (!on || stateCode_ <= 0) co_return;
  const int ticket = tickets_.current();
  if (!cityName_.isEmpty())
    for (const quelva::places::City& city : cities_)
      if (city.name == cityName_) {
        office = zrexpressFirstHub(city.metadata);
        break;
      }
  if (!office) office = co_await wilayaOffice();
  // The delivery type is tested again because the switch takes no ticket: it may have been turned
  // off during the wait, and the office must not come back then.
  if (!self || !tickets_.isLatest(ticket) || request_.deliveryType != quelva::ZrexpressDeliveryType::pickupPoint)
    co_return;
  request_.hubId = office;
  emit changed();
}

QCoro::Task<void> ZrexpressSendSession::loadCities(qint64 code) {
  // Taken before anything else, so that even a choice of no wilaya makes earlier reads stale.
  const int ticket = tickets_.take();
  const QPointer<ZrexpressSendSession> self(this);
  const std::optional<QList<quelva::places::City>> read = co_await readCities(code, ticket);
  if (!self || !read) co_return;
  const QList<quelva::places::City> listed = *read;
  const QString country = country_;
  const QString twoDigits = zrexpressTwoDigits(code);
  std::optional<quelva::places::State> state;
  try {
    const QList<quelva::places::State> states = co_await listCarrierStates(http_, country, twoDigits);
    if (!states.isEmpty()) state = states.first();
  } catch (...) {
    // Counted as a wilaya without data of its own.
  }
  if (!self || !tickets_.isLatest(ticket)) co_return;
  const std::optional<QString> stateOffice = state ? zrexpressFirstHub(state->metadata) : std::nullopt;
  // After a wilaya choice cityName_ is empty and only the kept city code can match; on the first
  // read the request's own commune name can match as well.
  const std::optional<qsizetype> found = zrexpressPreselection(listed, request_.cityCode, cityName_);
  cities_ = listed;
  loading_ = false;
  loaded_ = true;
  stateHasHub_ = stateOffice.has_value();
  // With no match the request's commune fields stay as they are.
  if (found) {
    std::optional<QString> office = zrexpressFirstHub(listed[*found].metadata);
    if (!office) office = stateOffice;
    applyCity(listed[*found], office);
  }
  emit changed();
}

ZrexpressEditSession::ZrexpressEditSession(quelva::Order order, quelva::Store store,
                                           quelva::ZrexpressParcelCreateRequest request, quelva::HttpClient& http,
                                           QObject* parent)
    : ZrexpressRequestSession(std::move(order), std::move(store), std::move(request), http, parent) {}

// Has no test for the same wilaya, so choosing it again repeats the read, for instance after one
// that failed.
void ZrexpressEditSession::pickWilaya(const QString& code, const QString&) {
  bool ok = false;
  const qint64 number = code.toLongLong(&ok);
  const qint64 picked = ok ? number : 0;
  // The address, the city code and the office stay until a commune is
  // chosen; the new wilaya's commune of that city code is preselected.
  startWilaya(picked);
  cities_.clear();
  emit changed();
  // Runs by itself; a later pick or the dialog's end drops its result.
  loadCities(picked);
}

QCoro::Task<void> ZrexpressEditSession::pickCity(QString name) {
  cityName_ = name;
  // A pointer into cities_ is enough, as nothing below waits or changes the list.
  const quelva::places::City* record = nullptr;
  for (const quelva::places::City& city : std::as_const(cities_))
    if (city.name == name) {
      record = &city;
      break;
    }
  if (record == nullptr && !cities_.isEmpty()) record = &cities_.first();
  // The commune's own data alone: what it lacks is cleared.
  const quelva::places::City none;
  const quelva::places::City& chosen = record != nullptr ? *record : none;
  applyCity(chosen, zrexpressFirstHub(chosen.metadata));
  cityName_ = name;
  request_.deliveryAddress.city = name;
  request_.cityCode = cityIndexText(chosen);
  emit changed();
  // Nothing is awaited above, so the choice is complete when the call returns.
  co_return;
}

QCoro::Task<void> ZrexpressEditSession::loadCities(qint64 code) {
  const int ticket = tickets_.take();
  const QPointer<ZrexpressEditSession> self(this);
  const std::optional<QList<quelva::places::City>> read = co_await readCities(code, ticket);
  if (!self || !read) co_return;
  const QList<quelva::places::City> listed = *read;
  const std::optional<qsizetype> found = zrexpressPreselection(listed, request_.cityCode, cityName_);
  std::optional<QString> office;
  if (found) {
    office = zrexpressFirstHub(listed[*found].metadata);
    if (!office) {
      // Asked for only when the preselected commune has no office; the send session reads the
      // wilaya each time, since it also needs to know whether the wilaya has one.
      office = co_await wilayaOffice();
      if (!self || !tickets_.isLatest(ticket)) co_return;
    }
  }
  // The list and both flags change together after the last wait, so a redraw never meets a new
  // list still marked as loading.
  cities_ = listed;
  loading_ = false;
  loaded_ = true;
  if (found) {
    applyCity(listed[*found], office);
    // Brings the code into line with the match: "07" becomes "7", and a commune found by its name
    // gets its index, or no code when it has none.
    request_.cityCode = cityIndexText(listed[*found]);
  }
  emit changed();
}

}  // namespace ravureda

#include "moc_zrexpress_send_session.cpp"
