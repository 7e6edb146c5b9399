/*
 * Fetches one Lightfunnels product through an action and maps it to a draft product record.
 * fetchProductByUrl tidies the address, awaits the reply and reads it; lightfunnelsProductCreate
 * builds the record from the result and calls the variant and offer builders. An option's colour
 * is taken from the colours described with that option first, then from a fixed table of names.
 * Missing skus and names are filled with generated ids, so converting the same product twice need
 * not give equal records.
 */
#include "quelva_ravureda/src/tools/import/services/lightfunnels_service.h"

#include "quelva/actions/actions.h"
#include "quelva/core/client_id.h"
#include "quelva/core/format_error.h"
#include "quelva/core/json_raw.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/tools/import/services/imported_product_body.h"
#include "quelva_ravureda/src/tools/import/services/import_values.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace ravureda {
namespace {

// The name must be in lower case, as it is compared with lowered text; the value is 0xAARRGGBB.
struct LightfunnelsNamedColor {
  const char* name;
  qint64 value;
};

// Names the import knows, in the order a name found inside a value is looked for.
constexpr std::array<LightfunnelsNamedColor, 18> kLightfunnelsColors{{
    {"red", 0xFFFF0000},    {"blue", 0xFF0000FF},   {"green", 0xFF00FF00},      {"yellow", 0xFFFFFF00},
    {"orange", 0xFFFFA500}, {"purple", 0xFF800080}, {"pink", 0xFFFFC0CB},       {"black", 0xFF000000},
    {"white", 0xFFFFFFFF},  {"gray", 0xFF808080},   {"grey", 0xFF808080},       {"brown", 0xFFA52A2A},
    {"navy", 0xFF000080},   {"teal", 0xFF008080},   {"cyan", 0xFF00FFFF},       {"gold", 0xFFFFD700},
    {"pirate gold", 0xFFCE8428}, {"chalk", 0xFFFFECCE},
}};

// Words that make a value a colour even when its option is not of the colour type. This list only
// decides the type; the colour itself comes from lightfunnelsColorValue, which may find none, as
// for "silver" when the option does not describe it.
constexpr std::array<const char*, 19> kLightfunnelsColorWords{
    "red",  "blue", "green", "yellow", "orange", "purple", "pink", "black",  "white", "gray",
    "grey", "brown", "navy", "teal",   "cyan",   "gold",   "silver", "chalk", "pirate"};

// A channel of an "options_types" colour: truncated, then held to one byte.
qint64 lightfunnelsChannel(const quelva::Json::Raw& value) {
  const qint64 whole = quelva::Number::fromJson(value).toInt();
  return std::clamp<qint64>(whole, 0, 255);
}

QString lightfunnelsOptionText(const quelva::Json& value) {
  // Nothing in the variant or product builder catches this, so one value that is no text ends the
  // conversion of the whole product.
  if (!value.raw().is_string())
    throw quelva::TypeError(QStringLiteral("A variant value must be a text, got ") + value.dumpString());
  return QString::fromStdString(value.raw().get_ref<const std::string&>());
}

}  // namespace

// Drops outer white space and at most one closing slash: " shop/item// " becomes "shop/item/".
QString LightfunnelsService::extractProductUrl(const QString& text) {
  QString url = text.trimmed();
  if (url.endsWith(u'/')) url.chop(1);
  return url;
}

QCoro::Task<LightfunnelsProduct> LightfunnelsService::fetchProductByUrl(QString url) {
  std::exception_ptr failure;
  try {
    auto request = actions_.fetchLightfunnelsProductByUrl(extractProductUrl(url));
    const quelva::JsonObject reply = co_await std::move(request);
    co_return LightfunnelsProduct::fromJson(reply);
  } catch (...) {
    // Covers a failed request as well as a reply that fromJson cannot read; both end in the same
    // localized failure below.
    failure = std::current_exception();
  }
  throw LocalizedFailure([failure](const Translations& tables) {
    return tables.app().general().import().fetchProductFailed(errorText(failure, tables));
  });
}

// A word counts anywhere in the value and in either case, so "Dark Red" is a colour. Otherwise the
// value needs a "#" followed by exactly six or eight characters.
bool lightfunnelsIsColorValue(const QString& value) {
  const QString lower = value.toLower();
  for (const char* word : kLightfunnelsColorWords)
    if (lower.contains(QLatin1String(word))) return true;
  return value.startsWith(u'#') && (value.size() == 7 || value.size() == 9);
}

std::optional<qint64> lightfunnelsColorNameValue(const QString& value) {
  const QString lower = value.toLower();
  // The exact pass runs over the whole table first, so "Pirate Gold" gets 0xFFCE8428 although
  // "gold" stands earlier.
  for (const LightfunnelsNamedColor& color : kLightfunnelsColors)
    if (lower == QLatin1String(color.name)) return color.value;
  // Here the table's order decides: "Navy Blue" gives 0xFF0000FF, because "blue" comes before
  // "navy". Reordering the table changes such results.
  for (const LightfunnelsNamedColor& color : kLightfunnelsColors)
    if (lower.contains(QLatin1String(color.name))) return color.value;
  return std::nullopt;
}

