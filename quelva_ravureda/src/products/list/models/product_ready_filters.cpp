/*
 * Turns short lists of conditions into saved filters whose query is a JSON tree, and fills a
 * stored list up with those it lacks. Each factory hands readyFilter an id, its conditions and
 * sometimes a sort field; readyFilter takes the stored name from the name table under the same id.
 * The id therefore ties together the table, the factories, the merge and the choice of the shown
 * name. Date bounds are worked out when a factory runs and then stay in the query as plain text.
 */
#include "quelva_ravureda/src/products/list/models/product_ready_filters.h"

#include "quelva/core/date_time.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_filter_builder.h"

#include <QSet>

#include <initializer_list>
#include <utility>

namespace ravureda {

namespace {

using quelva::Json;

// One test of a filter's query. The two names are kept as bare pointers, so they must outlive the
// filter's building; the string literals passed here live as long as the program.
struct ReadyFilterCondition {
  const char* field;
  const char* operation;
  Json value;
};

// Each ready-made filter's stored name (Arabic, whatever the language: it is
// data the merchant may rename) and the name it shows while not renamed.
struct ReadyFilterName {
  // Read as Latin-1 on both sides of the comparison, so it has to stay plain ASCII. A factory must
  // pass exactly this spelling, or its filter gets an empty name.
  const char* id;
  // Must end in a zero, as a literal does: QString::fromUtf16 is called without a length.
  const char16_t* stored;
  // A function and not a text, so the name is taken from the translations at each call and follows
  // the language in use.
  QString (*shown)(const TranslationsFilterBuilderProductsBarReadyFiltersAr&);
};

// The lambdas capture nothing, which lets them convert to the plain function pointer of `shown`.
// Rows are found by id, so their order here has no effect. Changing a stored text has one: filters
// already saved under the former text no longer compare equal and are then shown as if renamed.
const ReadyFilterName kReadyFilterNames[] = {
    {"ready_published", u"المنتجات المنشورة", [](const auto& t) { return t.published(); }},
    {"ready_draft", u"المسودات", [](const auto& t) { return t.drafts(); }},
    {"ready_out_of_stock", u"نفد المخزون", [](const auto& t) { return t.outOfStock(); }},
    {"ready_low_stock", u"مخزون منخفض", [](const auto& t) { return t.lowStock(); }},
    {"ready_in_stock", u"متوفر في المخزون", [](const auto& t) { return t.inStock(); }},
    {"ready_best_sellers", u"الأكثر مبيعًا", [](const auto& t) { return t.bestSellers(); }},
    {"ready_recently_added", u"مضاف مؤخرًا", [](const auto& t) { return t.recentlyAdded(); }},
    {"ready_recently_updated", u"محدث مؤخرًا", [](const auto& t) { return t.recentlyUpdated(); }},
    {"ready_with_media", u"مع وسائط", [](const auto& t) { return t.withMedia(); }},
    {"ready_with_variants", u"مع خيارات", [](const auto& t) { return t.withVariants(); }},
    {"ready_physical", u"منتجات مادية", [](const auto& t) { return t.physical(); }},
    {"ready_digital", u"منتجات رقمية", [](const auto& t) { return t.digital(); }},
    {"ready_service", u"خدمات", [](const auto& t) { return t.services(); }},
    {"ready_without_media", u"بدون وسائط", [](const auto& t) { return t.withoutMedia(); }},
};

// Gives a pointer into the static table, which stays valid and is not to be freed. Null is the
// ordinary answer for a filter of the merchant's own, so callers check it.
const ReadyFilterName* readyFilterNameOf(const QString& id) {
  for (const ReadyFilterName& name : kReadyFilterNames)
    if (id == QLatin1String(name.id)) return &name;
  return nullptr;
}

QString readyFilterStoredName(const char* id) {
  const ReadyFilterName* name = readyFilterNameOf(QString::fromLatin1(id));
  return name ? QString::fromUtf16(name->stored) : QString();
}

Json readyFilterCondition(const ReadyFilterCondition& condition) {
  Json json = Json::object();
  json.set(QStringLiteral("field"), QString::fromLatin1(condition.field));
  json.set(QStringLiteral("operation"), QString::fromLatin1(condition.operation));
  // The value keeps its JSON type: 0 goes in as a number and true as a boolean, not as text.
  json.set(QStringLiteral("value"), condition.value);
  return json;
}

// {"filtering": {"condition": "and", "filters": [...]}}, then "ordering"
// (one field, newest or largest first) when `orderedBy` is given.
SavedFilter readyFilter(const char* id, std::initializer_list<ReadyFilterCondition> conditions,
                        const char* orderedBy = nullptr) {
  // For low stock the query comes out as {"filtering": {"condition": "and", "filters": [{"field":
  // "stock", "operation": "greaterThan", "value": 0}, {"field": "stock", "operation":
  // "lessOrEqual", "value": 10}]}}, with no "ordering" key.
  Json filters = Json::array();
  for (const ReadyFilterCondition& condition : conditions) filters.append(readyFilterCondition(condition));
  // Built from the inside out: each part is complete before it is set into its parent, and is not
  // touched afterwards.
  Json filtering = Json::object();
  filtering.set(QStringLiteral("condition"), QStringLiteral("and"));
  filtering.set(QStringLiteral("filters"), filters);
  Json query = Json::object();
  query.set(QStringLiteral("filtering"), filtering);
  // Without a sort field the key is left out altogether instead of holding an empty list.
  if (orderedBy) {
    Json order = Json::object();
    order.set(QStringLiteral("field"), QString::fromLatin1(orderedBy));
    order.set(QStringLiteral("dir"), QStringLiteral("desc"));
    Json ordering = Json::array();
    ordering.append(order);
    query.set(QStringLiteral("ordering"), ordering);
  }
  return SavedFilter(QString::fromLatin1(id), readyFilterStoredName(id), query);
}

// Local time without a zone designator, milliseconds always, microseconds
// when not zero: the platform reads it as the merchant's wall time.
QString readyFilterDaysAgo(qint64 days) {
  // The qint64 factor keeps the whole product in 64 bits: a day is 86,400,000,000 microseconds,
  // already too many for a 32-bit int. The bound is not rounded to midnight, so it keeps a time of
  // day.
  constexpr qint64 kMicrosPerDay = qint64(86400) * 1000 * 1000;
  return quelva::DateTime::now().toLocal().addMicroseconds(-days * kMicrosPerDay).toIso8601();
}

}  // namespace

SavedFilter ProductReadyFilters::publishedProducts() {
  return readyFilter("ready_published", {{"status", "equals", Json(QStringLiteral("published"))}});
}

SavedFilter ProductReadyFilters::draftProducts() {
  return readyFilter("ready_draft", {{"status", "equals", Json(QStringLiteral("draft"))}});
}

// "lessOrEqual" and not "equals", so that a stock below zero counts as out of stock too.
SavedFilter ProductReadyFilters::outOfStockProducts() {
  return readyFilter("ready_out_of_stock", {{"stock", "lessOrEqual", Json(0)}});
}

// Two conditions on one field joined by "and" make a range: 1 and 10 match, 0 and 11 do not.
SavedFilter ProductReadyFilters::lowStockProducts() {
  return readyFilter("ready_low_stock",
                     {{"stock", "greaterThan", Json(0)}, {"stock", "lessOrEqual", Json(10)}});
}

// Overlaps with low stock on purpose of its bounds: a stock of 5 matches both filters, a stock of
// 50 only this one.
SavedFilter ProductReadyFilters::inStockProducts() {
  return readyFilter("ready_in_stock", {{"stock", "greaterThan", Json(0)}});
}

// Products with no sale are left out, and the rest come with the most sold first.
SavedFilter ProductReadyFilters::bestSellers() {
  return readyFilter("ready_best_sellers", {{"sold", "greaterThan", Json(0)}}, "sold");
}

// The field that bounds the list also sorts it, so the newest of the last 30 days comes first.
SavedFilter ProductReadyFilters::recentlyAdded() {
  return readyFilter("ready_recently_added",
                     {{"created_at", "greaterOrEqual", Json(readyFilterDaysAgo(30))}}, "created_at");
}

SavedFilter ProductReadyFilters::recentlyUpdated() {
  return readyFilter("ready_recently_updated",
                     {{"updated_at", "greaterOrEqual", Json(readyFilterDaysAgo(7))}}, "updated_at");
}

SavedFilter ProductReadyFilters::productsWithMedia() {
  return readyFilter("ready_with_media", {{"has_media", "equals", Json(true)}});
}

SavedFilter ProductReadyFilters::productsWithVariants() {
  return readyFilter("ready_with_variants", {{"variant", "equals", Json(true)}});
}

SavedFilter ProductReadyFilters::physicalProducts() {
  return readyFilter("ready_physical", {{"type", "equals", Json(QStringLiteral("physical"))}});
}

SavedFilter ProductReadyFilters::digitalProducts() {
  return readyFilter("ready_digital", {{"type", "equals", Json(QStringLiteral("digital"))}});
}

SavedFilter ProductReadyFilters::serviceProducts() {
  return readyFilter("ready_service", {{"type", "equals", Json(QStringLiteral("service"))}});
}

SavedFilter ProductReadyFilters::productsWithoutMedia() {
  return readyFilter("ready_without_media", {{"has_media", "equals", Json(false)}});
}

// The order here is the order in which missing filters enter the merchant's list. A filter added
// here also needs a row in kReadyFilterNames for its name.
QList<SavedFilter> ProductReadyFilters::getAll() {
  return {publishedProducts(),    draftProducts(),    outOfStockProducts(), lowStockProducts(), inStockProducts(),
          bestSellers(),          recentlyAdded(),    recentlyUpdated(),    productsWithMedia(), productsWithVariants(),
          physicalProducts(),     digitalProducts(),  serviceProducts(),    productsWithoutMedia()};
}

// Ids alone decide: a ready-made filter that was renamed or edited still counts as present and is
// left as it is, while one whose id is gone is made anew. With thirteen of the fourteen stored
// plus one of the merchant's own, the result has fifteen entries, the missing one first.
std::optional<QList<SavedFilter>> withMissingReadyFilters(const QList<SavedFilter>& stored) {
  QSet<QString> present;
  for (const SavedFilter& filter : stored) present.insert(filter.id());
  QList<SavedFilter> merged;
  // The loop keeps the temporary list alive until it ends, so its elements may be moved out.
  for (SavedFilter& ready : ProductReadyFilters::getAll())
    if (!present.contains(ready.id())) merged.append(std::move(ready));
  if (merged.isEmpty()) return std::nullopt;
  merged.append(stored);
  return merged;
}

QString shownSavedFilterName(const SavedFilter& filter) {
  const ReadyFilterName* name = readyFilterNameOf(filter.id());
  // The comparison is exact, so any edit of the name counts as renaming, and typing the stored
  // text again brings the translated name back.
  if (!name || filter.name() != QString::fromUtf16(name->stored)) return filter.name();
  return name->shown(LocaleSettings::instance().currentTranslations().filterBuilder().productsBar().readyFilters());
}

}  // namespace ravureda
