#pragma once
// What the cells of the orders table write, as plain functions of the order
// and the current store, so that a row is the same wherever it is drawn.

#include <QColor>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace quelva {
struct Order;
struct OrderItem;
struct Store;
struct StoreMember;
class Number;
class DateTime;
}  // namespace quelva

namespace ravureda {

// How many data columns fit a window of `width` logical pixels: 1 below 500,
// 3 below 960, 5 below 1280, and 6 (more than there are) from there on.
[[nodiscard]] int orderDataColumnCount(double width);

// "Chaussu...42/Noir": the first 7 characters of the name, "...", and the
// variant path when there is one.
[[nodiscard]] QString cartChipText(const quelva::OrderItem& item);

// The store's selected currency symbol; without a store, `fallback`.
[[nodiscard]] QString currencySymbolOf(const quelva::Store* store, const QString& fallback);

// The internal note when it is not empty, else the metadata "note"; none
// when both are empty. A note of blanks counts as a note.
[[nodiscard]] std::optional<QString> orderNote(const quelva::Order& order);

// The shipping country in upper case: the order's, else the store's selected one.
[[nodiscard]] std::optional<QString> shippingCountryOf(const quelva::Order& order, const quelva::Store* store);

struct ShippingPlaceText {
  QString wilaya;
  QString commune;
  // Empty for an order without a place.
  [[nodiscard]] QString joined() const {
    if (wilaya.isEmpty() && commune.isEmpty()) return {};
    return wilaya + QStringLiteral(", ") + commune;
  }
};
// Algerian orders read their codes against the wilaya names (1 to 58) and
// each wilaya's commune list; other countries show the stored labels or
// values; "??" stands for what is missing. An order handed over in the
// store without a wilaya or commune (a counter sale) has no place at all.
[[nodiscard]] ShippingPlaceText shippingPlaceText(const quelva::Order& order, const quelva::Store* store,
                                                  const QStringList& wilayaNames,
                                                  const QList<QStringList>& communes);
// The customer's name; without one, "Walk-in customer" for an order handed
// over in the store (a counter sale has no customer) and "No name" otherwise.
[[nodiscard]] QString customerNameText(const quelva::Order& order);

// The short wilaya label after the customer's name on narrow windows.
[[nodiscard]] QString wilayaLabel(const quelva::Order& order, const quelva::Store* store,
                                  const QStringList& wilayaNames);

// The time as received (a UTC time in UTC, a local one in local time) in a
// QDateTime pattern.
[[nodiscard]] QString storedTimeText(const quelva::DateTime& time, const QString& pattern);
// "yyyy-MM-dd HH:mm" of the time as received.
[[nodiscard]] QString orderTimeText(const quelva::DateTime& time);

// Who a user id stands for in a store: `you` for the signed-in member, else
// the member's name, else the id itself.
[[nodiscard]] QString memberNameOf(const QString& userId, const std::optional<QString>& signedInUserId,
                                   const QMap<QString, quelva::StoreMember>& members, const QString& you);

// The text as rich text with every occurrence of `query` (any letter case,
// taken literally, left to right, not overlapping) on a yellow ground in
// black; the other stretches in the widget's own style. Escaped for rich text.
[[nodiscard]] QString highlightMatchedText(const QString& text, const QString& query);

// Where `query` occurs in `text` (any letter case, taken literally, left to
// right, not overlapping): start and length of each occurrence.
[[nodiscard]] QList<QPair<qsizetype, qsizetype>> matchedRanges(const QString& text, const QString& query);

// The order's age as a relative time, in the interface's language.
[[nodiscard]] QString orderAgeText(const quelva::DateTime& createdAt);

// The search text lower-cased and trimmed; none when nothing is left.
[[nodiscard]] std::optional<QString> searchQueryOf(const QString& searchText);

// The readable text colour on a colour stored in a record (32-bit ARGB).
[[nodiscard]] QColor textColorOnStored(qint64 argb);

}  // namespace ravureda
