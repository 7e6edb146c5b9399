// The offers and add-ons of the product editor without a screen: the list
// operations (by card position, so equal items stay apart), the two forms'
// checks and records, and what an AI reply may replace.

#include "quelva_ravureda/src/stores/views/product/product_modifiers.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "tests/support/async_helpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ravureda {
namespace {

using quelva::Number;
using quelva::ProductAddon;
using quelva::ProductOffer;

// Runs the translation-building task to its end, so a plain test body gets finished texts. The
// caller owns the result and must keep it in a local for as long as it uses the texts by
// reference.
std::unique_ptr<Translations> modifiersTestTexts(AppLocale locale) {
  return test_support::runTask(buildTranslations(locale));
}

// The code is the same for each offer built here and the price has a default, so two calls with
// the same title give equal offers. The list tests depend on that to tell position apart from
// equality.
ProductOffer modifiersTestOffer(const QString& title, std::optional<Number> price = Number(1500)) {
  ProductOffer offer;
  offer.code = QStringLiteral("PACK01");
  offer.title = title;
  offer.price = price;
  return offer;
}

// A list that is switched off and one that is on but empty both come out as no titles here. Tests
// that care about the difference check the optional itself.
QStringList modifiersTestTitles(const ModifierList<ProductOffer>& list) {
  QStringList titles;
  for (const ProductOffer& offer : list.value_or(QList<ProductOffer>{})) titles.append(offer.title);
  return titles;
}

// Remove and replace take both a card position and the item that card showed, and they act only
// when the two still match. With two equal packs in the list, the item alone could not say which
// card was meant.
TEST(ProductModifierLists, EqualItemsAreTwoCards) {
  const ProductOffer pack = modifiersTestOffer(QStringLiteral("Pack"));
  const ModifierList<ProductOffer> list = QList<ProductOffer>{pack, pack};

  // Removing the second card leaves the first.
  EXPECT_EQ(modifiersTestTitles(withModifierRemoved(list, 1, pack)), QStringList{QStringLiteral("Pack")});
  // Editing the second card changes that one, not the first.
  const ModifierList<ProductOffer> edited =
      withModifierReplaced(list, 1, pack, modifiersTestOffer(QStringLiteral("Pack of 3")));
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(modifiersTestTitles(edited), (QStringList{QStringLiteral("Pack"), QStringLiteral("Pack of 3")}));
  // A card whose item changed meanwhile is left alone.
  EXPECT_EQ(withModifierReplaced(edited, 1, pack, modifiersTestOffer(QStringLiteral("x"))), edited);
  // Position 5 is past the end of a two-card list, so the list comes back unchanged.
  EXPECT_EQ(withModifierRemoved(edited, 5, pack), edited);
  // Removing the last item keeps the list on.
  const ModifierList<ProductOffer> one = QList<ProductOffer>{pack};
  const ModifierList<ProductOffer> none = withModifierRemoved(one, 0, pack);
  // Stops the test here if the list was switched off, because the next line dereferences it.
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->isEmpty());
}

