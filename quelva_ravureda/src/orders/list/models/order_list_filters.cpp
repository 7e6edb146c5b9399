#include "quelva_ravureda/src/orders/list/models/order_list_filters.h"

#include <QHashFunctions>

namespace ravureda {

using quelva::Json;
using quelva::Order;

namespace {

// Closes each field of a search key: no text a merchant types holds it.
constexpr char16_t kOrderSearchKeyGap = 0xFFFF;

// `text` with each UTF-16 unit case-folded as the toolkit's search without
// case compares it (one to one; a surrogate stays as it is).
void appendOrderSearchFolded(QString& out, QStringView text) {
  const qsizetype at = out.size();
  out.resize(at + text.size());
  QChar* to = out.data() + at;
  // Letters A to Z fold to their lower case; the toolkit folds the rest.
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    *to++ = u < 0x80 ? QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u) : c.toCaseFolded();
  }
}

}  // namespace

// The search text, lower-cased once per pass, with the cheapest way to find
// it without case in a field that is not lower-cased (no field is copied):
// - uncased: no character of it has a case (Arabic, digits, signs), so only
//   the same characters match and the plain search applies;
// - ascii: letters A to Z meet their lower case one character at a time;
// - folded: anything else, through the toolkit's case folding.
// A needle of ASCII only (a phone number, a name in Latin letters: what
// merchants type most) is looked for by a plain loop over the field, which
// costs a fraction of the toolkit's general search on fields this short.
// With an order's search key at hand, the folded text is looked for in
// its folded fields and the lowered one in those compared as stored.
struct OrderSearchNeedle {
  enum class Mode { uncased, ascii, folded };
  const QString& lowered;
  Mode mode;
  bool asciiOnly = true;
  // As a search key holds the fields compared without case.
  QString folded;
  // A text that holds a key's gap is looked for field by field.
  bool keyable = true;

  explicit OrderSearchNeedle(const QString& loweredQuery) : lowered(loweredQuery), mode(Mode::uncased) {
    bool cased = false;
    for (const QChar c : loweredQuery) {
      if (c.unicode() >= 0x80) asciiOnly = false;
      if (c.isLower() || c.isUpper() || c.isTitleCase() || c.toUpper() != c) cased = true;
      if (c.unicode() == kOrderSearchKeyGap) keyable = false;
    }
    mode = !cased ? Mode::uncased : asciiOnly ? Mode::ascii : Mode::folded;
    if (mode == Mode::uncased) {
      folded = lowered;
    } else {
      folded.reserve(lowered.size());
      appendOrderSearchFolded(folded, lowered);
    }
  }

