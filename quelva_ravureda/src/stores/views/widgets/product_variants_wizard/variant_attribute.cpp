/*
 * Converts between the forms an attribute value takes: the stored text "name|payload", the panel's
 * value with separate colour and image, and the JSON value of a variant option. Attributes are
 * multiplied out level by level into a variant tree, and a tree is read back into attributes by
 * walking down it. Rebuilding goes over the previous tree, so options matched by name keep their
 * settings. The rest prepares the option settings draft, applies typed and picked values to it and
 * turns it back into an option. All functions return new values or change only the draft passed
 * in.
 */
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variant_attribute.h"

#include "quelva_ravureda/src/core/helpers/sku.h"
#include "quelva_ravureda/src/core/helpers/validators.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace ravureda {

using quelva::Json;
using quelva::ProductVariant;
using quelva::ProductVariantOption;
using quelva::VariantOptionType;

namespace {

// The largest value that fits 32 bits of alpha, red, green and blue: 4294967295 passes and
// 4294967296 is refused.
constexpr quint64 kVariantsMaxArgb = 0xFFFFFFFFull;

// Step two of the colour text rule: a whole number in range, decimal with an
// optional "+" or hexadecimal after "0x". `text` is already trimmed.
std::optional<quint32> variantsWholeColorNumber(const QString& text) {
  // The patterns cover the whole text, so "12px" is not read as 12.
  static const QRegularExpression decimal(QRegularExpression::anchoredPattern(QStringLiteral(R"(\+?[0-9]+)")));
  static const QRegularExpression hexadecimal(
      QRegularExpression::anchoredPattern(QStringLiteral(R"(0[xX][0-9a-fA-F]+)")));
  bool ok = false;
  quint64 number = 0;
  if (decimal.match(text).hasMatch()) {
    number = text.mid(text.startsWith(u'+') ? 1 : 0).toULongLong(&ok, 10);
  } else if (hexadecimal.match(text).hasMatch()) {
    number = text.mid(2).toULongLong(&ok, 16);
  }
  // `ok` is still false when neither pattern matched, and toULongLong clears it when the digits
  // overflow 64 bits.
  if (!ok || number > kVariantsMaxArgb) return std::nullopt;
  return static_cast<quint32>(number);
}

// The first option of the previous `level` named `name` that has not
// carried over yet; none when there is no such option.
const ProductVariantOption* variantsPreviousOption(const ProductVariant* level, const QString& name,
                                                   QList<bool>& used) {
  // A level that did not exist before has nothing to carry over. Otherwise `used` must have one
  // entry for each option of `level`.
  if (level == nullptr) return nullptr;
  for (qsizetype i = 0; i < level->options.size(); ++i) {
    if (!used[i] && level->options[i].name == name) {
      used[i] = true;
      return &level->options[i];
    }
  }
  return nullptr;
}

// Builds the level at `depth` and, through recursion, the ones below, repeating the lower
// attributes under every value. Two colours and three sizes give two options with three children
// each, six combinations in all. `depth` must be a valid index, which the caller and the check
// before the recursion ensure.
ProductVariant variantsBuildLevel(const QList<VariantAttribute>& attributes, qsizetype depth,
                                  const ProductVariant* previous, QRandomGenerator& random) {
  const VariantAttribute& attribute = attributes[depth];
  // The previous level and options are written over, so that what they hold
  // beyond the attributes (another client's members) stays.
  ProductVariant level = previous ? *previous : ProductVariant{};
  level.name = attribute.name;
  level.view = previous ? previous->view : quelva::ProductVariantView::chips;
  level.required = attribute.required;
  // The copy brought the old options along. They are dropped here and looked up in `previous`
  // instead, so an option whose value is gone disappears.
  level.options.clear();
  level.options.reserve(attribute.values.size());
  // Each previous option carries over once, so two values of the same name
  // do not both take the first one's SKU.
  QList<bool> used(previous ? previous->options.size() : 0, false);
  for (const QString& text : attribute.values) {
    AttributeOptionValue parsed = parseAttributeValue(attribute.type, text);
    const ProductVariantOption* kept = variantsPreviousOption(previous, parsed.name, used);
    // A matched option starts as a full copy, keeping price, stock and the like. Name, value and
    // type are then taken from the attribute again.
    ProductVariantOption option = kept != nullptr ? *kept : ProductVariantOption{};
    option.name = parsed.name;
    option.value = std::move(parsed.value);
    option.type = attribute.type;
    // Only an option without a SKU gets a new one, so regenerating does not change existing SKUs.
    if (!option.sku) option.sku = skug(random);
    if (depth + 1 < attributes.size()) {
      // The old child is taken from the matched option itself, so the settings of Red/M return to
      // Red/M and not to Blue/M. When attributes swap levels the names no longer match, and the
      // options start anew.
      const ProductVariant* below = kept != nullptr && kept->child ? &*kept->child : nullptr;
      option.child = variantsBuildLevel(attributes, depth + 1, below, random);
    } else {
      // A carried-over option may still have children from an attribute that has since been
      // removed.
      option.child = std::nullopt;
    }
    level.options.append(std::move(option));
  }
  return level;
}

}  // namespace

