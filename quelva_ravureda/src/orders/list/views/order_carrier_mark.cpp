/*
 * Decides which small marks an order card carries and paints them as shapes instead of pictures.
 * Two deciders read the order and answer nullopt for no mark, and a card asks them first, both to
 * reserve room and to know what to paint. Carrier and dispatch badges go through one round-badge
 * painter, so they share their disc and differ in the sign. Source tag glyphs are picked by the
 * tag's name, with one list of names as the gate before the drawing. The painters hand the
 * QPainter back in the state they got it.
 */
#include "quelva_ravureda/src/orders/list/views/order_carrier_mark.h"

#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/core/packed_json_object.h"
#include "quelva/orders/order.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <algorithm>
#include <exception>

namespace ravureda {

std::optional<QString> carrierMarkOf(const quelva::Order& order) {
  namespace carriers = quelva::carrier_names;
  using Kind = quelva::Json::Kind;
  // The list measures and draws thousands of cards, each asking for its
  // mark: the metadata's members are read where they lie in its packed
  // text, once, without a tree (the delivery readers of order_delivery.h
  // build the "delivery" object for each carrier they try). The carriers are
  // tried in the same order as there.
  try {
    const quelva::PackedJsonValue delivery = order.metadata.member("delivery");
    const quelva::PackedJsonValue service = delivery.member("service");
    // Both kinds are tested once, so that serves() answers false for each carrier when the record
    // is absent or has another shape. The members tested outside "delivery" are still looked at in
    // that case.
    const bool named = delivery.kind() == Kind::Object && service.kind() == Kind::String;
    const auto serves = [&](const char* carrier) { return named && service.isText(QString::fromLatin1(carrier)); };
    // An id counts when it is a string with at least one character. A number, a null or "" under
    // the key reads as no id.
    const auto payloadText = [&](const char* key) {
      const quelva::PackedJsonValue value = delivery.member("payload").member(key);
      return value.kind() == Kind::String && !value.text().empty();
    };
    if (serves(carriers::kEcotrack)) return QStringLiteral("ET");
    if (serves(carriers::kProcolis)) return QStringLiteral("PC");
    if (serves(carriers::kYalidine)) return QStringLiteral("YA");
    if (serves(carriers::kNoest)) return QStringLiteral("NE");
    // This member and the one tested next lie in the metadata itself, not under "delivery". Here
    // whatever is not null counts, while the next one must be an object. The first match wins, so
    // an order that has that object and also a service tested further down shows "ET".
    if (order.metadata.member(carriers::kOrderdz).kind() != Kind::Null) return QStringLiteral("OD");
    // Ecomanager dispatches through Ecotrack's network.
    if (order.metadata.member(carriers::kEcomanager).kind() == Kind::Object) return QStringLiteral("ET");
    if (serves(carriers::kZimou)) return QStringLiteral("ZM");
    // For the last two services the name is not enough: the payload must also hold the parcel's or
    // order's id. With the service named but "parcelId" empty, the test falls through and the
    // order gets no mark.
    if (serves(carriers::kZrexpress) && payloadText("parcelId")) return QStringLiteral("ZR");
    if (serves(carriers::kMaystro) && payloadText("orderId")) return QStringLiteral("MY");
  } catch (const std::exception&) {
    // A malformed delivery record shows no mark, never hides the card.
  }
  return std::nullopt;
}

namespace {

// Draws a filled disc in `foreground` and the sign on it in `background`, which makes the sign
// look cut out when `background` is the colour under the badge. An empty sign leaves the plain
// disc, which the sending mark uses as its base.
void paintRoundMark(QPainter& painter, const QRectF& box, const QString& sign, const QColor& foreground,
                    const QColor& background, int signPixels) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(foreground);
  painter.drawEllipse(box);
  QFont font = painter.font();
  // Six pixels is the floor for the sign: a box 10 high asks for 10 * 0.45 = 4 and gets 6.
  font.setPixelSize(std::max(6, signPixels));
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(background);
  painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, sign);
  painter.restore();
}