// The first entry with the same id and a complete colour wins. Entries of another shape, or
// without r, g or b, are passed over rather than treated as errors, and the name table is the last
// resort. The id is compared exactly, so the value must come in untrimmed and in its own case.
std::optional<qint64> lightfunnelsColorValue(const LightfunnelsProductOption& option, const QString& value) {
  const std::string wanted = value.toStdString();
  for (const quelva::Json& described : option.options_types) {
    const quelva::Json::Raw& entry = described.raw();
    if (!entry.is_object()) continue;
    const auto id = entry.find("option_id");
    if (id == entry.end() || !id->is_string() || id->get_ref<const std::string&>() != wanted) continue;
    const auto rgba = entry.find("value");
    if (rgba == entry.end() || !rgba->is_object()) continue;
    const bool complete = rgba->contains("r") && rgba->contains("g") && rgba->contains("b");
    if (!complete) continue;
    const qint64 red = lightfunnelsChannel((*rgba)["r"]);
    const qint64 green = lightfunnelsChannel((*rgba)["g"]);
    const qint64 blue = lightfunnelsChannel((*rgba)["b"]);
    // "a" is a fraction of one: truncated first, so only 1 is opaque.
    const qint64 alpha = rgba->contains("a") ? std::clamp<qint64>(lightfunnelsChannel((*rgba)["a"]) * 255, 0, 255) : 255;
    // Each channel is within 0 to 255, so the shifted bytes cannot overlap. Red 255, green 128 and
    // blue 0 without "a" give 0xFFFF8000.
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
  }
  return lightfunnelsColorNameValue(value);
}

std::optional<quelva::ProductVariant> lightfunnelsVariant(const LightfunnelsProduct& product) {
  // The source's variants serve only as a condition here; the result is built from the first
  // option alone, and further options are not read.
  if (product.variants.isEmpty() || product.options.isEmpty()) return std::nullopt;
  const LightfunnelsProductOption& first = product.options.first();
  quelva::ProductVariant variant;
  variant.name = first.label.trimmed();
  if (variant.name.isEmpty()) variant.name = quelva::makeUpperClientId(10);
  variant.view = quelva::ProductVariantView::chips;
  variant.required = false;
  const bool colourOption = first.type.toLower() == QLatin1String("color");
  for (const quelva::Json& element : first.options) {
    const QString value = lightfunnelsOptionText(element);
    const bool colour = colourOption || lightfunnelsIsColorValue(value);
    quelva::ProductVariantOption option;
    // Set before the name, which falls back to this sku when the value is blank.
    option.sku = quelva::makeUpperClientId(10);
    option.name = value.trimmed().isEmpty() ? *option.sku : value.trimmed();
    option.type = colour ? quelva::VariantOptionType::color : quelva::VariantOptionType::text;
    if (colour) {
      // A colour that cannot be resolved keeps the colour type and leaves the value unset.
      if (const std::optional<qint64> argb = lightfunnelsColorValue(first, value)) option.value = quelva::Json(*argb);
    }
    option.hidden = false;
    option.mustSelectChild = false;
    variant.options.append(std::move(option));
  }
  return variant;
}

// Offers are worked out from the selling price, not from the higher compare-at price. With a price
// of 200, a percentage bundle of 10 gives 180, a fixed bundle of 50 gives 150, and a bundle of any
// other type keeps 200.
QList<quelva::ProductOffer> lightfunnelsOffers(const LightfunnelsProduct& product) {
  QList<quelva::ProductOffer> offers;
  offers.reserve(product.price_bundles.size());
  const double price = product.price.toDouble();
  for (const LightfunnelsPriceBundle& bundle : product.price_bundles) {
    quelva::ProductOffer offer;
    offer.code = quelva::makeUpperClientId(6);
    // The code is generated first because it stands in for an empty label.
    offer.title = bundle.label.isEmpty() ? offer.code : bundle.label;
    if (bundle.type == QLatin1String("percentage"))
      offer.price = quelva::Number(price * (1 - bundle.value.toDouble() / 100));
    else if (bundle.type == QLatin1String("fixed"))
      offer.price = importNumberDifference(product.price, bundle.value);
    else
      offer.price = product.price;
    offer.minQuantity = quelva::Number(bundle.quantity);
    offer.freeShipping = false;
    offers.append(std::move(offer));
  }
  return offers;
}

quelva::ProductCreate lightfunnelsProductCreate(const LightfunnelsProduct& product, const QString& storeId) {
  quelva::ProductCreate create;
  // A product without a title is named by its source id, and the title repeats that name.
  create.name = product.title.isEmpty() ? QString::number(product.id) : product.title;
  create.title = create.name;
  create.slug = quelva::makeClientId(24);
  create.photoUrl = importedPictureUrl(product.thumbnail);
  create.media = importedPictureUrls(product.images);
  create.storeId = storeId;
  if (product.seo_description) create.description = cutUtf16(*product.seo_description, 255);
  // The body stays unset for an empty description, so no conversion is run for it.
  if (!product.description.isEmpty()) create.body = importedProductBody(product.description);
  create.sku = product.sku.isEmpty() ? quelva::makeUpperClientId(10) : product.sku;
  // A missing compare-at price counts as equal to the price, which leads to the branch without a
  // discount.
  const quelva::Number compare = product.compare_at_price.value_or(product.price);
  if (compare.toDouble() > product.price.toDouble()) {
    // The record holds the higher price and the amount taken off it: compare-at 300 and price 250
    // are stored as price 300 and discount 50.
    create.price = compare;
    create.discount = importNumberDifference(compare, product.price);
  } else {
    create.price = product.price;
  }
  create.variant = lightfunnelsVariant(product);
  if (!product.price_bundles.isEmpty()) create.offers = lightfunnelsOffers(product);
  create.status = quelva::ProductStatus::draft;
  create.type = quelva::ProductType::physical;
  create.metadata = quelva::JsonObject();
  return create;
}

}  // namespace ravureda
