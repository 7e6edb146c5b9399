/*
 * Requests a YouCan store's products by host and maps one of them to a create record. The host is
 * read from the address as part of the request, and the conversion is a later, separate call for a
 * chosen product. Its variant has one level, whose choices are colours or texts depending on each
 * value's preview.
 */
#include "quelva_ravureda/src/tools/import/services/you_can_service.h"

#include "quelva/actions/actions.h"
#include "quelva/core/client_id.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/src/tools/import/services/imported_product_body.h"
#include "quelva_ravureda/src/tools/import/services/import_fetch.h"
#include "quelva_ravureda/src/tools/import/services/import_values.h"

#include <QUrl>

namespace ravureda {

QString YouCanService::extractDomain(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid()) throw ImportAddressError(url.errorString());
  return url.host();
}

QCoro::Task<QList<YouCanProduct>> YouCanService::fetchProducts(QString address) {
  quelva::Actions* actions = &actions_;
  // The host is extracted within the request's lambda, so an address that does not parse is
  // reported like a failed request.
  auto products = fetchImportRecords<YouCanProduct>(
      [actions, address] { return actions->fetchYoucanProductsByHost(extractDomain(address)); });
  co_return co_await std::move(products);
}

std::optional<quelva::ProductVariant> youCanConvertVariantOptions(const QList<YouCanProductVariantOption>& options) {
  if (options.isEmpty()) return std::nullopt;
  // The first option stands unless one of type 3 follows; the loop stops at the first such. Types
  // 1, 3, 3 select the second option.
  const YouCanProductVariantOption* source = &options.first();
  for (const YouCanProductVariantOption& option : options) {
    if (option.type == 3) {
      source = &option;
      break;
    }
  }
  quelva::ProductVariant variant;
  variant.name = source->name.trimmed();
  if (variant.name.isEmpty()) variant.name = quelva::makeUpperClientId(10);
  variant.view = quelva::ProductVariantView::chips;
  variant.required = false;
  for (const YouCanProductVariantOptionValue& value : source->values) {
    const QString sku = quelva::makeUpperClientId(10);
    quelva::ProductVariantOption option;
    option.sku = sku;
    option.name = value.value.trimmed().isEmpty() ? sku : value.value.trimmed();
    option.hidden = false;
    // The type depends on the preview being present, value by value, so one level can mix colours
    // and texts. A preview that does not convert leaves a colour choice without a value.
    option.type = value.preview ? quelva::VariantOptionType::color : quelva::VariantOptionType::text;
    if (value.preview) {
      if (const std::optional<qint64> colour = convertHexColor(*value.preview)) option.value = quelva::Json(*colour);
    }
    option.mustSelectChild = false;
    variant.options.append(std::move(option));
  }
  return variant;
}

quelva::ProductCreate youCanProductCreate(const YouCanProduct& product, const QString& storeId) {
  quelva::ProductCreate create;
  // A nameless product goes by its source id.
  create.name = product.name.isEmpty() ? product.id : product.name;
  create.title = create.name;
  create.slug = quelva::makeClientId(24);
  create.sku = quelva::makeUpperClientId(10);
  create.storeId = storeId;
  // The main photo comes from the thumbnail and not from the picture list, so it can be set while
  // the media are empty, and the reverse.
  create.photoUrl = importedPictureUrl(product.thumbnail);
  QStringList pictures;
  for (const YouCanProductImage& image : product.images) pictures.append(image.url);
  create.media = importedPictureUrls(pictures);
  create.description = cutUtf16(product.meta.description, 255);
  if (product.description && !product.description->isEmpty())
    create.body = importedProductBody(*product.description);
  const double price = product.price.toDouble();
  // The doubles serve only the comparison; the price is stored as the source Number. A compare
  // price of 150 over a price of 120 becomes the price, with their difference as the discount. An
  // equal or lower one is ignored.
  if (product.compareAtPrice && product.compareAtPrice->toDouble() > price) {
    const quelva::Number& compare = *product.compareAtPrice;
    create.price = compare;
    create.discount = importNumberDifference(compare, product.price);
  } else {
    create.price = product.price;
  }
  create.variant = youCanConvertVariantOptions(product.variantOptions);
  // Imported products start as drafts, whatever the source holds.
  create.status = quelva::ProductStatus::draft;
  create.type = quelva::ProductType::physical;
  create.metadata = quelva::JsonObject();
  return create;
}

}  // namespace ravureda
