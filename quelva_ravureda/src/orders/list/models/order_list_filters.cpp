#include "quelva_ravureda/src/orders/list/models/order_list_filters.h"
#include "quelva/core/json_raw.h"

#include <QHashFunctions>

namespace ravureda {

using quelva::Json;
using quelva::Order;

// The search text, lower-cased once per pass, with the cheapest way to find
// it without case in a field that is not lower-cased (no field is copied):
// - uncased: no character of it has a case (Arabic, digits, signs), so only
//   the same characters match and the plain search applies;
// - ascii: letters A to Z meet their lower case one character at a time;
// - folded: anything else, through the toolkit's case folding.
// A needle of ASCII only (a phone number, a name in Latin letters: what
// merchants type most) is looked for by a plain loop over the field, which
// costs a fraction of the toolkit's general search on fields this short.
struct OrderSearchNeedle {
  enum class Mode { uncased, ascii, folded };
  const QString& lowered;
  Mode mode;
  bool asciiOnly = true;

  explicit OrderSearchNeedle(const QString& loweredQuery) : lowered(loweredQuery), mode(Mode::uncased) {
    bool cased = false;
    for (const QChar c : loweredQuery) {
      if (c.unicode() >= 0x80) asciiOnly = false;
      if (c.isLower() || c.isUpper() || c.isTitleCase() || c.toUpper() != c) cased = true;
    }
    mode = !cased ? Mode::uncased : asciiOnly ? Mode::ascii : Mode::folded;
  }

  // `fold` maps a field's character to the one it is compared as.
  template <typename Fold>
  [[nodiscard]] bool scan(QStringView field, Fold fold) const {
    const qsizetype n = lowered.size();
    const auto* needle = reinterpret_cast<const char16_t*>(lowered.utf16());
    const char16_t* hay = field.utf16();
    const char16_t first = needle[0];
    for (qsizetype i = 0, last = field.size() - n; i <= last; ++i) {
      if (fold(hay[i]) != first) continue;
      qsizetype j = 1;
      while (j < n && fold(hay[i + j]) == needle[j]) ++j;
      if (j == n) return true;
    }
    return false;
  }

  [[nodiscard]] bool foundIn(QStringView field) const {
    switch (mode) {
      case Mode::uncased: return foundAsStored(field);
      case Mode::folded: return field.contains(lowered, Qt::CaseInsensitive);
      case Mode::ascii: break;
    }
    return scan(field, [](char16_t c) -> char16_t { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; });
  }