// The dispatch marks' one sign is set at the body text's size, so that it
// reads at a glance and not only through the tooltip; it still fits the
// badge, whose side is the carrier mark's.
int dispatchSignPixels(const QRectF& box) {
  const int body = UiScale::instance().px(currentTheme().textTheme.bodyMedium.size);
  // The larger of the two sizes wins. In a box 16 high the share gives 7, so a body text of 14
  // pixels sets the sign at 14, and the share takes over in boxes higher than about 31.
  return std::max(body, static_cast<int>(box.height() * 0.45));
}

}  // namespace

void paintCarrierMark(QPainter& painter, const QRectF& box, const QString& initials, const QColor& foreground,
                      const QColor& background) {
  paintRoundMark(painter, box, initials, foreground, background, static_cast<int>(box.height() * 0.45));
}

// A send under way is shown whatever the order holds. The two doubtful standings give way once the
// order shows its dispatch itself, and an order whose record cannot be read keeps the ledger's
// mark.
std::optional<quelva::DispatchStanding> dispatchMarkOf(const quelva::Order& order, quelva::DispatchStanding standing) {
  switch (standing) {
    case quelva::DispatchStanding::clear: return std::nullopt;
    case quelva::DispatchStanding::sending: return standing;
    case quelva::DispatchStanding::outcomeUnknown:
    case quelva::DispatchStanding::unrecorded:
      try {
        if (quelva::orderShowsDispatch(order)) return std::nullopt;
      } catch (const std::exception&) {
        // A malformed delivery record: the ledger's word stands.
      }
      return standing;
  }
  return std::nullopt;
}

// A clear standing has no text and gives an empty string, matching dispatchMarkOf, which gives no
// mark for it.
QString dispatchMarkText(quelva::DispatchStanding standing, const Translations& texts) {
  const auto& status = texts.ordersView().orderStatus();
  switch (standing) {
    case quelva::DispatchStanding::sending: return status.dispatchSending();
    case quelva::DispatchStanding::outcomeUnknown: return status.dispatchOutcomeUnknown();
    case quelva::DispatchStanding::unrecorded: return status.dispatchUnrecorded();
    case quelva::DispatchStanding::clear: break;
  }
  return {};
}

void paintDispatchMark(QPainter& painter, const QRectF& box, quelva::DispatchStanding standing,
                       const QColor& foreground, const QColor& background) {
  switch (standing) {
    case quelva::DispatchStanding::outcomeUnknown:
      paintRoundMark(painter, box, QStringLiteral("?"), foreground, background, dispatchSignPixels(box));
      return;
    case quelva::DispatchStanding::unrecorded:
      paintRoundMark(painter, box, QStringLiteral("!"), foreground, background, dispatchSignPixels(box));
      return;
    case quelva::DispatchStanding::sending: {
      // The disc comes first, with no initials, and the dots go on top of it. The badge painter
      // has restored the painter by then, so the hint, pen and brush are set again for the dots.
      paintCarrierMark(painter, box, QString(), foreground, background);
      painter.save();
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(Qt::NoPen);
      painter.setBrush(background);
      // The radius is a tenth of the width and the centres lie a quarter apart: in a box 20 wide
      // the dots have radius 2 and stand at 5, 10 and 15, with a gap of 1 between them.
      const double dot = box.width() / 10;
      for (int i = -1; i <= 1; ++i)
        painter.drawEllipse(QPointF(box.center().x() + i * box.width() / 4, box.center().y()), dot, dot);
      painter.restore();
      return;
    }
    case quelva::DispatchStanding::clear: return;
  }
}

// Names are compared whole and with their case. This list and the branches of paintSourceTagGlyph
// must change together: a name added here without a branch there would be drawn as the arrow of
// the last branch.
bool hasSourceTagGlyph(const QString& name) {
  return name == QLatin1String("#meta") || name == QLatin1String("#instagram") || name == QLatin1String("#tiktok") ||
         name == QLatin1String("#google") || name == QLatin1String("#youtube") || name == QLatin1String("#direct");
}