// Whole numbers are tried first because colorValueText() writes decimals; "10000000" would
// otherwise pass as eight hex digits. Digits meant as hex therefore need the "#": "#112233"
// becomes 0xFF112233, while "112233" is the decimal number.
std::optional<quint32> colorValueToInt(const QString& text) {
  const QString trimmed = text.trimmed();
  if (std::optional<quint32> number = variantsWholeColorNumber(trimmed)) return number;
  QString digits = trimmed;
  digits.remove(u'#');
  // Six digits carry no alpha, so the colour is made opaque: "#2196F3" becomes "ff2196F3".
  if (digits.size() == 6) digits.prepend(QStringLiteral("ff"));
  static const QRegularExpression argb(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-fA-F]{8}")));
  if (!argb.match(digits).hasMatch()) return std::nullopt;
  return static_cast<quint32>(digits.toUInt(nullptr, 16));
}

std::optional<QColor> parseColor(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  const std::optional<quint32> argb = colorValueToInt(text);
  if (!argb) return std::nullopt;
  // fromRgba() keeps the alpha of the number, so 255, which is 0x000000FF, is a fully transparent
  // blue.
  return QColor::fromRgba(*argb);
}

QColor variantsDefaultPickerColor() { return QColor::fromRgba(0xFF2196F3); }

// Writes alpha too, as a decimal number: opaque 0xFF2196F3 becomes "4280391411", which
// colorValueToInt() reads back unchanged.
QString colorValueText(const QColor& color) { return QString::number(color.rgba()); }

AttributeOptionValue parseAttributeValue(VariantOptionType type, const QString& text) {
  const QStringList parts = text.split(u'|');
  // Without a bar the whole text serves as both name and value.
  if (parts.size() < 2) return {text, Json(text)};
  const QString payload = parts[1].trimmed();
  if (type == VariantOptionType::color && !payload.isEmpty()) {
    // "Red|#ff0000" gives the name "Red" and the number 4294901760. That is beyond a signed 32-bit
    // integer, hence qint64.
    if (std::optional<quint32> argb = colorValueToInt(payload)) return {parts[0], Json(static_cast<qint64>(*argb))};
    // A payload that is no readable colour is kept as text rather than lost.
    return {parts[0], Json(payload)};
  }
  return {parts[0], Json(parts[1])};
}

QString optionValueText(const Json& value) {
  if (value.isNull()) return {};
  // Strings are returned directly, since dumping them would add JSON quotes. Numbers are dumped as
  // digits, which the colour functions can read again.
  if (value.isString()) return value.toString();
  return value.dumpString();
}

// Options of mixed types count as text, and so does an empty list.
VariantOptionType detectAttributeType(const QList<ProductVariantOption>& options) {
  if (options.isEmpty()) return VariantOptionType::text;
  const VariantOptionType first = options.first().type;
  for (const ProductVariantOption& option : options)
    if (option.type != first) return VariantOptionType::text;
  return first;
}

// Each pass reads one level into one attribute and then goes a level down, until a level is absent
// or has no options.
QList<VariantAttribute> loadAttributesRecursively(const ProductVariant& root) {
  QList<VariantAttribute> attributes;
  const ProductVariant* level = &root;
  while (level != nullptr && !level->options.isEmpty()) {
    VariantAttribute attribute;
    attribute.name = level->name;
    attribute.type = detectAttributeType(level->options);
    attribute.required = level->required;
    const ProductVariant* next = nullptr;
    for (const ProductVariantOption& option : level->options) {
      const QString payload = optionValueText(option.value);
      // Goes by the type of the single option, not the detected one, so an image in a mixed level
      // keeps its URL. A red stored as a number becomes "Red|4294901760"; a text option gives just
      // its name.
      const bool keepsPayload = (option.type == VariantOptionType::image || option.type == VariantOptionType::color) &&
                                !option.value.isNull() && !payload.isEmpty();
      attribute.values.append(keepsPayload ? option.name + u'|' + payload : option.name);
      // The first option with a child supplies the next level. In a tree built by
      // variantsBuildLevel() all children of a level come from the same attributes, so one branch
      // is enough.
      if (next == nullptr && option.child) next = &*option.child;
    }
    attributes.append(std::move(attribute));
    level = next;
  }
  return attributes;
}