  [[nodiscard]] bool foundInKey(const OrderSearchKeys::Entry& key) const {
    const QStringView text(key.text);
    // Without case the text reads the same in both parts: one pass.
    if (mode == Mode::uncased) return text.contains(QStringView(lowered));
    return text.first(key.storedFrom).contains(QStringView(folded)) ||
           text.sliced(key.storedFrom).contains(QStringView(lowered));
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

void appendOrderSearchField(QString& out, QStringView field, bool fold) {
  if (fold)
    appendOrderSearchFolded(out, field);
  else
    out.append(field);
  out.append(QChar(kOrderSearchKeyGap));
}

void appendOrderSearchField(QString& out, const std::optional<QString>& field, bool fold) {
  appendOrderSearchField(out, field ? QStringView(*field) : QStringView(), fold);
}

// The metadata is read where it lies: a filter asks this of every loaded order.
quelva::PackedJsonValue metadataList(const Order& order, const char* key) {
  const quelva::PackedJsonValue list = order.metadata.member(key);
  return list.kind() == Json::Kind::Array ? list : quelva::PackedJsonValue();
}

bool packedTextEquals(const quelva::PackedJsonValue& object, const char* key, const QString& wanted) {
  return object.member(key).isText(wanted);
}

// The name of the tag of any custom tag entry of the order is one of `names`.
bool orderHasTagNamed(const Order& order, const QString* names, qsizetype count) {
  const quelva::PackedJsonValue entries = metadataList(order, "customOrderTagHistories");
  for (auto entry = entries.firstElement(); !entry.isAbsent(); entry = entries.nextElement(entry)) {
    const quelva::PackedJsonValue tag = entry.member("tag");
    if (tag.isAbsent()) continue;
    for (qsizetype i = 0; i < count; ++i)
      if (packedTextEquals(tag, "name", names[i])) return true;
  }
  return false;
}

bool orderHandledBy(const Order& order, const QString& userId) {
  const quelva::PackedJsonValue entries = metadataList(order, "history");
  for (auto entry = entries.firstElement(); !entry.isAbsent(); entry = entries.nextElement(entry))
    if (packedTextEquals(entry, "userId", userId)) return true;
  return false;
}

bool orderShippedWith(const Order& order, DeliveryServiceFilter service) {
  if (service == DeliveryServiceFilter::orderdz) return !order.metadata.member("orderdz").isAbsent();
  return packedTextEquals(order.metadata.member("delivery"), "service", quelva::enumText(service));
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

bool OrderListFilters::matchesPrepared(const Order& order, const OrderSearchNeedle* needle,
                                       const OrderSearchKeys::Entry* key) const {
  if (needle && !(key && needle->keyable ? needle->foundInKey(*key) : searchPreparedInOrder(order, *needle)))
    return false;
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

template <typename List, typename At, typename KeyAt>
QList<qsizetype> OrderListFilters::matchingRowsOf(const List& orders, At at, KeyAt keyAt) const {
  const QString lowered = q ? q->toLower() : QString();
  const OrderSearchNeedle needle(lowered);
  QList<qsizetype> rows;
  rows.reserve(orders.size());
  for (qsizetype i = 0; i < orders.size(); ++i)
    if (matchesPrepared(at(orders[i]), lowered.isEmpty() ? nullptr : &needle, keyAt(i))) rows.append(i);
  return rows;
}

QList<qsizetype> OrderListFilters::matchingRows(const QList<Order>& orders) const {
  return matchingRowsOf(
      orders, [](const Order& order) -> const Order& { return order; },
      [](qsizetype) -> const OrderSearchKeys::Entry* { return nullptr; });
}

QList<qsizetype> OrderListFilters::matchingRows(const QList<std::shared_ptr<const Order>>& orders) const {
  return matchingRowsOf(
      orders, [](const std::shared_ptr<const Order>& order) -> const Order& { return *order; },
      [](qsizetype) -> const OrderSearchKeys::Entry* { return nullptr; });
}

QList<qsizetype> OrderListFilters::matchingRows(const QList<std::shared_ptr<const Order>>& orders,
                                                const OrderSearchKeys& keys) const {
  return matchingRowsOf(
      orders, [](const std::shared_ptr<const Order>& order) -> const Order& { return *order; },
      [&](qsizetype row) { return keys.at(orders, row); });
}

OrderSearchKeys::Entry OrderSearchKeys::entryOf(const std::shared_ptr<const Order>& order) {
  Entry entry;
  entry.order = order;
  if (!order) return entry;
  const Order& o = *order;
  QString& text = entry.text;
  const auto length = [](const std::optional<QString>& field) { return field ? field->size() : 0; };
  // Twelve fields, each closed by a gap: made in one allocation.
  text.reserve(o.id.size() + length(o.customerName) + length(o.customerEmail) + length(o.customerNote) +
               length(o.internalNote) + length(o.shippingNote) + length(o.shippingAddress) +
               length(o.shippingCountry) + length(o.customerPhone) + length(o.customerIp) + length(o.shippingCity) +
               length(o.shippingState) + 12);
  // The fields compared without case, as searchInOrder reads them.
  appendOrderSearchField(text, o.customerName, true);
  appendOrderSearchField(text, QStringView(o.id), true);
  appendOrderSearchField(text, o.customerEmail, true);
  appendOrderSearchField(text, o.customerNote, true);
  appendOrderSearchField(text, o.internalNote, true);
  appendOrderSearchField(text, o.shippingNote, true);
  appendOrderSearchField(text, o.shippingAddress, true);
  appendOrderSearchField(text, o.shippingCountry, true);
  entry.storedFrom = text.size();
  // Those compared as stored.
  appendOrderSearchField(text, o.customerPhone, false);
  appendOrderSearchField(text, o.customerIp, false);
  appendOrderSearchField(text, o.shippingCity, false);
  appendOrderSearchField(text, o.shippingState, false);
  text.squeeze();
  return entry;
}

void OrderSearchKeys::follow(const QList<std::shared_ptr<const Order>>& orders, const OrderSearchKeys* from) {
  // Read only: the entries are often shared with a list kept for a later
  // keystroke, and a writable access would copy every one of them.
  const QList<Entry>& entries = entries_;
  const qsizetype n = orders.size();
  if (entries.size() == n) {
    qsizetype row = 0;
    while (row < n && entries[row].order == orders[row]) ++row;
    if (row == n) return;
  }
  // Every order of `from`, in its order (a search that kept the whole
  // store): its texts are these, shared, with no entry copied (and none
  // to free when the search moves on).
  if (from && from->entries_.size() == n) {
    const QList<Entry>& given = from->entries_;
    qsizetype row = 0;
    while (row < n && given[row].order == orders[row]) ++row;
    if (row == n) {
      entries_ = given;
      return;
    }
  }
  // One walk down both: the orders kept in their order keep their texts.
  QList<Entry> next;
  next.reserve(n);
  qsizetype at = 0;
  qsizetype fromAt = 0;
  int fromMisses = 0;
  for (const std::shared_ptr<const Order>& order : orders) {
    qsizetype found = at;
    // A short look ahead finds an order moved up by one taken out.
    while (found < entries.size() && found < at + 4 && entries[found].order != order) ++found;
    if (found < entries.size() && found < at + 4) {
      next.append(entries[found]);
      at = found + 1;
      continue;
    }
    if (from && fromMisses < 16) {
      qsizetype inFrom = fromAt;
      while (inFrom < from->entries_.size() && from->entries_[inFrom].order != order) ++inFrom;
      if (inFrom < from->entries_.size()) {
        next.append(from->entries_[inFrom]);
        fromAt = inFrom + 1;
        continue;
      }
      ++fromMisses;
    }
    next.append(entryOf(order));
  }
  entries_ = std::move(next);
}

void OrderSearchKeys::followSome(const QList<std::shared_ptr<const Order>>& orders, qsizetype count) {
  const qsizetype held = entries_.size();
  if (held > orders.size() || (held > 0 && entries_.constLast().order != orders[held - 1])) entries_.clear();
  const qsizetype end = std::min(orders.size(), entries_.size() + count);
  entries_.reserve(orders.size());
  for (qsizetype row = entries_.size(); row < end; ++row) entries_.append(entryOf(orders[row]));
}

}  // namespace ravureda
