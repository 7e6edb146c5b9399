#pragma once
// The small marks of the order card: the carrier an order went to, on its
// status button, beside it what this machine's dispatch ledger knows of a
// send the order does not show yet, and the source of a source tag
// ("#meta", "#tiktok", ...) on its chip. We ship no carrier or network
// pictures: the marks are drawn.

#include <QString>

#include <optional>

class QColor;
class QPainter;
class QRectF;

namespace quelva {
struct Order;
enum class DispatchStanding;
}

namespace ravureda {

class Translations;

// The carrier the order is linked to, as the initials its badge shows
// (first match: Ecotrack, Procolis, Yalidine, Noest, OrderDZ, Ecomanager,
// Zimou, ZR Express, Maystro); none when the order went to no carrier.
[[nodiscard]] std::optional<QString> carrierMarkOf(const quelva::Order& order);

// A round badge in `box` (a square) in `foreground` with `initials` cut out
// in `background`.
void paintCarrierMark(QPainter& painter, const QRectF& box, const QString& initials, const QColor& foreground,
                      const QColor& background);

// The ledger's standing the card shows beside the carrier mark: none when
// the ledger knows nothing of the order, and none for an outcome unknown or
// a parcel unrecorded once the order itself shows its dispatch (the row
// then tells what the order holds; the ledger settles at the next check).
[[nodiscard]] std::optional<quelva::DispatchStanding> dispatchMarkOf(const quelva::Order& order,
                                                                     quelva::DispatchStanding standing);

// The mark's tooltip and spoken text, in the current language.
[[nodiscard]] QString dispatchMarkText(quelva::DispatchStanding standing, const Translations& texts);

// The mark of `standing` in `box` (a square), drawn as the carrier mark is:
// a round badge in `foreground` with its sign cut out in `background`, a
// question mark for an unknown outcome, an exclamation mark for a parcel
// not recorded (each at least at the body text's size), three dots for a
// send under way.
void paintDispatchMark(QPainter& painter, const QRectF& box, quelva::DispatchStanding standing,
                       const QColor& foreground, const QColor& background);

// Whether `name` is one of the source tags that carry a drawn mark.
[[nodiscard]] bool hasSourceTagGlyph(const QString& name);
// The glyph of source tag `name` in `box` (a square) in `color`; nothing for
// other names.
void paintSourceTagGlyph(QPainter& painter, const QRectF& box, const QString& name, const QColor& color);

}  // namespace ravureda
