/*
 * Finds the shop's subdomain in a typed address, fetches its products through the actions, and
 * converts a product into the create record of a draft in the merchant's store. The conversion
 * combines the variant and offer helpers with shared import helpers for pictures, body and
 * numbers. Prices, quantities and colours arrive as source values and are parsed on the way.
 * Generated ids fill the slug, the codes and any blank names.
 */
#include "quelva_ravureda/src/tools/import/services/foorweb_service.h"

#include "quelva/actions/actions.h"
#include "quelva/core/client_id.h"
#include "quelva/core/json_raw.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/tools/import/services/imported_product_body.h"
#include "quelva_ravureda/src/tools/import/services/import_fetch.h"
#include "quelva_ravureda/src/tools/import/services/import_values.h"

#include <QUrl>

namespace ravureda {
namespace {

// A source value (number or text) as text, the way the shop would print it.
QString foorwebValueText(const quelva::Json& value) {
  // Dumping a JSON text would keep its quotes, so it is read directly; the text "12" and the
  // number 12 both give 12.
  if (value.raw().is_string()) return QString::fromStdString(value.raw().get_ref<const std::string&>());
  return value.dumpString();
}

}  // namespace

QString FoorwebService::extractSubdomain(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  const QStringList labels = url.isValid() ? url.host().split(u'.') : QStringList();
  // The shop must be the first label and foorweb the second, with at least one more after them; a
  // leading www label is therefore refused. An address without a scheme has an empty host, which
  // splits into one empty label and fails here too.
  if (labels.size() < 3 || labels.at(1) != QLatin1String("foorweb"))
    throw ImportFormatFailure(
        [](const Translations& tables) { return tables.app().general().import().invalidFoorwebStoreUrl(); });
  return labels.first();
}

QCoro::Task<QList<FoorwebProduct>> FoorwebService::fetchProducts(QString address) {
  quelva::Actions* actions = &actions_;
  auto products = fetchImportRecords<FoorwebProduct>(
      [actions, address] { return actions->fetchFoorwebProductsBySubdomain(extractSubdomain(address)); });
  co_return co_await std::move(products);
}

std::optional<quelva::ProductVariant> foorwebConvertOptions(const QList<FoorwebProductOption>& options) {
  if (options.isEmpty()) return std::nullopt;
  // Only the first option becomes the variant; later ones are not read.
  const FoorwebProductOption& first = options.first();
  quelva::ProductVariant variant;
  variant.name = first.title.trimmed();
  if (variant.name.isEmpty()) variant.name = quelva::makeUpperClientId(10);
  variant.view = quelva::ProductVariantView::chips;
  variant.required = false;
  for (const FoorwebProductColorOption& entry : first.colorOption) {
    // One code per entry serves as its sku and, when the text is blank, as its name, so the two
    // match in that case.
    const QString code = quelva::makeUpperClientId(10);
    quelva::ProductVariantOption option;
    option.name = entry.option.trimmed().isEmpty() ? code : entry.option.trimmed();
    option.sku = code;
    option.type = entry.color ? quelva::VariantOptionType::color : quelva::VariantOptionType::text;
    if (entry.color) {
      // A colour that cannot be converted leaves the value unset, while the option keeps its
      // colour type.
      if (const std::optional<qint64> colour = convertHexColor(*entry.color)) option.value = quelva::Json(*colour);
    }
    option.hidden = false;
    option.mustSelectChild = false;
    variant.options.append(std::move(option));
  }
  return variant;
}

QList<quelva::ProductOffer> foorwebConvertOffers(const QList<FoorwebProductOffer>& offers) {
  QList<quelva::ProductOffer> out;
  out.reserve(offers.size());
  for (const FoorwebProductOffer& offer : offers) {
    quelva::ProductOffer converted;
    converted.code = quelva::makeUpperClientId(6);
    // The title is not trimmed here, so one made of spaces is kept; only an empty title takes the
    // code.
    converted.title = offer.title.isEmpty() ? converted.code : offer.title;
    converted.price = parseImportNumber(foorwebValueText(offer.price));
    converted.minQuantity = tryParseImportNumber(foorwebValueText(offer.qty));
    converted.freeShipping = false;
    out.append(std::move(converted));
  }
  return out;
}

quelva::ProductCreate foorwebProductCreate(const FoorwebProduct& product, const QString& storeId) {
  quelva::ProductCreate create;
  create.name = product.name.isEmpty() ? QStringLiteral("no name") : product.name;
  // Copied after the fallback, so an unnamed product gets "no name" in both fields.
  create.title = create.name;
  create.slug = quelva::makeClientId(24);
  create.storeId = storeId;
  create.photoUrl = importedPictureUrl(product.image);
  create.media = importedPictureUrls(product.gallery);
  if (product.short_) create.description = cutUtf16(*product.short_, 255);
  if (product.textEditor) create.body = importedProductBody(*product.textEditor);
  // The random suffix gives two imports of one product different skus.
  create.sku = product.sku + u'-' + quelva::makeClientId(8);
  const quelva::Number price = parseImportNumber(product.price);
  const quelva::Number oldPrice = parseImportNumber(product.oldPrice.value_or(QStringLiteral("0")));
  // The higher amount becomes the price and the gap the discount: price 80 with old price 100
  // gives 100 and a discount of 20. A missing old price counts as 0, so a price of 80 stays 80
  // without a discount, as it does when both are equal.
  create.price = oldPrice.toDouble() > price.toDouble() ? oldPrice : price;
  if (oldPrice.toDouble() > price.toDouble())
    create.discount = importNumberDifference(oldPrice, price);
  create.variant = foorwebConvertOptions(product.options);
  // Without source offers the field stays as the record made it.
  if (!product.offers.isEmpty()) create.offers = foorwebConvertOffers(product.offers);
  create.status = quelva::ProductStatus::draft;
  create.type = quelva::ProductType::physical;
  quelva::JsonObject metadata;
  // Keeps the source id with the created product, since its slug and sku are newly generated.
  metadata.raw()["foorwebProductId"] = product.id.toStdString();
  create.metadata = std::move(metadata);
  return create;
}

}  // namespace ravureda
