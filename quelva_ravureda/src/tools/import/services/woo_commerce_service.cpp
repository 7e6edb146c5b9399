/*
 * Prepares a typed WooCommerce address, requests the shop's products by host and maps one of them
 * to a create record. The address passes two steps, a formatting one for the typed text and a
 * domain one inside the request, and both share one strict parser that throws on a bad address.
 * The record starts as a physical draft, and its variant comes from a single attribute of the
 * product.
 */
#include "quelva_ravureda/src/tools/import/services/woo_commerce_service.h"

#include "quelva/actions/actions.h"
#include "quelva/core/client_id.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/src/tools/import/services/imported_product_body.h"
#include "quelva_ravureda/src/tools/import/services/import_fetch.h"
#include "quelva_ravureda/src/tools/import/services/import_values.h"

#include <QUrl>

namespace ravureda {
namespace {

// QUrl reports a bad address only through isValid(), so it is turned into an exception here and
// callers never receive an invalid URL. Strict mode refuses malformed text instead of correcting
// it.
QUrl wooCommerceParse(const QString& address) {
  QUrl url(address, QUrl::StrictMode);
  if (!url.isValid()) throw ImportAddressError(url.errorString());
  return url;
}

}  // namespace

QString wooCommerceFormatUrl(const QString& address, bool exactPath) {
  QString text = address.trimmed();
  if (text.endsWith(u'/')) text.chop(1);
  // With the exact path the text is returned unparsed; it is parsed later, when extractDomain
  // reads it for the request.
  if (exactPath) return text;
  const QUrl url = wooCommerceParse(text);
  const QString scheme = url.scheme();
  int port = url.port();
  // QUrl gives -1 when the address names no port, so the scheme's usual port is filled in, or 0
  // for another scheme. An http address without a port gets 80, which is left out below, while a
  // typed 8080 is written back.
  if (port < 0) port = scheme == QLatin1String("http") ? 80 : scheme == QLatin1String("https") ? 443 : 0;
  QString out = scheme + QStringLiteral("://") + url.host();
  if (port != 80 && port != 443 && port != 0) out += u':' + QString::number(port);
  return out;
}

QString WooCommerceService::extractDomain(const QString& address, bool exactPath) {
  const QUrl url = wooCommerceParse(address);
  // QUrl reads the host in lower case, as the platform expects it.
  return exactPath ? url.host() + url.path() : url.host();
}

QCoro::Task<QList<WooCommerceProduct>> WooCommerceService::fetchProducts(QString address, bool exactPath) {
  quelva::Actions* actions = &actions_;
  // The domain is read inside the lambda, not before it, so that a bad address fails as part of
  // the request and ends in the same failure as the others.
  auto products = fetchImportRecords<WooCommerceProduct>([actions, address, exactPath] {
    return actions->fetchWoocommerceProductsByHost(extractDomain(address, exactPath));
  });
  co_return co_await std::move(products);
}

std::optional<quelva::ProductVariant> wooCommerceConvertAttributes(const QList<WooCommerceProductAttribute>& attributes) {
  if (attributes.isEmpty()) return std::nullopt;
  // The first attribute is the fallback and the loop stops at the first one with variations. With
  // colour (none), size (variations) and material (variations), size is taken.
  const WooCommerceProductAttribute* source = &attributes.first();
  for (const WooCommerceProductAttribute& attribute : attributes) {
    if (attribute.has_variations) {
      source = &attribute;
      break;
    }
  }
  quelva::ProductVariant variant;
  variant.name = source->name.trimmed();
  if (variant.name.isEmpty()) variant.name = quelva::makeUpperClientId(10);
  variant.view = quelva::ProductVariantView::chips;
  variant.required = false;
  for (const WooCommerceProductAttributeTerm& term : source->terms) {
    const QString sku = quelva::makeUpperClientId(10);
    quelva::ProductVariantOption option;
    // A blank term takes its generated sku as its name, so the choice can still be told apart.
    option.name = term.name.trimmed().isEmpty() ? sku : term.name.trimmed();
    option.sku = sku;
    option.hidden = false;
    option.type = quelva::VariantOptionType::text;
    option.mustSelectChild = false;
    variant.options.append(std::move(option));
  }
  return variant;
}

quelva::ProductCreate wooCommerceProductCreate(const WooCommerceProduct& product, const QString& storeId) {
  quelva::ProductCreate create;
  // A nameless product is called by its numeric id, and the title follows the name.
  create.name = product.name.isEmpty() ? QString::number(product.id) : product.name;
  create.title = create.name;
  create.slug = quelva::makeClientId(24);
  create.storeId = storeId;
  QStringList pictures;
  for (const WooCommerceProductImage& image : product.images) pictures.append(image.src);
  create.media = importedPictureUrls(pictures);
  if (!create.media.isEmpty()) create.photoUrl = create.media.first();
  create.description = cutUtf16(product.short_description, 255);
  if (!product.description.isEmpty()) create.body = importedProductBody(product.description);
  create.sku = product.sku;
  const quelva::Number sale = parseImportNumber(product.prices.price);
  const quelva::Number regular = parseImportNumber(product.prices.regular_price);
  // The flag alone is not enough: the regular price must also be higher, which keeps the discount
  // above zero. On sale at 80 with a regular 100 gives price 100, discount 20; with both at 80 the
  // price is 80 without a discount.
  if (product.on_sale && regular.toDouble() > sale.toDouble()) {
    create.price = regular;
    // Whole prices are subtracted as integers so the discount stays a whole number; one fractional
    // price sends both through double.
    if (regular.isInteger() && sale.isInteger())
      create.discount = quelva::Number(regular.toInt() - sale.toInt());
    else
      create.discount = quelva::Number(regular.toDouble() - sale.toDouble());
  } else {
    create.price = sale;
  }
  create.variant = wooCommerceConvertAttributes(product.attributes);
  create.status = quelva::ProductStatus::draft;
  create.type = quelva::ProductType::physical;
  create.metadata = quelva::JsonObject();
  return create;
}

}  // namespace ravureda
