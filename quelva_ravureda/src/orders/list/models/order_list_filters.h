#pragma once
// Which orders the orders screen shows: sent to the server as list query
// values, and applied to the orders already loaded with the same criteria so
// that the visible list stays consistent while the merchant types a search
// and while realtime events add or change orders.

#include "quelva/core/date_time.h"
#include "quelva/core/enum.h"
#include "quelva/core/json.h"
#include "quelva/orders/order.h"
#include "quelva/products/product.h"
#include "quelva/stores/store_member.h"
#include "quelva_ravureda/src/core/resource/saved_filter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ravureda {

struct OrderSearchNeedle;

// The searched texts of each order of one list, made ready once and kept
// while the list is searched keystroke after keystroke: one text per order,
// the fields compared without case folded, then those compared as stored,
// each field closed by a character no search holds. One text read from
// start to end costs a fraction of twelve fields read apart, each elsewhere
// in memory. An entry holds its order, so that it is never taken for
// another order made at the same address.
class OrderSearchKeys {
 public:
  struct Entry {
    std::shared_ptr<const quelva::Order> order;
    QString text;
    // Where the fields compared as stored start in `text`.
    qsizetype storedFrom = 0;
  };

  // The texts of `orders`, row by row: the entries of orders held here
  // already are kept (a list that changed at one order costs one text),
  // and so are those of `from` when `orders` takes its orders in its order.
  void follow(const QList<std::shared_ptr<const quelva::Order>>& orders, const OrderSearchKeys* from = nullptr);
  // Makes the texts of up to `count` more orders of `orders`, after those
  // held for its first rows (all dropped when they are not its first rows):
  // the texts made ahead of a search, a part at a time. follow() then
  // finds them in place.
  void followSome(const QList<std::shared_ptr<const quelva::Order>>& orders, qsizetype count);
  // The entry of orders[row] if this holds it at that row, else null.
  [[nodiscard]] const Entry* at(const QList<std::shared_ptr<const quelva::Order>>& orders, qsizetype row) const {
    if (row >= entries_.size() || entries_[row].order != orders[row]) return nullptr;
    return &entries_[row];
  }
  void append(const Entry& entry) { entries_.append(entry); }
  void reserve(qsizetype size) { entries_.reserve(size); }
  void clear() { entries_.clear(); }
  [[nodiscard]] qsizetype size() const { return entries_.size(); }

  [[nodiscard]] static Entry entryOf(const std::shared_ptr<const quelva::Order>& order);

 private:
  QList<Entry> entries_;
};

// The carrier an order was handed to.
QUELVA_ENUM(DeliveryServiceFilter, yalidine, ecotrack, procolis, noest, orderdz)

// Every field is optional; the screen starts with the empty record. `tags`
// and `sources` are the list forms of `tag` and `source`: a list with an
// entry wins over the single form. Changed by copy: assign a field of a copy.
struct OrderListFilters {
  std::optional<QString> q;
  std::optional<quelva::OrderStatus> status;
  std::optional<quelva::DeliveryStatus> deliveryStatus;
  std::optional<quelva::PaymentStatus> paymentStatus;
  std::optional<QString> customStatus;
  std::optional<quelva::DateTime> createdAfter;
  std::optional<quelva::DateTime> createdBefore;
  std::optional<QString> shippingState;
  std::optional<QString> shippingCity;
  std::optional<quelva::CustomOrderTag> tag;
  QStringList tags;
  std::optional<quelva::StoreMember> member;
  std::optional<quelva::Product> product;
  std::optional<DeliveryServiceFilter> deliveryService;
  std::optional<QString> source;
  QStringList sources;
  // A saved query applied on top of the fields above; the platform
  // evaluates it ("filterator"), the loaded list is not narrowed by it.
  std::optional<SavedFilter> savedFilter;

  bool operator==(const OrderListFilters&) const = default;

  [[nodiscard]] OrderListFilters clearMember() const;
  [[nodiscard]] OrderListFilters clearSource() const;
  [[nodiscard]] OrderListFilters clearDeliveryService() const;
  [[nodiscard]] OrderListFilters clearDates() const;
  [[nodiscard]] OrderListFilters clearCustomerState() const;
  [[nodiscard]] OrderListFilters clearTag() const;
  [[nodiscard]] OrderListFilters clearProduct() const;

  [[nodiscard]] bool hasActiveFilters() const;

  // The set fields as list query values (texts or lists of texts), in a
  // fixed order; no paging, ordering or store id.
  [[nodiscard]] quelva::Json toQueryParams() const;

  // The orders that pass every set criterion, in their order; the input
  // itself when none is set. Runs on every keystroke of the search over up
  // to ten thousand orders: the search text is lower-cased once and nothing
  // is allocated per order.
  [[nodiscard]] QList<quelva::Order> applyTo(const QList<quelva::Order>& orders) const;
  // The positions of the passing orders: what a filtering proxy over the
  // loaded list needs, without copying any order (an order carries its
  // metadata tree, so copying kept orders costs far more than testing them).
  [[nodiscard]] QList<qsizetype> matchingRows(const QList<quelva::Order>& orders) const;
  // The same over shared orders (the orders holder's list).
  [[nodiscard]] QList<qsizetype> matchingRows(const QList<std::shared_ptr<const quelva::Order>>& orders) const;
  // The same, reading the search in `keys` where they hold an order's texts.
  [[nodiscard]] QList<qsizetype> matchingRows(const QList<std::shared_ptr<const quelva::Order>>& orders,
                                              const OrderSearchKeys& keys) const;
  // Whether one order passes; `loweredQuery` is q lower-cased, or empty.
  [[nodiscard]] bool matches(const quelva::Order& order, const QString& loweredQuery) const;

 private:
  template <typename List, typename At, typename KeyAt>
  [[nodiscard]] QList<qsizetype> matchingRowsOf(const List& orders, At at, KeyAt keyAt) const;
  // `needle`: the search text made ready once per pass; null for no search.
  // `key`: the order's searched texts, when they are at hand.
  [[nodiscard]] bool matchesPrepared(const quelva::Order& order, const OrderSearchNeedle* needle,
                                     const OrderSearchKeys::Entry* key = nullptr) const;
};

[[nodiscard]] std::size_t qHash(const OrderListFilters& filters, std::size_t seed = 0) noexcept;

// Whether `order` holds `loweredQuery` (lower-cased, not empty) in one of its
// searched fields: names, notes, addresses and e-mail compared without case,
// phone, IP, city and state as stored.
[[nodiscard]] bool searchInOrder(const quelva::Order& order, const QString& loweredQuery);

}  // namespace ravureda