// No value means the section is off, while an empty list means it is on with no cards. Adding to a
// section that is off also turns it on.
TEST(ProductModifierLists, AddSwitchAndMove) {
  const ModifierList<ProductOffer> off;
  const ModifierList<ProductOffer> added = withModifierAdded(off, modifiersTestOffer(QStringLiteral("a")));
  EXPECT_EQ(modifiersTestTitles(added), QStringList{QStringLiteral("a")});

  const ModifierList<ProductOffer> on = withModifiersSwitched(off, true);
  ASSERT_TRUE(on);
  EXPECT_TRUE(on->isEmpty());
  // Switching on a section that is already on keeps its items. Switching it off drops them and
  // leaves no value, not an empty list.
  EXPECT_EQ(withModifiersSwitched(added, true), added);
  EXPECT_EQ(withModifiersSwitched(added, false), std::nullopt);

  ModifierList<ProductOffer> three;
  for (const char* title : {"first", "second", "third"})
    three = withModifierAdded(three, modifiersTestOffer(QString::fromLatin1(title)));
  // The first dropped below the third (the drop slot counts the dragged card).
  EXPECT_EQ(modifiersTestTitles(withModifierMoved(three, 0, 3)),
            (QStringList{QStringLiteral("second"), QStringLiteral("third"), QStringLiteral("first")}));
  // Moving up needs no correction for the dragged card. Moving down does: slot 3 in the case above
  // becomes index 2 once the first card is taken out.
  EXPECT_EQ(modifiersTestTitles(withModifierMoved(three, 2, 0)),
            (QStringList{QStringLiteral("third"), QStringLiteral("first"), QStringLiteral("second")}));
  // Slots 1 and 2 are the gaps on either side of card 1, so a drop on either one moves nothing.
  EXPECT_EQ(withModifierMoved(three, 1, 1), three);
  EXPECT_EQ(withModifierMoved(three, 1, 2), three);
  // Three cards have slots 0 to 3. Slot 9 is ignored rather than clamped, since clamping to 3
  // would have moved the first card to the end.
  EXPECT_EQ(withModifierMoved(three, 0, 9), three);
}

