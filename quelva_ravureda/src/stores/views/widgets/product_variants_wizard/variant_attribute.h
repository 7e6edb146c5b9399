#pragma once
// The rules of the variants wizard, apart from its views: how a colour
// written as text is read, how a flat list of attributes becomes the nested
// variant tree (and how a tree is read back into attributes), how the
// attribute panel writes its values, and how the option settings dialog turns
// what the merchant typed into a replacement option. Nothing here talks to
// the platform or shows anything.

#include "quelva/core/json.h"
#include "quelva/core/number.h"
#include "quelva/products/product.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>

class QRandomGenerator;

namespace ravureda {

// The colour text rule: blanks around are ignored; a whole number from 0 to
// 4294967295 (decimal digits with an optional "+", or hexadecimal digits after
// "0x") is the 32-bit ARGB value; otherwise, with every "#" removed, six
// hexadecimal digits are an opaque colour and eight are AARRGGBB. Anything
// else is no colour.
[[nodiscard]] std::optional<quint32> colorValueToInt(const QString& text);
// The same rule as a colour; an empty text is no colour.
[[nodiscard]] std::optional<QColor> parseColor(const QString& text);
// The standard material blue: where a colour picker starts when the colour
// in hand cannot be read.
[[nodiscard]] QColor variantsDefaultPickerColor();
// A colour as the wizard writes it back: the decimal digits of its ARGB value.
[[nodiscard]] QString colorValueText(const QColor& color);

// One dimension of the product (a colour, a size ...), known by its place in
// the wizard's list. Each value text is a bare name ("XL") or a name, "|" and
// a payload (a colour text for colour attributes, an image URL for images).
struct VariantAttribute {
  QString name;
  quelva::VariantOptionType type = quelva::VariantOptionType::text;
  QStringList values;
  bool required = false;

  friend bool operator==(const VariantAttribute&, const VariantAttribute&) = default;
};

// An option's name and value made from a value text of an attribute of `type`.
struct AttributeOptionValue {
  QString name;
  quelva::Json value;
};
[[nodiscard]] AttributeOptionValue parseAttributeValue(quelva::VariantOptionType type, const QString& text);

// A value in its usual text form: a text unchanged, a number in its digits,
// the empty text when there is none.
[[nodiscard]] QString optionValueText(const quelva::Json& value);

// The type of a level read back: that of the first option when all share it,
// else text (and text for no options).
[[nodiscard]] quelva::VariantOptionType detectAttributeType(const QList<quelva::ProductVariantOption>& options);
// The attributes a tree stands for: the root level, then the child of its
// first option that has one, and so on down. Branches that differ from that
// first one are not read.
[[nodiscard]] QList<VariantAttribute> loadAttributesRecursively(const quelva::ProductVariant& root);

// The tree the attributes multiply out to (none for no attributes): every
// option of a level gets its own copy of the next level. Each option whose
// path of names from the root is also a path of `previous` keeps what the
// merchant set there (SKU, price, discount, stock, sold count, hidden and
// must-select-child flags, and the view of its level); options new to the
// tree get a new SKU from `random`.
[[nodiscard]] std::optional<quelva::ProductVariant> buildVariantFromAttributes(
    const QList<VariantAttribute>& attributes, const std::optional<quelva::ProductVariant>& previous,
    QRandomGenerator& random);
[[nodiscard]] std::optional<quelva::ProductVariant> buildVariantFromAttributes(
    const QList<VariantAttribute>& attributes, const std::optional<quelva::ProductVariant>& previous);

// Moves the entry at `from` to where a drag list dropped it: `to` counts
// places in the list as it was before the move, so a drop below the entry at
// k reports k + 1.
template <typename T>
void moveReorderedEntry(QList<T>& list, qsizetype from, qsizetype to) {
  if (from < 0 || from >= list.size()) return;
  if (to > from) --to;
  to = std::clamp<qsizetype>(to, 0, list.size() - 1);
  T entry = list.takeAt(from);
  list.insert(to, std::move(entry));
}

// One value as the attribute panel edits it: the name typed, and the colour
// text or image URL picked for it.
struct VariantValue {
  QString text;
  std::optional<QString> color;
  std::optional<QString> image;

