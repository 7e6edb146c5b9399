/*
 * Turns product offers and add-ons into form text and back, and reads the same kinds of item out
 * of AI replies. A form opens on the strings from offerFormFields or addonFormFields, is checked
 * by checkOfferForm or checkAddonForm, and becomes a record again in offerFromForm or
 * addonFromForm. Those last two don't run the checks themselves, so a caller has to do that first.
 * The functions keep no state between calls; check messages are looked up from the Translations
 * passed in, so a check list isn't tied to one language.
 */
#include "quelva_ravureda/src/stores/views/product/product_modifiers.h"

#include "quelva/core/client_id.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/src/widgets/data_text.h"

#include <QRegularExpression>

#include <exception>
#include <utility>

namespace ravureda {

// The pattern is anchored at the start and each part of it may be empty, so it matches whatever
// the input: "12.5.3" gives "12.5", "1a2" gives "1", and "abc" or "-5" give an empty string.
// Without the Unicode option \d takes ASCII digits only, so digits of other scripts end the kept
// part too.
QString filterModifierPrice(const QString& text) {
  static const QRegularExpression leading(QStringLiteral(R"(^\d*(\.\d*)?)"));
  return leading.match(text).captured(0);
}

// Blank text, spaces included, is settled here as no number, so readFieldNumber is only asked
// about text with something in it.
std::optional<quelva::Number> modifierNumberFrom(const QString& text) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  return readFieldNumber(text);
}

QString modifierNumberText(const std::optional<quelva::Number>& number) {
  return number ? number->toText() : QString();
}

QString newOfferCode() { return quelva::makeClientId(6).toUpper(); }

// An empty id counts as no id, since it would otherwise give "products//addons". An id of "p7"
// gives "products/p7/addons"; products not yet created share "products/draft/addons".
QString addonImageFolder(const std::optional<QString>& productId) {
  const QString owner = productId && !productId->isEmpty() ? *productId : QStringLiteral("draft");
  return QStringLiteral("products/") + owner + QStringLiteral("/addons");
}

// The title goes through isolatedText because it is merchant data set inside a translated
// sentence.
QString modifierRemovalText(const QString& title, const Translations& texts) {
  return texts.app().general().delete_() + QStringLiteral(" \"") + isolatedText(title) + QStringLiteral("\"؟");
}

namespace {

const auto& modifierFixedTexts(const Translations& texts) {
  return texts.merchantStoreProductsCreateView().fixedTexts();
}

// One message for both the price and the minimum quantity checks. It returns a function rather
// than a string, so the text is picked when the check reports.
FieldMessage modifierValidNumber() {
  return [](const Translations& t) { return modifierFixedTexts(t).validNumber(); };
}

}  // namespace

QList<FieldCheck> offerCodeChecks() {
  return {withMessage(requiredCheck(), [](const Translations& t) {
    return t.merchantStoreProductsCreateView().offers().enterOfferCode();
  })};
}

QList<FieldCheck> offerTitleChecks() {
  return {withMessage(requiredCheck(),
                      [](const Translations& t) { return t.merchantStoreProductsCreateView().offers().enterOfferTitle(); }),
          withMessage(maxLengthCheck(100), [](const Translations& t) {
            return t.merchantStoreProductsCreateView().offers().mustNotExceed100();
          })};
}

// Shared by offers and add-ons. The subtitle is optional, hence EmptyValues::pass;
// modifierSubtitleFrom later stores a blank one as none.
QList<FieldCheck> modifierSubtitleChecks() {
  return {withMessage(maxLengthCheck(200, EmptyValues::pass), [](const Translations& t) {
    return t.merchantStoreProductsCreateView().validation().mustNotExceed200();
  })};
}

namespace {

// The order decides the message, as the first failing check is the one shown: an empty price gets
// `required`, "abc" the valid-number text, and "-1" the not-negative text. Offers and add-ons
// differ only in `required`.
QList<FieldCheck> modifierPriceChecks(FieldMessage required) {
  return {withMessage(requiredCheck(), std::move(required)), withMessage(numericCheck(), modifierValidNumber()),
          withMessage(minCheck(0), [](const Translations& t) { return modifierFixedTexts(t).priceNotNegative(); })};
}

}  // namespace

QList<FieldCheck> offerPriceChecks() {
  return modifierPriceChecks([](const Translations& t) { return modifierFixedTexts(t).enterOfferPrice(); });
}

QList<FieldCheck> addonPriceChecks() {
  return modifierPriceChecks([](const Translations& t) { return modifierFixedTexts(t).enterAddonPrice(); });
}