std::optional<ProductVariant> buildVariantFromAttributes(const QList<VariantAttribute>& attributes,
                                                         const std::optional<ProductVariant>& previous,
                                                         QRandomGenerator& random) {
  // Also guards variantsBuildLevel(), which reads the first attribute without checking.
  if (attributes.isEmpty()) return std::nullopt;
  return variantsBuildLevel(attributes, 0, previous ? &*previous : nullptr, random);
}

std::optional<ProductVariant> buildVariantFromAttributes(const QList<VariantAttribute>& attributes,
                                                         const std::optional<ProductVariant>& previous) {
  return buildVariantFromAttributes(attributes, previous, *QRandomGenerator::global());
}

// An argument left out keeps the old value, so none cannot clear a colour or image. An empty
// string can, because valueTextOf() treats it as absent.
VariantValue VariantValue::copyWith(std::optional<QString> newText, std::optional<QString> newColor,
                                    std::optional<QString> newImage) const {
  VariantValue copy = *this;
  if (newText) copy.text = std::move(*newText);
  if (newColor) copy.color = std::move(newColor);
  if (newImage) copy.image = std::move(newImage);
  return copy;
}

VariantValue variantValueFromText(VariantOptionType type, const QString& text) {
  const QStringList parts = text.split(u'|');
  if (parts.size() >= 2 && type == VariantOptionType::image) return {parts[0], std::nullopt, parts[1]};
  if (parts.size() >= 2 && type == VariantOptionType::color) return {parts[0], parts[1], std::nullopt};
  // A colour without a bar is its own name: "#2196F3" fills both text and colour.
  if (type == VariantOptionType::color && !text.isEmpty()) return {text, text, std::nullopt};
  // For a text attribute a bar is ordinary content here, so "S|M" stays whole in the input.
  return {text, std::nullopt, std::nullopt};
}

// Only one payload fits in the text, and an image goes before a colour. The attribute type plays
// no part.
QString valueTextOf(const VariantValue& value) {
  if (value.image && !value.image->isEmpty()) return value.text + u'|' + *value.image;
  if (value.color && !value.color->isEmpty()) return value.text + u'|' + *value.color;
  return value.text;
}

QColor valuePickerStartColor(const VariantValue& value) {
  if (value.color)
    if (std::optional<quint32> argb = colorValueToInt(*value.color)) return QColor::fromRgba(*argb);
  return variantsDefaultPickerColor();
}

// None means there is nothing to save: no values, or a name of blanks only. The value texts
// themselves are not checked.
std::optional<VariantAttribute> attributeFromPanel(const QString& name, VariantOptionType type,
                                                   const QList<VariantValue>& values, bool required) {
  if (values.isEmpty()) return std::nullopt;
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  VariantAttribute attribute{trimmed, type, {}, required};
  for (const VariantValue& value : values) attribute.values.append(valueTextOf(value));
  return attribute;
}

// Only whole numbers become JSON numbers here; "#2196F3" stays text, unlike in
// parseAttributeValue(). Image and colour fall back on the value text when their own field is
// empty.
Json resolveOptionValue(VariantOptionType type, const QString& trimmedValueText, const QString& colorValue,
                        const QString& imageUrl) {
  switch (type) {
    case VariantOptionType::text:
      return Json(trimmedValueText);
    case VariantOptionType::image:
      return Json(imageUrl.isEmpty() ? trimmedValueText : imageUrl);
    case VariantOptionType::color:
      break;
  }
  if (colorValue.isEmpty()) return Json(trimmedValueText);
  if (std::optional<quint32> number = variantsWholeColorNumber(colorValue.trimmed()))
    return Json(static_cast<qint64>(*number));
  return Json(colorValue);
}

