/*
 * Reads an order's two loosely typed Ecotrack values into a banner (a level and parcel counts),
 * then words, colours and paints it as one strip. ecotrackRiskBannerOf fetches the pair from the
 * metadata and ecotrackRiskBanner parses it. The painter takes the finished banner and looks up
 * its text and colour itself, so the level alone decides wording, colour and icon. Nothing is kept
 * between calls: colours come from the theme current at painting time.
 */
#include "quelva_ravureda/src/orders/risk/ecotrack_risk_banner.h"

#include "quelva/orders/order.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace ravureda {

namespace {

// The value as the platform wrote it, as text: "0.5" for 0.5 and "0.5".
QString ecotrackRiskValueText(const quelva::Json& value) {
  if (value.isString()) return value.toString();
  if (value.isNumber()) return value.dumpString();
  // Any other kind (a bool, a list, an object) becomes an empty text, which fails to parse: as the
  // total it means no banner, as the score it counts as 0.
  return {};
}

}  // namespace

std::optional<EcotrackRiskBanner> ecotrackRiskBanner(const quelva::Json& score, const quelva::Json& total) {
  bool read = false;
  // The text must be a whole number, so "12" passes and "12.5" gives no banner.
  const qint64 parcels = ecotrackRiskValueText(total).trimmed().toLongLong(&read);
  if (!read || parcels == 0) return std::nullopt;
  double share = ecotrackRiskValueText(score).trimmed().toDouble(&read);
  if (!read) share = 0;
  EcotrackRiskBanner banner;
  banner.total = parcels;
  // Truncated, not rounded: 10 parcels with a share of 0.75 give 10 - 7.5 = 2.5, shown as 2
  // returned.
  banner.returned = static_cast<qint64>(std::trunc(static_cast<double>(parcels) - static_cast<double>(parcels) * share));
  // The bounds rise, so each test needs only its upper one: 0.25 fails the first and stops at the
  // second as high.
  if (share <= 0.1)
    banner.level = EcotrackRiskLevel::veryHigh;
  else if (share <= 0.3)
    banner.level = EcotrackRiskLevel::high;
  else if (share <= 0.7)
    banner.level = EcotrackRiskLevel::medium;
  else
    banner.level = EcotrackRiskLevel::low;  // also a share that is no number
  return banner;
}

std::optional<EcotrackRiskBanner> ecotrackRiskBannerOf(const quelva::Order& order) {
  const quelva::Json score = order.metadata.value(QStringLiteral("riskOfReturnScoreInEcotrack"));
  const quelva::Json total = order.metadata.value(QStringLiteral("totalPreviousOrdersInEcotrack"));
  if (score.isNull() || total.isNull()) return std::nullopt;
  return ecotrackRiskBanner(score, total);
}

QString ecotrackRiskBannerText(const EcotrackRiskBanner& banner, const Translations& texts) {
  const auto& risk = texts.ordersView().returnRisk();
  const QString returned = QString::number(banner.returned);
  const QString total = QString::number(banner.total);
  switch (banner.level) {
    case EcotrackRiskLevel::veryHigh: return risk.veryHighReturnRisk(returned, total);
    case EcotrackRiskLevel::high: return risk.highReturnRisk(returned, total);
    case EcotrackRiskLevel::medium: return risk.mediumReturnRisk(returned, total);
    case EcotrackRiskLevel::low: break;
  }
  return risk.lowReturnRisk(returned, total);
}

QColor ecotrackRiskBannerColor(EcotrackRiskLevel level) {
  const ThemeRoles& roles = currentTheme().roles;
  switch (level) {
    case EcotrackRiskLevel::veryHigh:
    case EcotrackRiskLevel::high: return roles.danger;
    case EcotrackRiskLevel::medium: return roles.warning;
    case EcotrackRiskLevel::low: break;
  }
  return roles.success;
}

void paintEcotrackRiskBanner(QPainter& painter, const QRect& box, const EcotrackRiskBanner& banner,
                             const Translations& texts) {
  const QColor color = ecotrackRiskBannerColor(banner.level);
  QColor fill = color;
  // Only the copy turns translucent; icon and text are drawn with the opaque colour.
  fill.setAlphaF(0.1);
  painter.save();
  painter.fillRect(box, fill);
  const QString text = ecotrackRiskBannerText(banner, texts);
  QFont font = painter.font();
  font = scaledFont(font, 0.9);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  // As tall as a text line, but with 4 pixels of the strip's height left free: in a box 18 high
  // with a 17 pixel line the icon is 14.
  const int icon = std::min(box.height() - 4, metrics.height());
  const int gap = 6;
  // A pixel or two of room: the advance is rounded, and a text laid out at
  // exactly its own width may be cut on another device's metrics.
  const int width = std::min(box.width(), icon + gap + metrics.horizontalAdvance(text) + 4);
  const bool rtl = painter.layoutDirection() == Qt::RightToLeft;
  const int left = box.left() + (box.width() - width) / 2;
  // Icon and text are centred as one block and swap ends in a right-to-left layout. In a box 200
  // wide, a 16 pixel icon and a 100 pixel text make a block of 126 that starts 37 from the left.
  const QRect iconBox(rtl ? left + width - icon : left, box.top() + (box.height() - icon) / 2, icon, icon);
  const LineIcon glyph = banner.level == EcotrackRiskLevel::low     ? LineIcon::checkCircleOutline
                         : banner.level == EcotrackRiskLevel::medium ? LineIcon::infoOutline
                                                                     : LineIcon::warning;
  paintLineIcon(painter, iconBox, glyph, color);
  const QRect textBox(rtl ? left : left + icon + gap, box.top(), width - icon - gap, box.height());
  painter.setPen(color);
  painter.drawText(textBox, Qt::AlignVCenter | startSide(painter.layoutDirection()),
                   metrics.elidedText(text, Qt::ElideRight, textBox.width()));
  painter.restore();
}

}  // namespace ravureda
