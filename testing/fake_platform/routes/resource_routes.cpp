// The generic REST surface that every collection of the sample data gets:
// list, find, create, update (PUT and PATCH merge) and delete.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/list_filter.h"
#include "testing/fake_platform/route_registry.h"

#include <vector>

namespace fake_platform {

namespace {

// Query keys that steer a list rather than filter it.
const QSet<QString>& steeringKeys() {
  // Keys in this set are skipped before the filters are built, so a record member that shares such
  // a name, order for instance, cannot be filtered on by a plain query key.
  static const QSet<QString> keys{QStringLiteral("page"),    QStringLiteral("limit"), QStringLiteral("with"),
                                  QStringLiteral("filterator"), QStringLiteral("sort"), QStringLiteral("orderBy"),
                                  QStringLiteral("order"),   QStringLiteral("include"),
                                  QStringLiteral("q")};
  return keys;
}

// "store_id" -> "storeId": the platform takes both spellings.
QString camelCase(const QString& key) {
  // The underscore is dropped and the next letter raised; a key without one comes back unchanged,
  // and a leading one gives a capital first letter.
  QString out;
  bool upper = false;
  for (const QChar c : key) {
    if (c == QLatin1Char('_')) {
      upper = true;
    } else {
      out += upper ? c.toUpper() : c;
      upper = false;
    }
  }
  return out;
}

// Text is taken bare because dump() would put quotes around it and a plain query value would not
// match. Other values compare by their JSON text: the query value 5 matches the number 5, true
// matches true, and a null member matches the word null.
QString scalarText(const Json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return QString::fromStdString(value.dump());
}

// The record key a query key filters on, or nothing when no record of the
// collection has it: such keys steer features the double does not model
// ("search", "in", ...) and must not empty the list.
std::optional<std::string> filterField(const QString& key, const std::vector<const Json*>& records) {
  const std::string exact = key.toStdString();
  const std::string camel = camelCase(key).toStdString();
  // The first record holding either spelling decides for the whole list, and the key as sent goes
  // before its camel-case form.
  for (const Json* record : records) {
    if (!record->is_object()) continue;
    if (record->contains(exact)) return exact;
    if (record->contains(camel)) return camel;
  }
  return std::nullopt;
}

// A record must satisfy every filtered field, with any one of the values given for it: status=a,
// status=b and storeId=s together pass a record of store s whose status is a or b. A record
// lacking a filtered field fails.
bool matchesFilters(const Json& record, const std::vector<std::pair<std::string, QStringList>>& filters) {
  if (!record.is_object()) return false;
  for (const auto& [field, wanted] : filters) {
    if (!record.contains(field) || !wanted.contains(scalarText(record[field]))) return false;
  }
  return true;
}

// Reference tables come whole: their clients ask for no page.
bool unpagedByDefault(const QString& resource) {
  static const QSet<QString> words{QStringLiteral("countries"), QStringLiteral("states"), QStringLiteral("cities"),
                                   QStringLiteral("currencies")};
  return words.contains(resource);
}

// The platform's search: the text anywhere in the record's name, in any case.
bool matchesSearch(const Json& record, const std::optional<QString>& search) {
  if (!search || search->isEmpty()) return true;
  // Once a text is searched for, a record without a textual name cannot match.
  if (!record.is_object() || !record.contains("name") || !record["name"].is_string()) return false;
  return QString::fromStdString(record["name"].get<std::string>()).contains(*search, Qt::CaseInsensitive);
}

std::optional<int> positiveNumber(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  bool ok = false;
  const int value = text->toInt(&ok);
  // -1 marks text that was given but is not a whole number from 1 up, such as 0 or abc. listReply
  // must tell it from an absent value: the one is an error, the other takes the default.
  if (!ok || value < 1) return -1;
  return value;
}

}  // namespace

// The pointers refer into records, which must stay unchanged until the reply has been built.
Reply FakePlatform::listReply(const QString& resource, const Request& request, const Json& records) const {
  std::vector<const Json*> each;
  each.reserve(records.size());
  for (const Json& record : records) each.push_back(&record);
  return listReply(resource, request, each);
}

// Builds the plain filters from the query, validates the filterator, collects pointers to the
// matching records in their given order, and pages at the end. Nothing here sorts, so a caller
// that wants an order must set it beforehand, as the product list does.
Reply FakePlatform::listReply(const QString& resource, const Request& request,
                              const std::vector<const Json*>& records) const {
  std::vector<std::pair<std::string, QStringList>> filters;
  for (const auto& [key, value] : request.query) {
    if (steeringKeys().contains(key)) continue;
    const std::optional<std::string> field = filterField(key, records);
    if (!field) continue;
    // Repeated keys ("status=a&status=b") accept any of their values.
    auto it = std::find_if(filters.begin(), filters.end(), [&](const auto& f) { return f.first == *field; });
    // Entries are kept per record member and not per query key, so on records with a storeId,
    // store_id=a and storeId=b join into one filter that accepts both.
    if (it == filters.end()) {
      filters.push_back({*field, {value}});
    } else {
      it->second.append(value);
    }
  }
  Json filterator = nullptr;
  if (const auto raw = request.queryValue(QStringLiteral("filterator"))) {
    filterator = Json::parse(raw->toStdString(), nullptr, /*allow_exceptions=*/false);
    if (filterator.is_discarded()) return Reply::error(400, QStringLiteral("filterator is not valid JSON"));
    if (const auto problem = filteratorProblem(filterator)) return Reply::error(400, *problem);
  }
  const std::optional<QString> search = request.queryValue(QStringLiteral("q"));
  // Read in place: only the records the reply carries are copied (a page of
  // a store of 50,000 orders, or one for a count).
  std::vector<const Json*> matching;
  for (const Json* record : records) {
    if (matchesFilters(*record, filters) && matchesFilterator(*record, filterator) && matchesSearch(*record, search))
      matching.push_back(record);
  }
  // A bare list is a plain array without meta; it returns before page and limit are read, so those
  // have no effect on it.
  if (bareLists_.contains(resource)) {
    Json all = Json::array();
    for (const Json* record : matching) all.push_back(*record);
    return Reply::json(all);
  }

  const auto page = positiveNumber(request.queryValue(QStringLiteral("page")));
  const auto limit = positiveNumber(request.queryValue(QStringLiteral("limit")));
  // Both numbers are checked before replying, so one reply can name both errors.
  Json errors = Json::array();
  if (page && *page < 0) errors.push_back(violation(QStringLiteral("The page must be a positive number"),
                                                    QStringLiteral("number"), QStringLiteral("page")));
  if (limit && *limit < 0) errors.push_back(violation(QStringLiteral("The limit must be a positive number"),
                                                      QStringLiteral("number"), QStringLiteral("limit")));
  if (!errors.empty()) return Reply::validation(errors);

  const int currentPage = page.value_or(1);
  const qsizetype total = static_cast<qsizetype>(matching.size());
  // Reference tables take the number of matches as their page size; with no matches it is 1, so
  // that perPage stays positive.
  const int fallback = unpagedByDefault(resource) ? int(std::max<qsizetype>(total, 1)) : defaultPageSize_;
  const int perPage = limit.value_or(fallback);
  Json data = Json::array();
  // Worked out in 64 bits since the product can exceed an int: page 100000 with limit 100000
  // begins at 9,999,900,000. Page 3 with limit 20 gives positions 40 to 59; a page past the end
  // gives empty data while total still counts every match.
  const qint64 first = qint64(currentPage - 1) * perPage;
  for (qint64 i = first; i < total && i < first + perPage; ++i) data.push_back(*matching[size_t(i)]);
  Json meta = Json::object();
  meta["total"] = total;
  meta["currentPage"] = currentPage;
  meta["perPage"] = perPage;
  Json body = Json::object();
  body["data"] = std::move(data);
  body["meta"] = std::move(meta);
  return Reply::json(body);
}

// One set of handlers serves all collections: the name is read from the path on each request. A
// name without a collection answers not found, for POST too, so posting does not bring a new
// collection into being.
void installResourceRoutes(FakePlatform& platform) {
  FakePlatform* p = &platform;
  auto word = [](const Request& r) { return r.param(QStringLiteral("resource")); };

  p->addRoute("GET", QStringLiteral("/v1/:resource"), [p, word](const Request& r) {
    if (!p->hasCollection(word(r))) return Reply::notFound();
    return p->listReply(word(r), r, p->records(word(r)));
  });

  p->addRoute("POST", QStringLiteral("/v1/:resource"), [p, word](const Request& r) {
    if (!p->hasCollection(word(r))) return Reply::notFound();
    if (!r.json.is_object()) return Reply::error(400, QStringLiteral("The body must be a JSON object"));
    Json value = r.json;
    // The server owns the timestamps of what it stores.
    value.erase("createdAt");
    value.erase("updatedAt");
    if (value.contains("id") && value["id"].is_string() && !p->record(word(r), QString::fromStdString(value["id"])).is_null()) {
      return Reply::validation(Json::array({violation(QStringLiteral("The id has already been taken"),
                                                      QStringLiteral("unique"), QStringLiteral("id"))}));
    }
    return Reply::json(p->putRecord(word(r), std::move(value)), 201);
  });

  p->addRoute("GET", QStringLiteral("/v1/:resource/:id"), [p, word](const Request& r) {
    Json found = p->record(word(r), r.param(QStringLiteral("id")));
    return found.is_null() ? Reply::notFound() : Reply::json(found);
  });

  auto update = [p, word](const Request& r) {
    // The copy is changed and then stored whole through putRecord, under its old id since the loop
    // passes over id.
    Json found = p->record(word(r), r.param(QStringLiteral("id")));
    if (found.is_null()) return Reply::notFound();
    if (!r.json.is_object()) return Reply::error(400, QStringLiteral("The body must be a JSON object"));
    for (auto it = r.json.begin(); it != r.json.end(); ++it) {
      if (it.key() == "id" || it.key() == "createdAt") continue;
      found[it.key()] = it.value();
    }
    found["updatedAt"] = FakePlatform::nowText().toStdString();
    return Reply::json(p->putRecord(word(r), std::move(found)));
  };
  p->addRoute("PUT", QStringLiteral("/v1/:resource/:id"), update);
  p->addRoute("PATCH", QStringLiteral("/v1/:resource/:id"), update);

  p->addRoute("DELETE", QStringLiteral("/v1/:resource/:id"), [p, word](const Request& r) {
    if (!p->hasCollection(word(r))) return Reply::notFound();
    Json& records = p->mutableCollection(word(r));
    const std::string id = r.param(QStringLiteral("id")).toStdString();
    // The size tells afterwards whether anything was erased; the loop stops at the first match, as
    // erasing invalidates its iterator.
    const auto before = records.size();
    for (auto it = records.begin(); it != records.end(); ++it) {
      if (it->is_object() && it->value("id", Json()) == id) {
        records.erase(it);
        break;
      }
    }
    return records.size() == before ? Reply::notFound() : Reply::noContent();
  });
}

}  // namespace fake_platform