bool looksLikeUrl(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.startsWith(QStringLiteral("http://")) || trimmed.startsWith(QStringLiteral("https://")) ||
      trimmed.startsWith(u'/'))
    return true;
  // A loose test for addresses without a scheme: "a.com" has five characters and passes, "a.co"
  // does not.
  return trimmed.contains(u'.') && trimmed.size() >= 5;
}

OptionSettingsDraft optionSettingsDraftFrom(const ProductVariantOption& option) {
  OptionSettingsDraft draft;
  draft.name = option.name;
  draft.valueText = optionValueText(option.value);
  draft.sku = option.sku.value_or(QString());
  draft.price = optionPriceText(option.price);
  draft.discount = optionPriceText(option.discount);
  draft.quantity = optionPriceText(option.stock);
  draft.type = option.type;
  // Colour and image both start from the one stored value; the type decides which of them is used
  // on saving.
  draft.colorValue = draft.valueText;
  draft.imageUrl = draft.valueText;
  draft.hidden = option.hidden;
  draft.mustSelectChild = option.mustSelectChild;
  return draft;
}

// The typed text moves into the new type's field only if it fits there. Otherwise that field keeps
// what it held, and valueText stays the same in either case.
void switchOptionType(OptionSettingsDraft& draft, VariantOptionType type) {
  draft.type = type;
  const QString text = draft.valueText.trimmed();
  if (text.isEmpty()) return;
  if (type == VariantOptionType::color && parseColor(text)) {
    draft.colorValue = text;
  } else if (type == VariantOptionType::image && looksLikeUrl(text)) {
    draft.imageUrl = text;
  }
}

// Both fields must change together: saving reads colorValue first and valueText when that is
// empty. imageUrl is left for a switch back to image.
void typeColorValue(OptionSettingsDraft& draft, const QString& text) {
  draft.valueText = text;
  draft.colorValue = text;
}

void typeImageUrl(OptionSettingsDraft& draft, const QString& text) {
  draft.valueText = text;
  draft.imageUrl = text;
}

// A picked colour takes the same path as a typed one, in decimal form, so it is saved as a number.
void pickOptionColor(OptionSettingsDraft& draft, const QColor& color) { typeColorValue(draft, colorValueText(color)); }

void pickOptionImage(OptionSettingsDraft& draft, const QString& url) { typeImageUrl(draft, url); }

// Starts from the shown option, so its children stay. A blank name or SKU keeps the old one, while
// price, discount and stock are replaced by whatever their fields read as.
ProductVariantOption saveOptionSettings(const ProductVariantOption& shown, const OptionSettingsDraft& draft) {
  ProductVariantOption saved = shown;
  const QString name = draft.name.trimmed();
  if (!name.isEmpty()) saved.name = name;
  saved.type = draft.type;
  saved.value = resolveOptionValue(draft.type, draft.valueText.trimmed(), draft.colorValue, draft.imageUrl);
  const QString sku = draft.sku.trimmed();
  if (!sku.isEmpty()) saved.sku = sku;
  saved.price = readFieldNumber(draft.price);
  saved.discount = readFieldNumber(draft.discount);
  saved.stock = readFieldNumber(draft.quantity);
  saved.hidden = draft.hidden;
  saved.mustSelectChild = draft.mustSelectChild;
  return saved;
}

ProductVariantOption optionWithPriceText(const ProductVariantOption& option, const QString& text) {
  ProductVariantOption changed = option;
  changed.price = readFieldNumber(text);
  return changed;
}

// A missing number becomes an empty field. Discount and stock use this too.
QString optionPriceText(const std::optional<quelva::Number>& price) { return price ? price->toText() : QString(); }

ProductVariant variantWithOptions(const ProductVariant& variant, QList<ProductVariantOption> options) {
  ProductVariant changed;
  changed.name = variant.name;
  changed.view = variant.view;
  changed.required = variant.required;
  changed.options = std::move(options);
  return changed;
}

// No SKU is set here; variantsBuildLevel() gives one to an option it carries over without one.
ProductVariantOption newVariantOption(const QString& name) {
  ProductVariantOption option;
  option.name = name;
  option.value = Json(QString());
  return option;
}

// Works on a copy, so the options stay, and a blank name leaves the old one in place.
ProductVariant variantSettingsResult(const ProductVariant& variant, const QString& nameText,
                                     quelva::ProductVariantView view, bool required) {
  ProductVariant saved = variant;
  const QString name = nameText.trimmed();
  if (!name.isEmpty()) saved.name = name;
  saved.view = view;
  saved.required = required;
  return saved;
}

}  // namespace ravureda
