/*
 * Filters the catalogue by search text and category, finds the product behind a scanned code, and
 * paints one grid tile per product. The two free functions keep no state and work only on their
 * arguments. The tile delegate holds three callbacks that it runs during painting, so a tile
 * follows the cart, currency and pictures of that moment without being told of changes. The place
 * of the remove button comes from a static function, so painting and click handling can use one
 * calculation.
 */
#include "quelva_ravureda/src/pos/pos_catalogue.h"

#include "quelva/products/product.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace ravureda {

using quelva::Product;

// Both filters must pass, and an empty one passes everything. With search "tea" and category
// "Drinks", a product named "Green Tea" shows only if its category is named exactly "Drinks"; a
// product without a category shows only while no category is chosen.
bool posProductMatches(const Product& product, const QString& searchText, const QString& category) {
  if (!searchText.isEmpty()) {
    const QString needle = searchText.toLower();
    const bool byName = product.name.toLower().contains(needle);
    const bool bySku = product.sku && product.sku->toLower().contains(needle);
    if (!byName && !bySku) return false;
  }
  if (!category.isEmpty()) return product.category && product.category->name == category;
  return true;
}

const Product* posProductForCode(const QList<Product>& products, const QString& code) {
  if (code.isEmpty()) return nullptr;
  for (const Product& product : products) {
    // The pointer leads into the caller's list, so it is good only while that list lives and is
    // not changed.
    if ((product.sku && *product.sku == code) || product.id == code) return &product;
  }
  return nullptr;
}

PosProductTileDelegate::PosProductTileDelegate(std::function<bool(const QString&)> inCart,
                                               std::function<QString()> symbol,
                                               std::function<QImage(const Product&)> picture, QObject* parent)
    : RecordCardDelegate<Product>(Metrics{0, 1, 8}, parent),
      inCart_(std::move(inCart)),
      symbol_(std::move(symbol)),
      picture_(std::move(picture)) {}

void PosProductTileDelegate::setTileSize(QSize size) {
  if (size == tileSize_) return;
  tileSize_ = size;
  // An invalid index stands for no single item: every tile shares the one size, so the view has to
  // lay out all of them again.
  emit sizeHintChanged({});
}

QSize PosProductTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return tileSize_; }

QRect PosProductTileDelegate::removeButtonRect(const QRect& rect, bool rightToLeft, const QFont& font) {
  QFont bold = font;
  bold.setBold(true);
  const QString word = LocaleSettings::instance().currentTranslations().app().pos().fixed().removeFromCart();
  // The word gets 8 pixels on each side, with a floor of 56: a word 70 pixels wide gives a button
  // of 86, a word of 30 gives 56.
  const int w = std::max(56, QFontMetrics(bold).horizontalAdvance(word) + 16), h = 24, m = 6;
  return rightToLeft ? QRect(rect.left() + m, rect.top() + m, w, h) : QRect(rect.right() - m - w, rect.top() + m, w, h);
}

void PosProductTileDelegate::paintRecord(QPainter* painter, const RecordCardPaint& card, const Product& product) const {
  const QColor primary = card.palette.color(QPalette::Highlight);
  // inCart_ and symbol_ are called untested, so both must hold a function; picture_ may be left
  // empty and then the placeholder is drawn.
  const bool inCart = inCart_(product.id);
  if (inCart) {
    QColor tint = primary;
    tint.setAlphaF(0.10);
    painter->fillRect(card.card, tint);
  }
  const QRect content = card.content;
  const int textHeight = card.px(44);
  const QRect picture(content.left(), content.top(), content.width(), content.height() - textHeight);
  const QImage photo = picture_ ? picture_(product) : QImage();
  if (!photo.isNull() && !picture.isEmpty()) {
    // Cropped to fill the picture's place, centred.
    const QString key = QStringLiteral("%1/%2x%3").arg(photo.cacheKey()).arg(picture.width()).arg(picture.height());
    auto found = scaled_.find(key);
    if (found == scaled_.end()) {
      // Clearing comes before the insert, so the new entry survives and `found` stays valid. Old
      // sizes and replaced photos are dropped here too, as their keys are not asked for again.
      if (scaled_.size() > 256) scaled_.clear();
      found = scaled_.insert(key, photo.scaled(picture.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    }
    const QImage& filled = *found;
    // A photo of 400x200 for a place of 150x150 is scaled to 300x150, and the source then starts
    // at x = 75, cutting 75 pixels from each side.
    const QRect source((filled.width() - picture.width()) / 2, (filled.height() - picture.height()) / 2,
                       picture.width(), picture.height());
    painter->drawImage(picture, filled, source);
  } else {
    const int iconSize = std::min(picture.width(), picture.height()) / 2;
    paintLineIcon(*painter,
                  QRectF(picture.center().x() - iconSize / 2.0, picture.center().y() - iconSize / 2.0, iconSize,
                         iconSize),
                  LineIcon::image, card.palette.color(QPalette::Disabled, QPalette::Text));
  }
  QFont font = card.font;
  painter->setFont(font);
  painter->setPen(card.palette.color(QPalette::Text));
  const int lineHeight = textHeight / 2;
  drawDataText(*painter,
               card.visual(QRect(content.left(), content.top() + picture.height(), content.width(), lineHeight)),
               Qt::AlignLeading | Qt::AlignVCenter, product.name);
  font.setBold(true);
  painter->setFont(font);
  painter->setPen(primary);
  drawLine(painter, card,
           QRect(content.left(), content.top() + picture.height() + lineHeight, content.width(), lineHeight),
           isolatedText(moneyText(MoneyForm::counterProductPrice, product.price, symbol_())));
  if (inCart) {
    const QRect button = removeButtonRect(card.card, card.rightToLeft(), card.font);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const ThemeRoles& roles = currentTheme().roles;
    painter->setBrush(roles.danger);
    painter->drawRoundedRect(button, 6, 6);
    painter->setPen(roles.onAccent);
    QFont small = card.font;
    small.setBold(true);
    painter->setFont(small);
    painter->drawText(button, Qt::AlignCenter, LocaleSettings::instance().currentTranslations().app().pos().fixed().removeFromCart());
  }
}

}  // namespace ravureda