void paintSourceTagGlyph(QPainter& painter, const QRectF& box, const QString& name, const QColor& color) {
  if (!hasSourceTagGlyph(name)) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The glyph is drawn in the largest square centred in the box, so a box that is not square does
  // not stretch it. A box of 20 by 12 gives a side of 12 and a stroke of 1.5.
  const double side = std::min(box.width(), box.height());
  const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
  const double stroke = std::max(1.0, side / 8);
  painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  // Half the stroke is taken off each side because a pen draws to both sides of its path. Without
  // it the outer half of the lines would fall outside the square.
  const QRectF inner = square.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
  if (name == QLatin1String("#meta")) {
    // Two loops side by side.
    const double w = inner.width() / 2;
    painter.drawEllipse(QRectF(inner.left(), inner.top() + inner.height() / 4, w, inner.height() / 2));
    painter.drawEllipse(QRectF(inner.left() + w, inner.top() + inner.height() / 4, w, inner.height() / 2));
  } else if (name == QLatin1String("#instagram")) {
    // A rounded frame round a lens, the flash in its corner.
    painter.drawRoundedRect(inner, side / 4, side / 4);
    painter.drawEllipse(inner.center(), inner.width() / 4.5, inner.height() / 4.5);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(inner.right() - inner.width() / 5, inner.top() + inner.height() / 5), stroke / 2,
                        stroke / 2);
  } else if (name == QLatin1String("#tiktok")) {
    // A quaver: a stem with its flag and a round head.
    const double stemX = inner.center().x() + inner.width() / 8;
    painter.drawLine(QPointF(stemX, inner.top()), QPointF(stemX, inner.bottom() - inner.height() / 4));
    painter.drawLine(QPointF(stemX, inner.top()), QPointF(inner.right(), inner.top() + inner.height() / 4));
    painter.setBrush(color);
    painter.drawEllipse(QPointF(stemX - inner.width() / 5, inner.bottom() - inner.height() / 5), inner.width() / 5,
                        inner.height() / 5);
  } else if (name == QLatin1String("#google")) {
    // A magnifying glass: search.
    const QRectF lens(inner.left(), inner.top(), inner.width() * 0.65, inner.height() * 0.65);
    painter.drawEllipse(lens);
    // The handle starts on the lens's rim: 1/2.8 of the width along both axes is about 0.505 of it
    // on the diagonal, just past the radius of 0.5.
    painter.drawLine(lens.center() + QPointF(lens.width() / 2.8, lens.height() / 2.8), inner.bottomRight());
  } else if (name == QLatin1String("#youtube")) {
    // A screen with a play triangle.
    painter.drawRoundedRect(inner.adjusted(0, inner.height() / 6, 0, -inner.height() / 6), side / 5, side / 5);
    QPainterPath play;
    play.moveTo(inner.center() + QPointF(-inner.width() / 7, -inner.height() / 6));
    play.lineTo(inner.center() + QPointF(inner.width() / 5, 0));
    play.lineTo(inner.center() + QPointF(-inner.width() / 7, inner.height() / 6));
    play.closeSubpath();
    // The triangle is filled without an outline, as the pen's stroke would make it thicker. The
    // restore at the end brings the caller's pen back.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(play);
  } else {
    // "#direct": a cursor arrow, straight to the store.
    QPainterPath arrow;
    arrow.moveTo(inner.topLeft());
    arrow.lineTo(inner.left(), inner.bottom() - inner.height() / 6);
    arrow.lineTo(inner.left() + inner.width() / 3, inner.top() + inner.height() * 0.6);
    arrow.lineTo(inner.right(), inner.top() + inner.height() * 0.6);
    arrow.closeSubpath();
    painter.setBrush(color);
    // The pen is still on here, so the arrow is filled and stroked, and its corners take the pen's
    // round joins.
    painter.drawPath(arrow);
  }
  painter.restore();
}

}  // namespace ravureda
