#pragma once
// The product's optional lists of quantity offers and add-ons as the editor
// changes them, and the two forms that make one item. Null means the list is
// switched off, an empty list switched on without items.
//
// The operations take the position of the card the merchant acted on, not
// the item: two equal items are two cards, and removing or editing one must
// leave the other. Each returns a new list; none changes the list it reads.

#include "quelva/core/json.h"
#include "quelva/core/number.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/src/core/helpers/validators.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace ravureda {

class Translations;

template <typename Item>
using ModifierList = std::optional<QList<Item>>;

// The list with `item` after the current items (an off list is switched on).
template <typename Item>
[[nodiscard]] ModifierList<Item> withModifierAdded(const ModifierList<Item>& list, Item item) {
  QList<Item> items = list.value_or(QList<Item>{});
  items.append(std::move(item));
  return items;
}

// `record` in place of the card at `position`, when that card still holds
// `edited`; otherwise the list as it is.
template <typename Item>
[[nodiscard]] ModifierList<Item> withModifierReplaced(const ModifierList<Item>& list, qsizetype position,
                                                      const Item& edited, Item record) {
  if (!list || position < 0 || position >= list->size() || list->at(position) != edited) return list;
  QList<Item> items = *list;
  items[position] = std::move(record);
  return items;
}

// The list without the card at `position`, when that card still holds `removed`.
template <typename Item>
[[nodiscard]] ModifierList<Item> withModifierRemoved(const ModifierList<Item>& list, qsizetype position,
                                                     const Item& removed) {
  if (!list || position < 0 || position >= list->size() || list->at(position) != removed) return list;
  QList<Item> items = *list;
  items.removeAt(position);
  return items;
}

// A drop as the card list reports it: `to` counts the dragged card, so the
// item is taken out first and goes in one place earlier when it moved down.
template <typename Item>
[[nodiscard]] ModifierList<Item> withModifierMoved(const ModifierList<Item>& list, qsizetype from, qsizetype to) {
  if (!list || from < 0 || from >= list->size() || to < 0 || to > list->size()) return list;
  QList<Item> items = *list;
  Item item = items.takeAt(from);
  items.insert(from < to ? to - 1 : to, std::move(item));
  return items;
}

// On keeps a list that is on and turns an off one into an empty list; off is null.
template <typename Item>
[[nodiscard]] ModifierList<Item> withModifiersSwitched(const ModifierList<Item>& list, bool on) {
  if (!on) return std::nullopt;
  return list.value_or(QList<Item>{});
}

// The leading part of `text` of the form digits, at most one point, digits:
// what the price fields keep of what is typed or pasted.
[[nodiscard]] QString filterModifierPrice(const QString& text);
// A field's text as a record number: none when empty, an integer without a
// point, a decimal with one ("5." is 5.0).
[[nodiscard]] std::optional<quelva::Number> modifierNumberFrom(const QString& text);
// A record number as its field shows it ("3", "1500.5", "1500.0"); empty for none.
[[nodiscard]] QString modifierNumberText(const std::optional<quelva::Number>& number);
// A fresh offer code: six collision-resistant characters in upper case.
[[nodiscard]] QString newOfferCode();
// The storage folder of a product's add-on photos; "draft" before the product exists.
[[nodiscard]] QString addonImageFolder(const std::optional<QString>& productId);
// The removal question: "Delete" of `texts`, a blank, the title between
// straight quotation marks, the Arabic question mark in every language.
[[nodiscard]] QString modifierRemovalText(const QString& title, const Translations& texts);

// The texts of the offer form's fields.
struct OfferFormFields {
  QString code;
  QString title;
  QString subtitle;
  QString price;
  QString minQuantity = QStringLiteral("1");
  QString maxQuantity;
  bool freeShipping = false;

  friend bool operator==(const OfferFormFields&, const OfferFormFields&) = default;
};

struct OfferFormErrors {
  std::optional<QString> code;
  std::optional<QString> title;
  std::optional<QString> subtitle;
  std::optional<QString> price;
  std::optional<QString> minQuantity;
  std::optional<QString> maxQuantity;

  [[nodiscard]] bool any() const { return code || title || subtitle || price || minQuantity || maxQuantity; }
  friend bool operator==(const OfferFormErrors&, const OfferFormErrors&) = default;
};

// The fields a form opens with: the offer's, or for a new one `freshCode`,
// the minimum 1 and nothing else.
[[nodiscard]] OfferFormFields offerFormFields(const std::optional<quelva::ProductOffer>& offer, QString freshCode);
// Each field's first failing check, in the language of `texts`.
[[nodiscard]] OfferFormErrors checkOfferForm(const OfferFormFields& fields, const Translations& texts);
// The offer the form hands back: `read` (the offer as it was read, a new one
// when adding) with the fields written over it, so that what another client
// stored in it stays.
[[nodiscard]] quelva::ProductOffer offerFromForm(quelva::ProductOffer read, const OfferFormFields& fields);

// The checks of each offer field; the maximum reads the minimum's text when it runs.
[[nodiscard]] QList<FieldCheck> offerCodeChecks();
[[nodiscard]] QList<FieldCheck> offerTitleChecks();
[[nodiscard]] QList<FieldCheck> modifierSubtitleChecks();
[[nodiscard]] QList<FieldCheck> offerPriceChecks();
[[nodiscard]] QList<FieldCheck> offerMinQuantityChecks();
[[nodiscard]] QList<FieldCheck> modifierMaximumChecks(std::function<QString()> minimumText);

struct AddonFormFields {
  std::optional<QString> photoUrl;
  QString title;
  QString subtitle;
  QString price;
  QString stock;
  QString min;
  QString max;

  friend bool operator==(const AddonFormFields&, const AddonFormFields&) = default;
};

struct AddonFormErrors {
  std::optional<QString> title;
  std::optional<QString> subtitle;
  std::optional<QString> price;
  std::optional<QString> max;

  [[nodiscard]] bool any() const { return title || subtitle || price || max; }
  friend bool operator==(const AddonFormErrors&, const AddonFormErrors&) = default;
};

[[nodiscard]] AddonFormFields addonFormFields(const std::optional<quelva::ProductAddon>& addon);
[[nodiscard]] AddonFormErrors checkAddonForm(const AddonFormFields& fields, const Translations& texts);
// The add-on the form hands back, written over `read` as offers are.
[[nodiscard]] quelva::ProductAddon addonFromForm(quelva::ProductAddon read, const AddonFormFields& fields);

[[nodiscard]] QList<FieldCheck> addonTitleChecks();
[[nodiscard]] QList<FieldCheck> addonPriceChecks();

// What an AI reply holds for one section. None when the reply lacks the
// section's key or the record reader rejects it: then nothing is applied.
[[nodiscard]] std::optional<quelva::ProductVariant> variantFromAiReply(const quelva::Json& reply);
// The object items of the reply's list, in order (other items dropped).
[[nodiscard]] std::optional<QList<quelva::ProductOffer>> offersFromAiReply(const quelva::Json& reply);
[[nodiscard]] std::optional<QList<quelva::ProductAddon>> addonsFromAiReply(const quelva::Json& reply);

// The instruction each section's enhance button sends: to improve what is
// there when `hasValue`, else to generate it.
enum class ModifierSection { variants, offers, addons };
[[nodiscard]] QString modifierAiInstruction(ModifierSection section, bool hasValue);

}  // namespace ravureda