  [[nodiscard]] bool foundAsStored(QStringView field) const {
    if (!asciiOnly) return field.contains(lowered, Qt::CaseSensitive);
    return scan(field, [](char16_t c) { return c; });
  }
};

namespace {

bool containsIgnoringCase(const std::optional<QString>& field, const OrderSearchNeedle& needle) {
  return field && needle.foundIn(*field);
}

bool containsAsStored(const std::optional<QString>& field, const OrderSearchNeedle& needle) {
  return field && needle.foundAsStored(*field);
}

bool searchPreparedInOrder(const Order& order, const OrderSearchNeedle& q) {
  return containsIgnoringCase(order.customerName, q) || q.foundIn(order.id) || containsAsStored(order.customerPhone, q) ||
         containsIgnoringCase(order.customerEmail, q) || containsAsStored(order.customerIp, q) ||
         containsIgnoringCase(order.customerNote, q) || containsIgnoringCase(order.internalNote, q) ||
         containsIgnoringCase(order.shippingNote, q) || containsIgnoringCase(order.shippingAddress, q) ||
         containsAsStored(order.shippingCity, q) || containsAsStored(order.shippingState, q) ||
         containsIgnoringCase(order.shippingCountry, q);
}

const Json::Raw* metadataList(const Order& order, const char* key) {
  const Json::Raw& raw = order.metadata.raw();
  if (!raw.is_object()) return nullptr;
  const auto it = raw.find(key);
  if (it == raw.end() || !it->is_array()) return nullptr;
  return &*it;
}

bool rawStringEquals(const Json::Raw& object, const char* key, const QString& wanted) {
  if (!object.is_object()) return false;
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return false;
  const std::string& text = it->get_ref<const std::string&>();
  return QAnyStringView::equal(QUtf8StringView(text.data(), qsizetype(text.size())), QStringView(wanted));
}

// The name of the tag of any custom tag entry of the order is one of `names`.
bool orderHasTagNamed(const Order& order, const QString* names, qsizetype count) {
  const Json::Raw* entries = metadataList(order, "customOrderTagHistories");
  if (!entries) return false;
  for (const auto& entry : *entries) {
    if (!entry.is_object()) continue;
    const auto tag = entry.find("tag");
    if (tag == entry.end()) continue;
    for (qsizetype i = 0; i < count; ++i)
      if (rawStringEquals(*tag, "name", names[i])) return true;
  }
  return false;
}

bool orderHandledBy(const Order& order, const QString& userId) {
  const Json::Raw* entries = metadataList(order, "history");
  if (!entries) return false;
  for (const auto& entry : *entries)
    if (rawStringEquals(entry, "userId", userId)) return true;
  return false;
}

bool orderShippedWith(const Order& order, DeliveryServiceFilter service) {
  const Json::Raw& raw = order.metadata.raw();
  if (!raw.is_object()) return false;
  if (service == DeliveryServiceFilter::orderdz) return raw.contains("orderdz");
  const auto delivery = raw.find("delivery");
  return delivery != raw.end() && rawStringEquals(*delivery, "service", quelva::enumText(service));
}

Json textList(const QStringList& texts) {
  Json list = Json::array();
  for (const auto& text : texts) list.append(text);
  return list;
}

}  // namespace

OrderListFilters OrderListFilters::clearMember() const {
  auto out = *this;
  out.member.reset();
  return out;
}

OrderListFilters OrderListFilters::clearSource() const {
  auto out = *this;
  out.source.reset();
  out.sources.clear();
  return out;
}

OrderListFilters OrderListFilters::clearDeliveryService() const {
  auto out = *this;
  out.deliveryService.reset();
  return out;
}

OrderListFilters OrderListFilters::clearDates() const {
  auto out = *this;
  out.createdAfter.reset();
  out.createdBefore.reset();
  return out;
}

OrderListFilters OrderListFilters::clearCustomerState() const {
  auto out = *this;
  out.shippingState.reset();
  out.shippingCity.reset();
  return out;
}

OrderListFilters OrderListFilters::clearTag() const {
  auto out = *this;
  out.tag.reset();
  out.tags.clear();
  return out;
}

OrderListFilters OrderListFilters::clearProduct() const {
  auto out = *this;
  out.product.reset();
  return out;
}

bool OrderListFilters::hasActiveFilters() const {
  return q || status || deliveryStatus || paymentStatus || customStatus || createdAfter || createdBefore ||
         shippingState || shippingCity || tag || member || product || deliveryService || source || !tags.isEmpty() ||
         !sources.isEmpty() || savedFilter;
}

Json OrderListFilters::toQueryParams() const {
  Json params = Json::object();
  if (q) params.set(QStringLiteral("q"), *q);
  if (status) params.set(QStringLiteral("status"), quelva::enumText(*status));
  if (deliveryStatus) params.set(QStringLiteral("deliveryStatus"), quelva::enumText(*deliveryStatus));
  if (paymentStatus) params.set(QStringLiteral("paymentStatus"), quelva::enumText(*paymentStatus));
  if (customStatus) params.set(QStringLiteral("customStatus"), *customStatus);
  if (createdAfter) params.set(QStringLiteral("createdAfter"), createdAfter->toUtc().toIso8601());
  if (createdBefore) params.set(QStringLiteral("createdBefore"), createdBefore->toUtc().toIso8601());
  if (shippingState) params.set(QStringLiteral("shippingState"), *shippingState);
  if (shippingCity) params.set(QStringLiteral("shippingCity"), *shippingCity);
  if (!tags.isEmpty())
    params.set(QStringLiteral("tags"), textList(tags));
  else if (tag)
    params.set(QStringLiteral("tags"), textList({tag->name}));
  if (product) params.set(QStringLiteral("products"), textList({product->id}));
  if (member) params.set(QStringLiteral("confirmer"), member->userId);
  if (deliveryService) params.set(QStringLiteral("deliveryService"), quelva::enumText(*deliveryService));
  if (!sources.isEmpty())
    params.set(QStringLiteral("source"), textList(sources));
  else if (source)
    params.set(QStringLiteral("source"), *source);
  if (savedFilter) params.set(QStringLiteral("filterator"), savedFilter->queryText());
  return params;
}

bool searchInOrder(const Order& order, const QString& loweredQuery) {
  return searchPreparedInOrder(order, OrderSearchNeedle(loweredQuery));
}

bool OrderListFilters::matches(const Order& order, const QString& loweredQuery) const {
  if (loweredQuery.isEmpty()) return matchesPrepared(order, nullptr);
  const OrderSearchNeedle needle(loweredQuery);
  return matchesPrepared(order, &needle);
}

bool OrderListFilters::matchesPrepared(const Order& order, const OrderSearchNeedle* needle) const {
  if (needle && !searchPreparedInOrder(order, *needle)) return false;
  if (status && order.status != *status) return false;
  if (deliveryStatus && order.deliveryStatus != *deliveryStatus) return false;
  if (paymentStatus && order.paymentStatus != *paymentStatus) return false;
  if (customStatus && order.customStatus != *customStatus) return false;
  if (createdAfter && !(order.createdAt.microsecondsSinceEpoch() > createdAfter->microsecondsSinceEpoch())) return false;
  if (createdBefore && !(order.createdAt.microsecondsSinceEpoch() < createdBefore->microsecondsSinceEpoch())) return false;
  if (shippingState && order.shippingState != *shippingState) return false;
  if (shippingCity && order.shippingCity != *shippingCity) return false;
  if (!tags.isEmpty()) {
    if (!orderHasTagNamed(order, tags.constData(), tags.size())) return false;
  } else if (tag && !orderHasTagNamed(order, &tag->name, 1)) {
    return false;
  }
  if (member && !orderHandledBy(order, member->userId)) return false;
  if (product && std::none_of(order.items.begin(), order.items.end(),
                              [&](const quelva::OrderItem& item) { return item.productId == product->id; }))
    return false;
  if (deliveryService && !orderShippedWith(order, *deliveryService)) return false;
  if (!sources.isEmpty()) {
    if (!order.source || !sources.contains(*order.source)) return false;
  } else if (source && order.source != *source) {
    return false;
  }
  return true;
}

QList<Order> OrderListFilters::applyTo(const QList<Order>& orders) const {
  if (!hasActiveFilters()) return orders;
  const QString lowered = q ? q->toLower() : QString();
  const OrderSearchNeedle needle(lowered);
  QList<Order> out;
  for (const auto& order : orders)
    if (matchesPrepared(order, lowered.isEmpty() ? nullptr : &needle)) out.append(order);
  return out;
}

template <typename List, typename At>
QList<qsizetype> OrderListFilters::matchingRowsOf(const List& orders, At at) const {
  const QString lowered = q ? q->toLower() : QString();
  const OrderSearchNeedle needle(lowered);
  QList<qsizetype> rows;
  rows.reserve(orders.size());
  for (qsizetype i = 0; i < orders.size(); ++i)
    if (matchesPrepared(at(orders[i]), lowered.isEmpty() ? nullptr : &needle)) rows.append(i);
  return rows;
}

QList<qsizetype> OrderListFilters::matchingRows(const QList<Order>& orders) const {
  return matchingRowsOf(orders, [](const Order& order) -> const Order& { return order; });
}

QList<qsizetype> OrderListFilters::matchingRows(const QList<std::shared_ptr<const Order>>& orders) const {
  return matchingRowsOf(orders, [](const std::shared_ptr<const Order>& order) -> const Order& { return *order; });
}

std::size_t qHash(const OrderListFilters& f, std::size_t seed) noexcept {
  const auto opt = [](const auto& value) -> std::size_t {
    if (!value) return 0x9e37;
    using ::qHash;
    using quelva::qHash;
    if constexpr (std::is_enum_v<std::decay_t<decltype(*value)>>)
      return std::size_t(*value) + 1;
    else
      return qHash(*value);
  };
  return qHashMulti(seed, opt(f.q), opt(f.status), opt(f.deliveryStatus), opt(f.paymentStatus), opt(f.customStatus),
                    opt(f.createdAfter), opt(f.createdBefore), opt(f.shippingState), opt(f.shippingCity), opt(f.tag),
                    f.tags, opt(f.member), opt(f.product), opt(f.deliveryService), opt(f.source), f.sources,
                    opt(f.savedFilter));
}

}  // namespace ravureda