  // A field given as none keeps its content: nothing can be cleared this way.
  [[nodiscard]] VariantValue copyWith(std::optional<QString> newText, std::optional<QString> newColor = std::nullopt,
                                      std::optional<QString> newImage = std::nullopt) const;

  friend bool operator==(const VariantValue&, const VariantValue&) = default;
};
// A value text as the panel opens it, for an attribute of `type`.
[[nodiscard]] VariantValue variantValueFromText(quelva::VariantOptionType type, const QString& text);
// A value as the panel saves it: the image, else the colour, after a "|"
// (whatever the type now is, so nothing picked under another type is lost).
[[nodiscard]] QString valueTextOf(const VariantValue& value);
// Where the colour picker of a value starts: its colour, else the standard blue.
[[nodiscard]] QColor valuePickerStartColor(const VariantValue& value);
// The attribute the panel saves; none for a blank name or no values.
[[nodiscard]] std::optional<VariantAttribute> attributeFromPanel(const QString& name, quelva::VariantOptionType type,
                                                                 const QList<VariantValue>& values, bool required);

// The value an option settings dialog stores for `type`, from the trimmed
// value text, the colour value and the image URL it holds.
[[nodiscard]] quelva::Json resolveOptionValue(quelva::VariantOptionType type, const QString& trimmedValueText,
                                              const QString& colorValue, const QString& imageUrl);
[[nodiscard]] bool looksLikeUrl(const QString& text);

// What the option settings dialog holds while it is open.
struct OptionSettingsDraft {
  QString name;
  QString valueText;
  QString sku;
  QString price;
  QString discount;
  QString quantity;
  quelva::VariantOptionType type = quelva::VariantOptionType::text;
  QString colorValue;
  QString imageUrl;
  bool hidden = false;
  bool mustSelectChild = false;
};
[[nodiscard]] OptionSettingsDraft optionSettingsDraftFrom(const quelva::ProductVariantOption& option);
// A segment chosen: the value text moves into the colour value or the image
// URL when it reads as one.
void switchOptionType(OptionSettingsDraft& draft, quelva::VariantOptionType type);
// Typing in the colour field sets the colour value as well, so what was
// typed is what Save stores.
void typeColorValue(OptionSettingsDraft& draft, const QString& text);
// Typing in the image URL field sets the image URL, blanks included.
void typeImageUrl(OptionSettingsDraft& draft, const QString& text);
// A colour from the picker: its decimal ARGB digits become the value text and
// the colour value.
void pickOptionColor(OptionSettingsDraft& draft, const QColor& color);
// An image from the product's images becomes the value text and the image URL.
void pickOptionImage(OptionSettingsDraft& draft, const QString& url);
// The replacement option Save gives: the child and sold count are the shown
// option's, an SKU cannot be removed, unreadable numbers remove their field.
[[nodiscard]] quelva::ProductVariantOption saveOptionSettings(const quelva::ProductVariantOption& shown,
                                                              const OptionSettingsDraft& draft);

// The option a row's price field gives: the price read from `text`, none
// when it is empty or no number.
[[nodiscard]] quelva::ProductVariantOption optionWithPriceText(const quelva::ProductVariantOption& option,
                                                               const QString& text);
// A price as the row's field shows it; empty when none.
[[nodiscard]] QString optionPriceText(const std::optional<quelva::Number>& price);

// The level of the tree with its options replaced.
[[nodiscard]] quelva::ProductVariant variantWithOptions(const quelva::ProductVariant& variant,
                                                        QList<quelva::ProductVariantOption> options);
// A new option named `name`: text, with the empty text as value.
[[nodiscard]] quelva::ProductVariantOption newVariantOption(const QString& name);
// What the variant settings dialog saves: the trimmed name (the old one when
// blank), the view and the flag; the options are the level's own.
[[nodiscard]] quelva::ProductVariant variantSettingsResult(const quelva::ProductVariant& variant,
                                                           const QString& nameText, quelva::ProductVariantView view,
                                                           bool required);

}  // namespace ravureda
