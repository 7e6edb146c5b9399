/*
 * Converts saved filters between a filterator query, a JSON object and the text of a stored array.
 * Reading goes from listFromJsonText to fromJson for each element, and the first bad element
 * throws, so a list is read whole or not at all. Writing takes the same path back through toJson.
 */
#include "quelva_ravureda/src/core/resource/saved_filter.h"

#include "filterator/src/core/api_query.h"
#include "quelva/core/client_id.h"
#include "quelva/core/format_error.h"

#include <QHashFunctions>

namespace ravureda {

using quelva::Json;

SavedFilter::SavedFilter(QString id, QString name, Json queryJson)
    : id_(std::move(id)), name_(std::move(name)), queryJson_(std::move(queryJson)) {}

SavedFilter SavedFilter::fromApiQuery(const QString& name, const filterator::ApiQuery& query, std::optional<QString> id) {
  Json json = Json::object();
  // A query without a group stores an empty object, so the "filtering" key is present either way.
  json.set(QStringLiteral("filtering"),
           query.filtering() ? Json(query.filtering()->toJson()) : Json::object());
  return SavedFilter(id ? *id : quelva::makeClientId(), name, std::move(json));
}

QString SavedFilter::queryText() const { return queryJson_.dumpString(); }

Json SavedFilter::toJson() const {
  Json json = Json::object();
  json.set(QStringLiteral("id"), id_);
  json.set(QStringLiteral("name"), name_);
  json.set(QStringLiteral("queryJson"), queryJson_);
  return json;
}

SavedFilter SavedFilter::fromJson(const Json& json) {
  if (!json.isObject())
    throw quelva::TypeError(QStringLiteral("SavedFilter: expected an object, got %1").arg(QLatin1String(json.kindName())));
  // Fetches one member and checks its kind, string or object, before it is converted; a numeric
  // "id" throws an error that names SavedFilter.id.
  const auto member = [&](const char* key, bool wantObject) {
    const Json value = json.value(QLatin1String(key));
    if (wantObject ? !value.isObject() : !value.isString())
      throw quelva::TypeError(QStringLiteral("SavedFilter.%1: expected %2, got %3")
                                  .arg(QLatin1String(key), wantObject ? QStringLiteral("an object") : QStringLiteral("a string"),
                                       QLatin1String(value.kindName())));
    return value;
  };
  // Read in statements of their own because the evaluation order of call arguments is unspecified;
  // if several members are bad, the error names id first, then name.
  const QString id = member("id", false).toString();
  const QString name = member("name", false).toString();
  return SavedFilter(id, name, member("queryJson", true));
}

QList<SavedFilter> SavedFilter::listFromJsonText(const QString& text) {
  const Json json = Json::parse(text);
  if (!json.isArray())
    throw quelva::TypeError(QStringLiteral("saved filters: expected an array, got %1").arg(QLatin1String(json.kindName())));
  QList<SavedFilter> out;
  out.reserve(json.size());
  for (qsizetype i = 0; i < json.size(); ++i) out.append(fromJson(json.at(i)));
  return out;
}

QString SavedFilter::listToJsonText(const QList<SavedFilter>& filters) {
  Json list = Json::array();
  for (const auto& filter : filters) list.append(filter.toJson());
  return list.dumpString();
}

// Covers the same three fields as the defaulted equality. A field hashed here but ignored there
// could give equal filters different hashes.
std::size_t qHash(const SavedFilter& filter, std::size_t seed) noexcept {
  return qHashMulti(seed, filter.id(), filter.name(), quelva::qHash(filter.queryJson()));
}

}  // namespace ravureda