// Both checks let an empty field through, so the minimum may be left out; "2.5" stops at the
// integer check and "0" at the lower bound.
QList<FieldCheck> offerMinQuantityChecks() {
  return {withMessage(integerCheck(EmptyValues::pass), modifierValidNumber()),
          withMessage(minCheck(1, EmptyValues::pass),
                      [](const Translations& t) { return modifierFixedTexts(t).atLeastOne(); })};
}

// Takes a function instead of a value so that a check list built once can follow a minimum that is
// edited afterwards.
QList<FieldCheck> modifierMaximumChecks(std::function<QString()> minimumText) {
  return {notBelowFieldCheck(std::move(minimumText),
                             [](const Translations& t) { return modifierFixedTexts(t).maximumBelowMinimum(); })};
}

QList<FieldCheck> addonTitleChecks() {
  return {withMessage(requiredCheck(), [](const Translations& t) { return modifierFixedTexts(t).enterAddonTitle(); }),
          withMessage(maxLengthCheck(100),
                      [](const Translations& t) { return modifierFixedTexts(t).addonTitleTooLong(); })};
}

// `freshCode` is used only for a new offer; an existing one keeps its own code.
OfferFormFields offerFormFields(const std::optional<quelva::ProductOffer>& offer, QString freshCode) {
  OfferFormFields fields;
  if (!offer) {
    fields.code = std::move(freshCode);
    return fields;
  }
  fields.code = offer->code;
  fields.title = offer->title;
  fields.subtitle = offer->subtitle.value_or(QString());
  fields.price = modifierNumberText(offer->price);
  // An offer stored without a minimum opens showing "1", so saving the form untouched writes a
  // minimum of 1 into it.
  fields.minQuantity = offer->minQuantity ? offer->minQuantity->toText() : QStringLiteral("1");
  fields.maxQuantity = modifierNumberText(offer->maxQuantity);
  fields.freeShipping = offer->freeShipping;
  return fields;
}

OfferFormErrors checkOfferForm(const OfferFormFields& fields, const Translations& texts) {
  OfferFormErrors errors;
  errors.code = runFieldChecks(offerCodeChecks(), fields.code, texts);
  errors.title = runFieldChecks(offerTitleChecks(), fields.title, texts);
  errors.subtitle = runFieldChecks(modifierSubtitleChecks(), fields.subtitle, texts);
  errors.price = runFieldChecks(offerPriceChecks(), fields.price, texts);
  errors.minQuantity = runFieldChecks(offerMinQuantityChecks(), fields.minQuantity, texts);
  // The lambda captures its own copy of the text, so the check doesn't depend on the lifetime of
  // `fields`.
  const QString minimum = fields.minQuantity;
  errors.maxQuantity =
      runFieldChecks(modifierMaximumChecks([minimum] { return minimum; }), fields.maxQuantity, texts);
  return errors;
}