// One row of the form check: edit changes a form that starts out valid, field picks the error to
// look at, and message is the expected English text, or no value when the input must pass.
struct OfferFormCase {
  const char* name;
  std::function<void(OfferFormFields&)> edit;
  std::function<std::optional<QString>(const OfferFormErrors&)> field;
  std::optional<QString> message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OfferFormCase. It makes a failing row show its name, which the numbered test names do not
// contain.
void PrintTo(const OfferFormCase& c, std::ostream* os) { *os << c.name; }

class OfferFormCheckTest : public ::testing::TestWithParam<OfferFormCase> {};

// The baseline has to pass every check, otherwise rows that expect no message would fail because
// of a field they never touched.
OfferFormFields validOfferFields() {
  OfferFormFields fields = offerFormFields(std::nullopt, QStringLiteral("ABC123"));
  fields.title = QStringLiteral("Pack");
  fields.price = QStringLiteral("1500");
  return fields;
}

TEST_P(OfferFormCheckTest, FirstFailingMessage) {
  const OfferFormCase& c = GetParam();
  const auto en = modifiersTestTexts(AppLocale::en);
  OfferFormFields fields = validOfferFields();
  c.edit(fields);
  const OfferFormErrors errors = checkOfferForm(fields, *en);
  // Compares optionals, so this covers both the exact wording and the absence of a message.
  EXPECT_EQ(c.field(errors), c.message);
  // Only that field speaks.
  EXPECT_EQ(errors.any(), c.message.has_value());
}

// These selectors return copies of the message, so nothing refers back to the errors object after
// the call.
const auto offerPriceError = [](const OfferFormErrors& e) { return e.price; };
const auto offerMinError = [](const OfferFormErrors& e) { return e.minQuantity; };
const auto offerMaxError = [](const OfferFormErrors& e) { return e.maxQuantity; };
const auto offerTitleError = [](const OfferFormErrors& e) { return e.title; };

// The price rows separate three outcomes: "5." counts as a number although no digit follows the
// point, "." alone is invalid, and an empty field gets its own message asking for a price.
INSTANTIATE_TEST_SUITE_P(
    ProductModifiers, OfferFormCheckTest,
    ::testing::Values(
        OfferFormCase{"price_integer", [](OfferFormFields& f) { f.price = QStringLiteral("1500"); }, offerPriceError,
                      std::nullopt},
        OfferFormCase{"price_decimal", [](OfferFormFields& f) { f.price = QStringLiteral("1500.5"); },
                      offerPriceError, std::nullopt},
        OfferFormCase{"price_trailing_point", [](OfferFormFields& f) { f.price = QStringLiteral("5."); },
                      offerPriceError, std::nullopt},
        OfferFormCase{"price_point_only", [](OfferFormFields& f) { f.price = QStringLiteral("."); }, offerPriceError,
                      QStringLiteral("A valid number")},
        OfferFormCase{"price_empty", [](OfferFormFields& f) { f.price.clear(); }, offerPriceError,
                      QStringLiteral("Please enter the offer price")},
        OfferFormCase{"minimum_zero", [](OfferFormFields& f) { f.minQuantity = QStringLiteral("0"); }, offerMinError,
                      QStringLiteral("At least 1")},
        OfferFormCase{"minimum_empty", [](OfferFormFields& f) { f.minQuantity.clear(); }, offerMinError,
                      std::nullopt},
        OfferFormCase{"max_below_min",
                      [](OfferFormFields& f) {
                        // A maximum of 2 under a minimum of 3 is reported on the maximum field,
                        // not on the minimum.
                        f.minQuantity = QStringLiteral("3");
                        f.maxQuantity = QStringLiteral("2");
                      },
                      offerMaxError, QStringLiteral("Must be greater than the minimum")},
        OfferFormCase{"max_equal_min",
                      [](OfferFormFields& f) {
                        // Equal bounds pass, so an offer may be fixed at exactly 3 pieces.
                        f.minQuantity = QStringLiteral("3");
                        f.maxQuantity = QStringLiteral("3");
                      },
                      offerMaxError, std::nullopt},
        OfferFormCase{"max_without_min",
                      [](OfferFormFields& f) {
                        // With no minimum there is nothing to compare against, so a maximum of 1
                        // stands.
                        f.minQuantity.clear();
                        f.maxQuantity = QStringLiteral("1");
                      },
                      offerMaxError, std::nullopt},
        OfferFormCase{"title_blank", [](OfferFormFields& f) { f.title = QStringLiteral("   "); }, offerTitleError,
                      QStringLiteral("Please enter offer title")},
        OfferFormCase{"title_101_from_elsewhere",
                      [](OfferFormFields& f) {
                        // The long title arrives through a stored record instead of typing.
                        // Opening the record keeps all 101 characters, and the check then refuses
                        // the one above the limit of 100.
                        ProductOffer offer = offerFromForm({}, f);
                        offer.title = QString(101, QLatin1Char('t'));
                        f = offerFormFields(offer, QString());
                      },
                      offerTitleError, QStringLiteral("Must not exceed 100 characters")},
        OfferFormCase{"code_blank", [](OfferFormFields& f) { f.code = QStringLiteral(" "); },
                      [](const OfferFormErrors& e) { return e.code; }, QStringLiteral("Please enter offer code")}));

// Code and title are trimmed but the code keeps its letter case, and a subtitle of spaces alone
// becomes null instead of an empty text.
TEST(ProductModifierForms, OfferRecordFromTheFields) {
  OfferFormFields fields = validOfferFields();
  fields.code = QStringLiteral(" abc123 ");
  fields.title = QStringLiteral("  Pack  ");
  fields.subtitle = QStringLiteral("   ");
  fields.price = QStringLiteral("5.");
  fields.minQuantity.clear();
  fields.freeShipping = true;
  const ProductOffer offer = offerFromForm({}, fields);
  EXPECT_EQ(offer.code, QStringLiteral("abc123"));
  EXPECT_EQ(offer.title, QStringLiteral("Pack"));
  EXPECT_EQ(offer.subtitle, std::nullopt);
  ASSERT_TRUE(offer.price);
  // The typed point decides the kind of number: "5." becomes a decimal that reads back as "5.0",
  // while "1500" below stays an integer.
  EXPECT_FALSE(offer.price->isInteger());
  EXPECT_EQ(offer.price->toText(), QStringLiteral("5.0"));
  EXPECT_EQ(offer.minQuantity, std::nullopt);
  EXPECT_EQ(offer.maxQuantity, std::nullopt);
  EXPECT_TRUE(offer.freeShipping);

  fields.price = QStringLiteral("1500");
  EXPECT_TRUE(offerFromForm({}, fields).price->isInteger());
  fields.price = QStringLiteral("1500.5");
  EXPECT_EQ(offerFromForm({}, fields).price->toText(), QStringLiteral("1500.5"));

  // An opened offer shows its numbers as it holds them.
  const OfferFormFields opened = offerFormFields(offerFromForm({}, fields), QStringLiteral("UNUSED"));
  // The offer's own code wins over the one passed for new offers, and it is the trimmed form
  // because it comes from the record.
  EXPECT_EQ(opened.code, QStringLiteral("abc123"));
  EXPECT_EQ(opened.price, QStringLiteral("1500.5"));
  // The minimum was cleared above and is null in the record, yet the opened form shows 1.
  EXPECT_EQ(opened.minQuantity, QStringLiteral("1"));
  EXPECT_TRUE(opened.freeShipping);
}

// Uses the Arabic texts, so the messages must come from the translations passed in.
TEST(ProductModifierForms, AddonChecksAndRecord) {
  const auto ar = modifiersTestTexts(AppLocale::ar);
  AddonFormFields fields = addonFormFields(std::nullopt);
  EXPECT_EQ(fields, AddonFormFields{});
  const AddonFormErrors empty = checkAddonForm(fields, *ar);
  // One check reports the empty title and the empty price together instead of stopping at the
  // first.
  EXPECT_EQ(empty.title, QStringLiteral("الرجاء إدخال عنوان الإضافة"));
  EXPECT_EQ(empty.price, QStringLiteral("الرجاء إدخال السعر"));

  fields.title = QStringLiteral("Gift wrap");
  // A price of zero is valid for an add-on, and the record below keeps it as the number 0 rather
  // than null.
  fields.price = QStringLiteral("0");
  fields.min = QStringLiteral("5");
  fields.max = QStringLiteral("4");
  EXPECT_EQ(checkAddonForm(fields, *ar).max, QStringLiteral("يجب أن يكون أكبر من الحد الأدنى"));
  // Both limits are optional, so clearing them leaves a form with no errors.
  fields.min.clear();
  fields.max.clear();
  EXPECT_FALSE(checkAddonForm(fields, *ar).any());
  fields.title = QString(101, QLatin1Char('t'));
  EXPECT_EQ(checkAddonForm(fields, *ar).title, QStringLiteral("لا يتجاوز 100 حرف"));
  fields.title = QStringLiteral("Gift wrap");
  fields.subtitle = QString(201, QLatin1Char('s'));
  EXPECT_EQ(checkAddonForm(fields, *ar).subtitle, QStringLiteral("لا يتجاوز 200 حرف"));
  // Must be emptied before the record is built, or the subtitle expected to be null would hold the
  // 201 characters.
  fields.subtitle.clear();

  // Only a title and a price: everything else is null.
  const ProductAddon addon = addonFromForm({}, fields);
  EXPECT_EQ(addon.title, QStringLiteral("Gift wrap"));
  EXPECT_EQ(addon.price, std::optional<Number>(Number(0)));
  EXPECT_EQ(addon.photoUrl, std::nullopt);
  EXPECT_EQ(addon.subtitle, std::nullopt);
  EXPECT_EQ(addon.stock, std::nullopt);
  EXPECT_EQ(addon.min, std::nullopt);
  EXPECT_EQ(addon.max, std::nullopt);
}

TEST(ProductModifierForms, CodesFoldersPricesAndTheRemovalQuestion) {
  const QString first = newOfferCode();
  const QString second = newOfferCode();
  EXPECT_NE(first, second);
  for (const QString& code : {first, second}) {
    EXPECT_EQ(code.size(), 6);
    // A code equals its own upper-case form, which rules out lower-case letters but allows digits.
    EXPECT_EQ(code, code.toUpper());
  }
  // A product without an id yet uses the draft folder; otherwise the id takes that place in the
  // path.
  EXPECT_EQ(addonImageFolder(std::nullopt), QStringLiteral("products/draft/addons"));
  EXPECT_EQ(addonImageFolder(QStringLiteral("prd_001")), QStringLiteral("products/prd_001/addons"));

  for (const AppLocale locale : {AppLocale::ar, AppLocale::en, AppLocale::fr}) {
    const auto texts = modifiersTestTexts(locale);
    const QString question = modifierRemovalText(QStringLiteral("Pack"), *texts);
    EXPECT_TRUE(question.startsWith(texts->app().general().delete_() + QStringLiteral(" \"")));
    // The closing mark is the Arabic question mark in all three languages, so French and English
    // expect it too.
    EXPECT_TRUE(question.endsWith(QStringLiteral("\"؟"))) << question.toStdString();
    EXPECT_TRUE(question.contains(isolatedText(QStringLiteral("Pack"))));
  }
}

// The filter keeps the longest start made of digits and at most one point, and drops the rest.
// "1a500" gives "1", not "1500", because it stops at the letter instead of skipping it. A trailing
// point survives so that decimals can still be typed after it.
TEST(ProductModifierForms, PriceFilterKeepsTheLeadingNumber) {
  struct PriceFilterRow {
    const char* typed;
    const char* kept;
  };
  for (const PriceFilterRow& row : {PriceFilterRow{"1500", "1500"}, PriceFilterRow{"1500.", "1500."},
                                    PriceFilterRow{"15.5.", "15.5"}, PriceFilterRow{"15a", "15"},
                                    PriceFilterRow{"1a500", "1"}, PriceFilterRow{".5", ".5"},
                                    PriceFilterRow{"-3", ""}, PriceFilterRow{"", ""}}) {
    EXPECT_EQ(filterModifierPrice(QString::fromLatin1(row.typed)), QString::fromLatin1(row.kept)) << row.typed;
  }
}

// Each reader returns no value when the reply has nothing usable, which tells the caller to keep
// what the editor already holds.
TEST(ProductModifierAi, AReplyReplacesOnlyWhatItHoldsUsably) {
  const auto reply = [](const char* text) { return quelva::Json::parse(QByteArray(text)); };
  EXPECT_FALSE(variantFromAiReply(reply(R"({"name":"x"})")));
  // A variant must be an object and its options a list, so an array here and a text in the next
  // reply are both refused.
  EXPECT_FALSE(variantFromAiReply(reply(R"({"variant":[{"name":"color"}]})")));
  EXPECT_FALSE(variantFromAiReply(reply(R"({"variant":{"name":"color","options":"none"}})")));
  const auto variant = variantFromAiReply(reply(R"({"variant":{"name":"color","options":[{"name":"Red"}]}})"));
  ASSERT_TRUE(variant);
  EXPECT_EQ(variant->name, QStringLiteral("color"));

  EXPECT_FALSE(offersFromAiReply(reply(R"({"price":10})")));
  EXPECT_FALSE(offersFromAiReply(reply(R"({"offers":{"code":"A"}})")));
  // The only offer has a text as its price and is unusable. The result is no value rather than an
  // empty list, so existing offers are not wiped.
  EXPECT_FALSE(offersFromAiReply(reply(R"({"offers":[{"code":"A","title":"t","price":"cheap"}]})")));
  // The stray 7 is skipped without spoiling its neighbours, so the third entry of the reply ends
  // up at index 1. A missing price does not disqualify an offer.
  const auto offers = offersFromAiReply(
      reply(R"({"offers":[{"code":"A","title":"one"},7,{"code":"B","title":"two","freeShipping":true}]})"));
  ASSERT_TRUE(offers);
  ASSERT_EQ(offers->size(), 2);
  EXPECT_EQ(offers->at(0).title, QStringLiteral("one"));
  EXPECT_TRUE(offers->at(1).freeShipping);

  // An empty array is a real answer: it yields an empty list, unlike a list whose entries all had
  // to be dropped.
  const auto addons = addonsFromAiReply(reply(R"({"addons":[]})"));
  ASSERT_TRUE(addons);
  EXPECT_TRUE(addons->isEmpty());

  EXPECT_NE(modifierAiInstruction(ModifierSection::offers, true),
            modifierAiInstruction(ModifierSection::offers, false));
}

}  // namespace
}  // namespace ravureda
