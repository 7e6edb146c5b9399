#pragma once
// The small marks of the order card: the carrier an order went to, on its
// status button, and the source of a source tag ("#meta", "#tiktok", ...) on
// its chip. We ship no carrier or network pictures: the marks are drawn.

#include <QString>

#include <optional>

class QColor;
class QPainter;
class QRectF;

namespace quelva {
struct Order;
}

namespace ravureda {

// The carrier the order is linked to, as the initials its badge shows
// (first match: Ecotrack, Procolis, Yalidine, Noest, OrderDZ, Ecomanager,
// Zimou, ZR Express, Maystro); none when the order went to no carrier.
[[nodiscard]] std::optional<QString> carrierMarkOf(const quelva::Order& order);

// A round badge in `box` (a square) in `foreground` with `initials` cut out
// in `background`.
void paintCarrierMark(QPainter& painter, const QRectF& box, const QString& initials, const QColor& foreground,
                      const QColor& background);

// Whether `name` is one of the source tags that carry a drawn mark.
[[nodiscard]] bool hasSourceTagGlyph(const QString& name);
// The glyph of source tag `name` in `box` (a square) in `color`; nothing for
// other names.
void paintSourceTagGlyph(QPainter& painter, const QRectF& box, const QString& name, const QColor& color);

}  // namespace ravureda