namespace {

// Keeps blank subtitles out of the record: "  " becomes none, " Two for one " becomes "Two for
// one".
std::optional<QString> modifierSubtitleFrom(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

}  // namespace

// Every form field is written, empty ones too, so clearing the price or the maximum removes the
// stored value instead of leaving the old one. A field added to OfferFormFields needs a line both
// here and in offerFormFields, or its edits are lost.
quelva::ProductOffer offerFromForm(quelva::ProductOffer read, const OfferFormFields& fields) {
  quelva::ProductOffer offer = std::move(read);
  offer.code = fields.code.trimmed();
  offer.title = fields.title.trimmed();
  offer.subtitle = modifierSubtitleFrom(fields.subtitle);
  offer.price = modifierNumberFrom(fields.price);
  offer.minQuantity = modifierNumberFrom(fields.minQuantity);
  offer.maxQuantity = modifierNumberFrom(fields.maxQuantity);
  offer.freeShipping = fields.freeShipping;
  return offer;
}

// Unlike a new offer, a new add-on starts with all fields empty, the minimum included.
AddonFormFields addonFormFields(const std::optional<quelva::ProductAddon>& addon) {
  AddonFormFields fields;
  if (!addon) return fields;
  fields.photoUrl = addon->photoUrl;
  fields.title = addon->title;
  fields.subtitle = addon->subtitle.value_or(QString());
  fields.price = modifierNumberText(addon->price);
  fields.stock = modifierNumberText(addon->stock);
  fields.min = modifierNumberText(addon->min);
  fields.max = modifierNumberText(addon->max);
  return fields;
}

AddonFormErrors checkAddonForm(const AddonFormFields& fields, const Translations& texts) {
  AddonFormErrors errors;
  errors.title = runFieldChecks(addonTitleChecks(), fields.title, texts);
  errors.subtitle = runFieldChecks(modifierSubtitleChecks(), fields.subtitle, texts);
  errors.price = runFieldChecks(addonPriceChecks(), fields.price, texts);
  // In these checks the minimum serves only as the bound for the maximum.
  const QString minimum = fields.min;
  errors.max = runFieldChecks(modifierMaximumChecks([minimum] { return minimum; }), fields.max, texts);
  return errors;
}

quelva::ProductAddon addonFromForm(quelva::ProductAddon read, const AddonFormFields& fields) {
  quelva::ProductAddon addon = std::move(read);
  // Copied as it is, so a form whose photo was taken away clears the stored one.
  addon.photoUrl = fields.photoUrl;
  addon.title = fields.title.trimmed();
  addon.subtitle = modifierSubtitleFrom(fields.subtitle);
  addon.price = modifierNumberFrom(fields.price);
  addon.stock = modifierNumberFrom(fields.stock);
  addon.min = modifierNumberFrom(fields.min);
  addon.max = modifierNumberFrom(fields.max);
  return addon;
}

// The variant has to sit under the "variant" key; a bare variant object without that key yields
// none. Exceptions from fromJson stop here, so a malformed reply reaches the caller as none.
std::optional<quelva::ProductVariant> variantFromAiReply(const quelva::Json& reply) {
  if (!reply.isObject()) return std::nullopt;
  const quelva::Json value = reply.value(QStringLiteral("variant"));
  if (!value.isObject()) return std::nullopt;
  try {
    quelva::ProductVariant variant = quelva::ProductVariant::fromJson(value);
    return variant;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

namespace {

template <typename Item>
std::optional<QList<Item>> modifierItemsFromAiReply(const quelva::Json& reply, const QString& key) {
  if (!reply.isObject()) return std::nullopt;
  const quelva::Json value = reply.value(key);
  if (!value.isArray()) return std::nullopt;
  QList<Item> items;
  // The try spans the whole loop: one object that fromJson rejects discards the items already
  // read, so a list is never half applied. Entries that aren't objects are merely skipped, so
  // [{…}, 5, {…}] gives two items. An empty array gives an empty list, which is not the same as
  // none.
  try {
    for (qsizetype i = 0; i < value.size(); ++i) {
      const quelva::Json item = value.at(i);
      if (item.isObject()) items.append(Item::fromJson(item));
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return items;
}

}  // namespace

std::optional<QList<quelva::ProductOffer>> offersFromAiReply(const quelva::Json& reply) {
  return modifierItemsFromAiReply<quelva::ProductOffer>(reply, QStringLiteral("offers"));
}

std::optional<QList<quelva::ProductAddon>> addonsFromAiReply(const quelva::Json& reply) {
  return modifierItemsFromAiReply<quelva::ProductAddon>(reply, QStringLiteral("addons"));
}

// The field names in these texts, variant, offers and addons, are the keys the reply readers above
// look up; change them together.
QString modifierAiInstruction(ModifierSection section, bool hasValue) {
  switch (section) {
    case ModifierSection::variants:
      return hasValue ? QStringLiteral("Improve or generate product variants (e.g. colors, sizes) based on the product. "
                                       "Change ONLY the variant field; keep all other product fields unchanged.")
                      : QStringLiteral("Generate product variants (e.g. colors, sizes) from the product name, "
                                       "description, and attachments. Return full product JSON with only the variant "
                                       "field set; keep other fields unchanged.");
    case ModifierSection::offers:
      return hasValue ? QStringLiteral("Improve or generate product offers (promo codes, bundle deals) based on the "
                                       "product. Change ONLY the offers array; keep all other product fields unchanged.")
                      : QStringLiteral("Generate product offers (e.g. promo codes, bundle deals) from the product. "
                                       "Return full product JSON with only the offers array set; keep other fields "
                                       "unchanged.");
    case ModifierSection::addons:
      return hasValue ? QStringLiteral("Improve or generate product addons (optional extras, upsells) based on the "
                                       "product. Change ONLY the addons array; keep all other product fields unchanged.")
                      : QStringLiteral("Generate product addons (optional extras, upsells) from the product. Return "
                                       "full product JSON with only the addons array set; keep other fields "
                                       "unchanged.");
  }
  // The switch covers each section and has no default, so this is reached only by a value outside
  // the enum.
  return {};
}

}  // namespace ravureda
