/*
 * Requests the products behind a Storeino address and turns one returned product into a create
 * record for the store. The fetch and the conversion are separate steps: the coroutine yields
 * source products, and a caller passes the one it wants to the create function with a store id.
 * That function calls the variant conversion with the product's options, variants and images, so
 * the pictures of the product also serve its choices. Prices are brought to whole numbers before
 * they are compared or stored.
 */
#include "quelva_ravureda/src/tools/import/services/storeino_service.h"

#include "quelva/actions/actions.h"
#include "quelva/core/client_id.h"
#include "quelva/core/json_raw.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/src/tools/import/services/imported_product_body.h"
#include "quelva_ravureda/src/tools/import/services/import_fetch.h"
#include "quelva_ravureda/src/tools/import/services/import_values.h"

#include <QHash>

#include <algorithm>

namespace ravureda {

QCoro::Task<QList<StoreinoProduct>> StoreinoService::fetchProducts(QString address) {
  quelva::Actions* actions = &actions_;
  // The lambda holds the actions pointer and its own copy of the address, not the service, so
  // running the request never reads this object again. The actions must still outlive the task.
  auto products = fetchImportRecords<StoreinoProduct>(
      [actions, address] { return actions->fetchStoreinoProductsByUrl(address); });
  co_return co_await std::move(products);
}

std::optional<quelva::ProductVariant> storeinoConvertVariants(const QList<StoreinoOption>& options,
                                                             const QList<StoreinoVariant>& variants,
                                                             const QList<StoreinoImage>& images) {
  if (options.isEmpty() || variants.isEmpty()) return std::nullopt;
  // Only the first option shapes the level; its style decides the view and the type of every
  // choice made below.
  const StoreinoOption& first = options.first();
  QHash<QString, QString> pictures;
  // Indexed by id so that each variant finds its picture without a search of the list. If two
  // images share an id, the later one replaces the earlier.
  for (const StoreinoImage& image : images) pictures.insert(image.id, image.src);
  const QString style = first.style.value_or(QString());
  quelva::ProductVariant variant;
  variant.name = first.name.trimmed();
  if (variant.name.isEmpty()) variant.name = quelva::makeUpperClientId(10);
  variant.view = style == QLatin1String("IMAGE") ? quelva::ProductVariantView::chips : quelva::ProductVariantView::list;
  variant.required = false;
  // A missing style, or one other than IMAGE and COLOR, ends as plain text.
  const quelva::VariantOptionType type = style == QLatin1String("IMAGE")   ? quelva::VariantOptionType::image
                                         : style == QLatin1String("COLOR") ? quelva::VariantOptionType::color
                                                                           : quelva::VariantOptionType::text;
  for (const StoreinoVariant& source : variants) {
    const QString code = quelva::makeUpperClientId(10);
    quelva::ProductVariantOption option;
    // The generated code is the option's sku in any case and also stands in for a blank name, so
    // no choice is left without a label.
    option.name = source.name.trimmed().isEmpty() ? code : source.name.trimmed();
    option.hidden = false;
    option.type = type;
    if (type == quelva::VariantOptionType::image) {
      const auto picture = pictures.constFind(source.imageId);
      // The picture is set only when the variant's image id is known and its address is accepted
      // as a picture. Otherwise the choice stays of the image type with no value.
      if (picture != pictures.constEnd() && importedPictureUrl(*picture)) option.value = quelva::Json(*picture);
    }
    option.sku = code;
    if (source.price) {
      const qint64 price = quelva::Number(source.price->salePrice).toInt();
      // A whole price below 1 leaves the choice without a price of its own, so 0 is not stored as
      // a price.
      if (price >= 1) option.price = quelva::Number(price);
    }
    if (source.quantity && source.quantity->instock >= 1) option.stock = quelva::Number(source.quantity->instock);
    option.mustSelectChild = false;
    variant.options.append(std::move(option));
  }
  return variant;
}

quelva::ProductCreate storeinoProductCreate(const StoreinoProduct& product, const QString& storeId) {
  // A product without a price block counts as 0 for both figures, which gives a price of 0 and no
  // discount.
  const qint64 sale = product.price ? quelva::Number(product.price->salePrice).toInt() : 0;
  const qint64 compare = product.price ? quelva::Number(product.price->comparePrice).toInt() : 0;
  const QString name = product.name.isEmpty() ? QStringLiteral("no name") : product.name;
  quelva::ProductCreate create;
  create.name = name;
  // The generated ending is added to the shop's own slug too, so the stored slug differs from the
  // source one.
  create.slug = product.slug.value_or(quelva::makeClientId(24)) + quelva::makeClientId(6);
  QStringList pictures;
  for (const StoreinoImage& image : product.images) pictures.append(image.src);
  create.media = importedPictureUrls(pictures);
  // The main photo is the first picture that passed the check, which need not be the first one of
  // the shop.
  if (!create.media.isEmpty()) create.photoUrl = create.media.first();
  create.storeId = storeId;
  QString title = product.seo && product.seo->title ? *product.seo->title : product.name;
  // The search title is preferred, then the product's name. If the chosen text is empty, the name
  // set above is used, and that is never empty.
  create.title = title.isEmpty() ? name : title;
  if (product.seo && product.seo->description) create.description = cutUtf16(*product.seo->description, 255);
  if (product.description) create.body = importedProductBody(*product.description);
  if (product.sku && !product.sku->isEmpty()) create.sku = product.sku;
  // The higher figure becomes the price and the gap becomes the discount. Sale 80 and compare 100
  // give price 100, discount 20; sale 100 and compare 0 give price 100 and no discount.
  create.price = quelva::Number(std::max(sale, compare));
  if (compare > sale) create.discount = quelva::Number(compare - sale);
  if (product.quantity && product.quantity->instock >= 1) create.stock = quelva::Number(product.quantity->instock);
  create.variant = storeinoConvertVariants(product.options, product.variants, product.images);
  // Only the exact text PUBLISH publishes the product; any other status makes a draft.
  create.status = product.status == QLatin1String("PUBLISH") ? quelva::ProductStatus::published
                                                             : quelva::ProductStatus::draft;
  create.type = product.productType == QLatin1String("DIGITAL") ? quelva::ProductType::digital
                                                                : quelva::ProductType::physical;
  quelva::JsonObject metadata;
  metadata.raw()["storeinoProductId"] = product.id.toStdString();
  // The reference and type keys are written even when the source has none, holding a default Json
  // value, so the metadata has the same keys for each product.
  metadata.raw()["storeinoReference"] = product.sku ? quelva::Json(*product.sku).raw() : quelva::Json().raw();
  metadata.raw()["storeinoType"] = product.type ? quelva::Json(*product.type).raw() : quelva::Json().raw();
  create.metadata = std::move(metadata);
  return create;
}

}  // namespace ravureda
