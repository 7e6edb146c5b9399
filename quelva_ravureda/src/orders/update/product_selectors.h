#pragma once
// The three choosers of an order line's buyer choices: a path through the
// product's variant tree, one offer, and addon quantities. Each is given the
// current choice and reports every change at once; the caller keeps the
// choice and makes the chooser again with it. None touches prices.

#include "quelva/products/product.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace ravureda {

// The path reported when the option at `index` of `variant` is tapped while
// `path` is chosen: an empty path when it was the chosen one, else its name
// followed by the deeper names of the old path.
[[nodiscard]] QStringList variantPathAfterTap(const quelva::ProductVariant& variant, const QStringList& path,
                                              int index);
// The addon map after confirming quantity `quantity` of `addon`: brought into
// 0..max, then up to min while above 0; 0 or less removes the title.
[[nodiscard]] QMap<QString, quelva::Number> addonsAfterQuantity(QMap<QString, quelva::Number> addons,
                                                                const quelva::ProductAddon& addon, qint64 quantity);
// The colour a colour option's value names: decimal or "0x" hexadecimal, low
// 32 bits as ARGB; anything else is fully transparent.
[[nodiscard]] quint32 variantOptionArgb(const quelva::Json& value);

class ProductVariantSelector final : public QWidget {
  Q_OBJECT
 public:
  ProductVariantSelector(const quelva::ProductVariant& variant, const QStringList& path,
                         std::function<void(QStringList)> onChanged, QWidget* parent = nullptr);
};

class ProductOfferSelector final : public QWidget {
  Q_OBJECT
 public:
  // Tapping the chosen offer reports an offer with an empty code and title.
  ProductOfferSelector(const QList<quelva::ProductOffer>& offers, const std::optional<quelva::ProductOffer>& selected,
                       std::function<void(quelva::ProductOffer)> onChanged, QWidget* parent = nullptr);
};

class ProductAddonSelector final : public QWidget {
  Q_OBJECT
 public:
  ProductAddonSelector(const QList<quelva::ProductAddon>& addons,
                       const std::optional<QMap<QString, quelva::Number>>& selected,
                       std::function<void(QMap<QString, quelva::Number>)> onChanged, QWidget* parent = nullptr);
};

}  // namespace ravureda
