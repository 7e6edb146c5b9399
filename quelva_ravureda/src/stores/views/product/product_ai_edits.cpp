/*
 * Turns the edited product into the text an AI request sends, and a returned product into changes
 * of the editor's values. On the way out, productAiRecordJson() builds the record and
 * productAiInput() or productBodyAiPrompt() wraps it with the instruction. On the way back,
 * applyAiProductReply() picks the handler for the target, lets it work on a copy and takes the
 * copy over only when nothing was refused. A refusal is the name of the offending key; no value
 * means that the reply was accepted.
 */
#include "quelva_ravureda/src/stores/views/product/product_ai_edits.h"

#include "quelva/core/enum.h"
#include "quelva/core/number.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/src/stores/views/product/product_modifiers.h"

#include <QStringList>

#include <initializer_list>

namespace ravureda {
namespace {

// A value the editor can take as an optional text: a text, null or nothing.
bool productAiTextOrNull(const quelva::Json& product, const QString& key) {
  const quelva::Json value = product.value(key);
  return value.isNull() || value.isString();
}

// The first of `keys` whose value is neither a text nor null.
std::optional<QString> productAiRefusedText(const quelva::Json& product, std::initializer_list<const char*> keys) {
  // The order of the keys decides which one is reported when several are wrong.
  for (const char* key : keys) {
    const QString name = QString::fromLatin1(key);
    if (!productAiTextOrNull(product, name)) return name;
  }
  return std::nullopt;
}

// A missing key, null and a value of another type all give none, so a caller cannot tell them
// apart; where a wrong type matters it is checked beforehand.
std::optional<QString> productAiText(const quelva::Json& product, const QString& key) {
  const quelva::Json value = product.value(key);
  if (!value.isString()) return std::nullopt;
  return value.toString();
}

// Keeps `field` unless the reply holds a text for `key`.
void productAiTakeText(const quelva::Json& product, const char* key, std::optional<QString>& field) {
  // A null in the reply does not clear the field, but an empty text does overwrite it.
  if (auto text = productAiText(product, QString::fromLatin1(key))) field = std::move(text);
}

// A number for `key`, or none (the field is cleared).
std::optional<quelva::Number> productAiNumber(const quelva::Json& product, const char* key) {
  const quelva::Json value = product.value(QString::fromLatin1(key));
  // A number written as a text, such as "5", does not count as a number and gives none.
  if (!value.isNumber()) return std::nullopt;
  return quelva::Number::fromJson(value.raw());
}

// The enumeration value whose name equals `text` ignoring letter case.
template <typename E>
std::optional<E> productAiEnumValue(const quelva::Json& product, const char* key) {
  const std::optional<QString> text = productAiText(product, QString::fromLatin1(key));
  if (!text) return std::nullopt;
  const QStringList& names = quelva::enumTexts<E>();
  for (qsizetype index = 0; index < names.size(); ++index) {
    // The position in the list becomes the value, which needs names listed in the order of the
    // enumeration from 0. An unknown name gives none, and the caller keeps its current value.
    if (names[index].compare(*text, Qt::CaseInsensitive) == 0) return static_cast<E>(index);
  }
  return std::nullopt;
}

// The whole product, key by key in the order of the record (the category
// object after the category id, so that it wins).
std::optional<QString> applyWholeAiProduct(ProductEditorValues& values, const quelva::Json& product) {
  // All refusals come before the first write. The order here also settles which key is named: with
  // both a wrong "sku" and a wrong "price", "sku" is returned.
  if (auto refused = productAiRefusedText(product, {"name", "slug", "photoUrl", "title", "description", "body", "sku",
                                                    "barcode"}))
    return refused;
  const quelva::Json price = product.value(QStringLiteral("price"));
  // A missing or null price is accepted and keeps the current one, as the write further down asks
  // for a number.
  if (!price.isNull() && !price.isNumber()) return QStringLiteral("price");
  if (auto refused = productAiRefusedText(product, {"shippingMethodId", "shippingPriceId"})) return refused;

  if (auto name = productAiText(product, QStringLiteral("name"))) values.name = *name;
  if (auto slug = productAiText(product, QStringLiteral("slug"))) values.slug = *slug;
  // No main picture in the reply: the first medium stands in (getPhotoUrl).
  values.photoUrl = productAiText(product, QStringLiteral("photoUrl"));
  const quelva::Json media = product.value(QStringLiteral("media"));
  // Anything but an array keeps the current media. Within an array, entries that are not texts are
  // skipped, so ["a", 5, "b"] gives "a" and "b"; an empty array clears the list.
  if (media.isArray()) {
    QStringList urls;
    for (qsizetype index = 0; index < media.size(); ++index) {
      const quelva::Json item = media.at(index);
      if (item.isString()) urls.append(item.toString());
    }
    values.media = urls;
  }
  productAiTakeText(product, "categoryId", values.categoryId);
  const quelva::Json category = product.value(QStringLiteral("category"));
  // The category's own id is written last. A category id of the wrong type is ignored and not
  // refused, as it is not among the checked keys.
  if (category.isObject()) productAiTakeText(category, "id", values.categoryId);
  productAiTakeText(product, "title", values.title);
  productAiTakeText(product, "description", values.description);
  productAiTakeText(product, "body", values.body);
  productAiTakeText(product, "sku", values.sku);
  productAiTakeText(product, "barcode", values.barcode);
  if (price.isNumber()) values.price = quelva::Number::fromJson(price.raw());
  // Discount, stock and cost are replaced even when the reply lacks them: a reply without "stock"
  // leaves the product with no stock value. The price above is different and stays when it is
  // missing.
  values.discount = productAiNumber(product, "discount");
  values.stock = productAiNumber(product, "stock");
  values.cost = productAiNumber(product, "cost");
  productAiTakeText(product, "shippingMethodId", values.shippingMethodId);
  productAiTakeText(product, "shippingPriceId", values.shippingPriceId);
  // Each of these readers may give nothing, and then the current variant, offers or addons stay.
  if (auto variant = variantFromAiReply(product)) values.variant = std::move(variant);
  if (auto offers = offersFromAiReply(product)) values.offers = std::move(offers);
  if (auto addons = addonsFromAiReply(product)) values.addons = std::move(addons);
  if (auto status = productAiEnumValue<quelva::ProductStatus>(product, "status")) values.status = *status;
  if (auto type = productAiEnumValue<quelva::ProductType>(product, "type")) values.type = *type;
  const quelva::Json integrations = product.value(QStringLiteral("integrationsData"));
  if (integrations.isObject()) {
    try {
      // The reader throws on a record it cannot take. Catching that here keeps the rest of the
      // reply, which has already been written to these values.
      values.integrationsData = quelva::IntegrationsData::fromJson(integrations);
    } catch (const std::exception&) {
      // A record the reader refuses keeps the current one.
    }
  }
  return std::nullopt;
}

// The value of `key`, or of `fallback` when `key` is absent or null.
quelva::Json productAiValueOr(const quelva::Json& product, const QString& key, const QString& fallback) {
  const quelva::Json value = product.value(key);
  // Only null or a missing key leads to the fallback. An empty text or a value of another type is
  // returned as it is.
  return value.isNull() ? product.value(fallback) : value;
}

// Takes the name, or the title when there is no name: {"title": " Mug "} sets the name to "Mug". A
// blank name or one that is not a text keeps the current name, and a blank one does not fall back
// to the title.
std::optional<QString> applyAiProductName(ProductEditorValues& values, const quelva::Json& product) {
  // Checked first, so that a wrong slug is refused before the name is written.
  if (!productAiTextOrNull(product, QStringLiteral("slug"))) return QStringLiteral("slug");
  const quelva::Json name = productAiValueOr(product, QStringLiteral("name"), QStringLiteral("title"));
  if (name.isString() && !name.toString().trimmed().isEmpty()) values.name = name.toString().trimmed();
  // Also over a slug the merchant saved by hand: the reply asked for it.
  if (auto slug = productAiText(product, QStringLiteral("slug"))) values.slug = *slug;
  return std::nullopt;
}

// This handler refuses nothing. A value that is not a text changes nothing, while a blank text
// clears the title, unlike the name, which a blank text leaves as it was.
std::optional<QString> applyAiProductTitle(ProductEditorValues& values, const quelva::Json& product) {
  const quelva::Json title = productAiValueOr(product, QStringLiteral("title"), QStringLiteral("name"));
  if (!title.isString()) return std::nullopt;
  const QString trimmed = title.toString().trimmed();
  if (trimmed.isEmpty())
    values.title.reset();
  else
    values.title = trimmed;
  return std::nullopt;
}

// The text is taken untrimmed, and an empty one empties the description; null or a missing key
// keeps it.
std::optional<QString> applyAiProductDescription(ProductEditorValues& values, const quelva::Json& product) {
  if (!productAiTextOrNull(product, QStringLiteral("description"))) return QStringLiteral("description");
  productAiTakeText(product, "description", values.description);
  return std::nullopt;
}

std::optional<QString> applyAiProductPrice(ProductEditorValues& values, const quelva::Json& product) {
  const quelva::Json price = product.value(QStringLiteral("price"));
  // No price in the reply is not an error: it is accepted and nothing changes. A text such as
  // "1500" is refused.
  if (price.isNull()) return std::nullopt;
  if (!price.isNumber()) return QStringLiteral("price");
  values.price = quelva::Number::fromJson(price.raw());
  return std::nullopt;
}

// Walks the value recursively and appends to one string. Texts and keys are written without quotes
// or escapes, so the result is for reading and cannot be parsed back: {"a": [1, "b"], "c": null}
// becomes {a: [1, b], c: null}.
void appendPlainJsonText(QString& out, const quelva::Json& value) {
  if (value.isObject()) {
    out += u'{';
    const QStringList keys = value.keys();
    for (qsizetype index = 0; index < keys.size(); ++index) {
      // The separator goes before each entry but the first, so no comma trails and an empty object
      // gives "{}".
      if (index > 0) out += QLatin1String(", ");
      out += keys[index];
      out += QLatin1String(": ");
      appendPlainJsonText(out, value.value(keys[index]));
    }
    out += u'}';
  } else if (value.isArray()) {
    out += u'[';
    for (qsizetype index = 0; index < value.size(); ++index) {
      if (index > 0) out += QLatin1String(", ");
      appendPlainJsonText(out, value.at(index));
    }
    out += u']';
  } else if (value.isString()) {
    out += value.toString();
  } else {
    // null, true, false and numbers as the JSON writes them (1500, 1500.0).
    out += value.dumpString();
  }
}

}  // namespace

// The update record is built without the id; only the create record takes it. A caller that needs
// the id in an update has to pass it separately, as fetchWithPrompt() does.
quelva::Json productAiRecordJson(const ProductEditorValues& values, const QString& id, const QString& storeId,
                                 bool update) {
  if (update) return productUpdateFrom(values, storeId).toJson();
  return productCreateFrom(values, id, storeId).toJson();
}

// The product goes in as real JSON, with quotes and escapes, unlike in productBodyAiPrompt(). The
// headings are part of what the model reads, so changing their wording changes the request.
QString productAiInput(const quelva::Json& product, const QString& instruction) {
  return QStringLiteral("CURRENT USER EDITS (Json format) OVERRIDE YOUR PRODUCT DATA WITH THIS:\n") +
         product.dumpString() + QStringLiteral("\n\nUSER WANT YOU TO:\n") + instruction + u'\n';
}

QString plainJsonText(const quelva::Json& value) {
  QString out;
  appendPlainJsonText(out, value);
  return out;
}

// Uses the unquoted form of plainJsonText() for the product and puts the user's prompt after it,
// closed by a line break.
QString productBodyAiPrompt(const quelva::Json& product, const QString& prompt) {
  return QStringLiteral(
             "> this is the current product json info, you can use all its info and images and varints and more\n"
             "> help user using it and make sure output response satisfied the user\n"
             "> product json data: ") +
         plainJsonText(product) + QStringLiteral("\nUSER INPUT:\n") + prompt + u'\n';
}

// A value of spaces only counts as no value: "  " selects the generate prompt, "Mug" the improve
// prompt.
QString effectiveAiPrompt(const std::optional<QString>& currentValue, const QString& improve,
                          const QString& generate) {
  return currentValue && !currentValue->trimmed().isEmpty() ? improve : generate;
}

// The lists are not joined: a chosen list replaces the defaults completely. A chosen but empty
// list therefore means no attachments, and the defaults are used only when no choice was made.
QList<quelva::Attachment> mergeMediaWithAttachments(const std::optional<QList<quelva::Attachment>>& chosen,
                                                    const QList<quelva::Attachment>& defaults) {
  return chosen ? *chosen : defaults;
}

// Each pair holds first the prompt for a field that has a value, then the one for a field that has
// none. The prompts name a single field and ask to leave the others alone; the handler for that
// target also reads only its own keys from the reply.
ProductFieldAiPrompts productFieldAiPrompts(ProductAiTarget target) {
  switch (target) {
    // The whole product has no ready prompts.
    case ProductAiTarget::whole: return {};
    case ProductAiTarget::name:
      return {QStringLiteral("Improve and enhance the product name only. Keep it short and appealing. Do not change "
                             "any other field."),
              QStringLiteral("Generate a product name based on the product data and attachments. Keep it short and "
                             "appealing. Do not change any other field.")};
    case ProductAiTarget::title:
      return {QStringLiteral("Improve and enhance the product title only. Keep it short and appealing. Do not change "
                             "any other field."),
              QStringLiteral("Generate a product title based on the product data and attachments. Keep it short and "
                             "appealing. Do not change any other field.")};
    case ProductAiTarget::description:
      return {QStringLiteral("Improve and enhance the product description only. Keep it concise and "
                             "marketing-friendly. Do not change any other field."),
              QStringLiteral("Generate a product description based on the product data and attachments. Keep it "
                             "concise and marketing-friendly. Do not change any other field.")};
    case ProductAiTarget::price:
      // The price is asked for as a number in minor currency units, and applyAiProductPrice()
      // stores the returned number unconverted. Both have to change together if the unit does.
      return {QStringLiteral("Suggest a competitive price for this product. If you have access to web search, search "
                             "Google (or the web) for comparable product prices to inform your suggestion; otherwise "
                             "use product data and attachments. Update only the price field (number, in minor "
                             "currency units). Do not change any other field."),
              QStringLiteral("Suggest a price for this product based on product data and attachments. If you have "
                             "access to web search, search Google for similar product prices to inform your "
                             "suggestion; otherwise estimate from name, description, and category. Return only the "
                             "product JSON with the price field set (number, in minor currency units). Do not change "
                             "any other field.")};
  }
  // Reached only by a value outside the enumeration, since each case above returns.
  return {};
}

// Writes to the caller's values only on success. With the price target, {"price": "15"} returns
// "price" and leaves them untouched, while {"price": 15} sets the price and returns none.
// ProductAiBloc::apply() relies on the returned value alone and passes a copy.
std::optional<QString> applyAiProductReply(ProductAiTarget target, ProductEditorValues& values,
                                           const quelva::Json& product) {
  // Each handler checks before it writes, so a refusal leaves `values` whole.
  ProductEditorValues next = values;
  std::optional<QString> refused;
  // There is no default branch, so a compiler that warns about unhandled enumeration values can
  // point here when a target is added.
  switch (target) {
    case ProductAiTarget::whole: refused = applyWholeAiProduct(next, product); break;
    case ProductAiTarget::name: refused = applyAiProductName(next, product); break;
    case ProductAiTarget::title: refused = applyAiProductTitle(next, product); break;
    case ProductAiTarget::description: refused = applyAiProductDescription(next, product); break;
    case ProductAiTarget::price: refused = applyAiProductPrice(next, product); break;
  }
  // Leaves before the copy is taken over, so a partly changed copy is dropped.
  if (refused) return refused;
  values = std::move(next);
  return std::nullopt;
}

}  // namespace ravureda
