// The product editor's AI rules: the text sent as "input", how a returned
// product enters the values (the whole product and each field's handler,
// a reply with a value of the wrong type refused whole), the instruction a
// field button sends, the pictures it sends, and the body prompt.

#include "quelva_ravureda/src/stores/views/product/product_ai_edits.h"

#include "quelva/core/json.h"
#include "quelva/products/product.h"

#include <gtest/gtest.h>

#include <functional>

namespace ravureda {
namespace {

quelva::Json aiEditsJson(const char* text) { return quelva::Json::parse(QByteArray(text)); }

// A product being edited, with something in every field the reply may leave alone.
ProductEditorValues aiEditsStartValues() {
  // The main picture is the second entry of media, not the first, so a handler that fell back to
  // the first picture would show up as a change.
  ProductEditorValues values;
  values.name = QStringLiteral("Caftan");
  values.slug = QStringLiteral("caftan");
  // Marks the slug as set by hand. A reply to the name button still replaces such a slug, and the
  // expected values there leave this flag as it is.
  values.slugEdited = true;
  values.photoUrl = QStringLiteral("https://cdn.example.dz/b.webp");
  values.media = {QStringLiteral("https://cdn.example.dz/a.webp"), QStringLiteral("https://cdn.example.dz/b.webp")};
  values.title = QStringLiteral("Old title");
  values.description = QStringLiteral("Old description");
  values.price = quelva::Number(12500);
  // A whole-product reply without a discount clears this value, so the other whole-product cases
  // that apply send 500 again. They repeat stock 3 and cost 7000 as well, which keeps these fields
  // out of the comparison.
  values.discount = quelva::Number(500);
  values.stock = quelva::Number(3);
  values.cost = quelva::Number(7000);
  values.categoryId = QStringLiteral("cat_old");
  values.status = quelva::ProductStatus::draft;
  values.type = quelva::ProductType::physical;
  // One offer is present from the start, so that a reply with an unusable offer list can be seen
  // to leave it in place.
  values.offers = QList<quelva::ProductOffer>{quelva::ProductOffer{QStringLiteral("x1"), QStringLiteral("One")}};
  return values;
}

// One reply and its effect. The target picks the handler, refusedKey names the key that makes the
// handler refuse, and expect edits a copy of the starting values into the wanted result. A null
// expect without a refused key describes a reply that is accepted and yet changes nothing.
struct AiApplyCase {
  const char* name;
  ProductAiTarget target;
  const char* reply;
  // None: applied.
  std::optional<QString> refusedKey;
  std::function<void(ProductEditorValues&)> expect;
};

// GoogleTest finds this function by argument lookup and prints the case name on a failure, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const AiApplyCase& c, std::ostream* os) { *os << c.name; }

class AiApplyTest : public ::testing::TestWithParam<AiApplyCase> {};

// applyAiProductReply() edits the values in place and returns the key it refused, or nothing when
// it applied the reply. The expected side starts from an untouched copy and gets just the edits of
// the case, so a field written by mistake fails the comparison as surely as a missing one.
TEST_P(AiApplyTest, WritesWhatTheHandlerReads) {
  const AiApplyCase& c = GetParam();
  ProductEditorValues values = aiEditsStartValues();
  const ProductEditorValues before = values;
  EXPECT_EQ(applyAiProductReply(c.target, values, aiEditsJson(c.reply)), c.refusedKey);
  ProductEditorValues expected = before;
  // A refused case never runs its edits, so its values must equal the starting ones even when
  // earlier keys of the reply were valid.
  if (!c.refusedKey && c.expect) c.expect(expected);
  EXPECT_EQ(values, expected) << "a refused reply changes nothing; an applied one only what it names";
}

INSTANTIATE_TEST_SUITE_P(
    ProductAiEdits, AiApplyTest,
    ::testing::Values(
        AiApplyCase{"no_discount_clears_it_and_no_title_keeps_it", ProductAiTarget::whole,
                    R"({"name": "Caftan", "photoUrl": "https://cdn.example.dz/b.webp", "stock": 3, "cost": 7000})",
                    std::nullopt, [](ProductEditorValues& v) { v.discount.reset(); }},
        AiApplyCase{"status_in_capitals_is_taken", ProductAiTarget::whole,
                    R"({"photoUrl": "https://cdn.example.dz/b.webp", "status": "PUBLISHED", "type": "Digital",
                        "discount": 500, "stock": 3, "cost": 7000})",
                    std::nullopt,
                    [](ProductEditorValues& v) {
                      // Both words are matched without regard to case: "PUBLISHED" and "Digital"
                      // become published and digital. The next case shows the other side, where
                      // the unknown word "active" and the number 3 are passed over without
                      // refusing the reply.
                      v.status = quelva::ProductStatus::published;
                      v.type = quelva::ProductType::digital;
                    }},
        AiApplyCase{"unknown_status_keeps_it", ProductAiTarget::whole,
                    R"({"photoUrl": "https://cdn.example.dz/b.webp", "status": "active", "type": 3,
                        "discount": 500, "stock": 3, "cost": 7000})",
                    std::nullopt, nullptr},
        AiApplyCase{"category_object_wins_over_category_id", ProductAiTarget::whole,
                    R"({"photoUrl": null, "categoryId": "cat_a", "category": {"id": "cat_b"}, "discount": 500,
                        "stock": 3, "cost": 7000})",
                    std::nullopt,
                    [](ProductEditorValues& v) {
                      // An explicit null clears the main picture, just as leaving the key out does
                      // in the media case below. Of the two category forms the nested object
                      // decides, so cat_b is taken and cat_a dropped.
                      v.photoUrl.reset();
                      v.categoryId = QStringLiteral("cat_b");
                    }},
        AiApplyCase{"media_keeps_only_texts_and_no_photo_url_clears_the_main_picture", ProductAiTarget::whole,
                    R"({"media": ["a", "b", 3], "discount": 500, "stock": 3, "cost": 7000})", std::nullopt,
                    [](ProductEditorValues& v) {
                      // The number 3 is dropped from the list without refusing the reply, which
                      // leaves two entries. The reply has no photoUrl, so the main picture is
                      // cleared even though media is given.
                      v.media = {QStringLiteral("a"), QStringLiteral("b")};
                      v.photoUrl.reset();
                    }},
        AiApplyCase{"a_rejected_offer_keeps_the_offers_and_the_rest_applies", ProductAiTarget::whole,
                    R"({"photoUrl": "https://cdn.example.dz/b.webp", "offers": [{"title": "no code"}],
                        "addons": [{"title": "Gift box", "price": 300}, "x"], "status": "archived",
                        "type": "service", "integrationsData": {}, "discount": 500, "stock": 3, "cost": 7000})",
                    std::nullopt,
                    [](ProductEditorValues& v) {
                      // Bad entries are treated differently in the two lists. One offer without a
                      // code rejects the whole offer list, and x1 stays; the text "x" among the
                      // addons is merely skipped, and the gift box is kept.
                      quelva::ProductAddon gift;
                      gift.title = QStringLiteral("Gift box");
                      gift.price = quelva::Number(300);
                      v.addons = QList<quelva::ProductAddon>{gift};
                      v.status = quelva::ProductStatus::archived;
                      v.type = quelva::ProductType::service;
                      // An empty object counts as a value: the field becomes present with its
                      // defaults, which is not the same as staying absent.
                      v.integrationsData = quelva::IntegrationsData{};
                    }},
        AiApplyCase{"whole_price_as_text_refuses_everything", ProductAiTarget::whole,
                    R"({"name": "New", "slug": "new", "title": "T", "price": "1500", "discount": 1})",
                    QStringLiteral("price"), nullptr},
        AiApplyCase{"whole_name_not_a_text_refuses", ProductAiTarget::whole, R"({"name": 5})", QStringLiteral("name"),
                    nullptr},
        AiApplyCase{"whole_shipping_id_not_a_text_refuses", ProductAiTarget::whole,
                    R"({"name": "New", "shippingPriceId": {"id": "x"}})", QStringLiteral("shippingPriceId"), nullptr},
        AiApplyCase{"name_from_title_trimmed", ProductAiTarget::name, R"({"title": "  Silk caftan  "})", std::nullopt,
                    [](ProductEditorValues& v) { v.name = QStringLiteral("Silk caftan"); }},
        AiApplyCase{"blank_name_keeps_the_name", ProductAiTarget::name, R"({"name": "   ", "title": "Other"})",
                    std::nullopt, nullptr},
        AiApplyCase{"slug_replaces_a_hand_saved_slug", ProductAiTarget::name,
                    R"({"name": "Silk caftan", "slug": "silk-caftan"})", std::nullopt,
                    [](ProductEditorValues& v) {
                      // The name handler writes the slug too when the reply carries one. It checks
                      // the type of the slug before writing the name, so in the next case the
                      // number 12 leaves both fields alone.
                      v.name = QStringLiteral("Silk caftan");
                      v.slug = QStringLiteral("silk-caftan");
                    }},
        AiApplyCase{"a_slug_not_a_text_refuses_before_the_name", ProductAiTarget::name,
                    R"({"name": "Silk caftan", "slug": 12})", QStringLiteral("slug"), nullptr},
        AiApplyCase{"title_of_spaces_clears_it", ProductAiTarget::title, R"({"title": "   "})", std::nullopt,
                    [](ProductEditorValues& v) { v.title.reset(); }},
        AiApplyCase{"title_from_name_when_absent", ProductAiTarget::title, R"({"name": " Caftan brodé "})",
                    std::nullopt, [](ProductEditorValues& v) { v.title = QStringLiteral("Caftan brodé"); }},
        AiApplyCase{"description_reads_only_its_key", ProductAiTarget::description,
                    R"({"description": "Silk", "name": "Other", "price": 1})", std::nullopt,
                    [](ProductEditorValues& v) { v.description = QStringLiteral("Silk"); }},
        AiApplyCase{"description_not_a_text_refuses", ProductAiTarget::description, R"({"description": ["x"]})",
                    QStringLiteral("description"), nullptr},
        AiApplyCase{"price_reads_only_its_key", ProductAiTarget::price, R"({"price": 9900.5, "name": "Other"})",
                    std::nullopt, [](ProductEditorValues& v) { v.price = quelva::Number(9900.5); }},
        AiApplyCase{"price_absent_changes_nothing", ProductAiTarget::price, R"({"name": "Other"})", std::nullopt,
                    nullptr},
        AiApplyCase{"price_as_text_refuses", ProductAiTarget::price, R"({"price": "1500"})", QStringLiteral("price"),
                    nullptr}),
    [](const ::testing::TestParamInfo<AiApplyCase>& info) { return std::string(info.param.name); });

// The last argument of productAiRecordJson() tells an update from a creation. A creation record
// carries the id of the new product, while an update record leaves it out.
TEST(ProductAiEdits, InputHoldsTheUnsavedProductThenTheInstruction) {
  ProductEditorValues values;
  values.name = QStringLiteral("Unsaved name");
  values.slug = QStringLiteral("unsaved-name");
  const quelva::Json created = productAiRecordJson(values, QStringLiteral("prd_new"), QStringLiteral("sto_1"), false);
  EXPECT_EQ(created.value(QStringLiteral("id")).toString(), QStringLiteral("prd_new"));
  // Asking contains() first tells a key written as null apart from a key that was never written.
  EXPECT_TRUE(created.contains(QStringLiteral("barcode")) && created.value(QStringLiteral("barcode")).isNull())
      << "every key is written, an absent value as null";
  const quelva::Json updated = productAiRecordJson(values, QStringLiteral("prd_new"), QStringLiteral("sto_1"), true);
  EXPECT_FALSE(updated.contains(QStringLiteral("id")));
  EXPECT_FALSE(updated.contains(QStringLiteral("setToNull")));

  // The record comes first and the instruction last, each under its own heading, and the text ends
  // in a line break. The request that the editor sends ends without that break, as the tests of
  // the view check.
  const QString input = productAiInput(created, QStringLiteral("Make it shine"));
  EXPECT_TRUE(input.startsWith(
      QStringLiteral("CURRENT USER EDITS (Json format) OVERRIDE YOUR PRODUCT DATA WITH THIS:\n{\"id\":\"prd_new\"")));
  EXPECT_TRUE(input.contains(QStringLiteral("\"name\":\"Unsaved name\"")));
  EXPECT_TRUE(input.endsWith(QStringLiteral("}\n\nUSER WANT YOU TO:\nMake it shine\n")));
}

TEST(ProductAiEdits, TheFieldButtonsInstructionAndPictures) {
  const QString improve = QStringLiteral("improve");
  const QString generate = QStringLiteral("generate");
  // The first argument is the text now in the field. Nothing, or white space alone, asks for new
  // text with the generate instruction; a field with real text asks for an improvement.
  EXPECT_EQ(effectiveAiPrompt(std::nullopt, improve, generate), generate);
  EXPECT_EQ(effectiveAiPrompt(QStringLiteral(" \n "), improve, generate), generate);
  EXPECT_EQ(effectiveAiPrompt(QStringLiteral("Caftan"), improve, generate), improve);

  ProductEditorValues values;
  // With media a, empty, b, c and main picture b, the result is b, a, c: the main picture moves to
  // the front, is not repeated at its old place, and the empty entry is skipped.
  values.media = {QStringLiteral("a"), QString(), QStringLiteral("b"), QStringLiteral("c")};
  values.photoUrl = QStringLiteral("b");
  const auto urls = [](const QList<quelva::Attachment>& list) {
    QStringList out;
    for (const auto& a : list) out.append(a.value());
    return out;
  };
  const QList<quelva::Attachment> pictures = productMediaAsAttachments(values);
  EXPECT_EQ(urls(pictures), (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
  EXPECT_TRUE(pictures.front().is<quelva::ImageAttachment>());
  // Without a main picture the media keep their own order, still without the empty entry.
  values.photoUrl.reset();
  EXPECT_EQ(urls(productMediaAsAttachments(values)), (QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                                                   QStringLiteral("c")}));

  // Despite the name, nothing is combined. A list that is given replaces the product's pictures
  // completely, so the single entry stays single; the product's three are used when no list is
  // given.
  const QList<quelva::Attachment> one{quelva::ImageAttachment{QStringLiteral("b"), QString(), {}}};
  EXPECT_EQ(mergeMediaWithAttachments(std::nullopt, pictures), pictures);
  EXPECT_EQ(mergeMediaWithAttachments(one, pictures), one);
}

TEST(ProductAiEdits, TheBodyPromptShowsTheProductInItsPlainTextForm) {
  ProductEditorValues values;
  values.name = QStringLiteral("Caftan");
  values.slug = QStringLiteral("caftan");
  // No main picture is set here, yet the expected text has a photoUrl: the record fills it with
  // the first entry of media, a.webp.
  values.media = {QStringLiteral("https://cdn.example.dz/a.webp"), QStringLiteral("https://cdn.example.dz/b.webp")};
  values.price = quelva::Number(12500);
  values.cost = quelva::Number(7800.5);
  // Just the name is set. The view chips, required false and the empty options in the expected
  // text come from the defaults of the variant.
  quelva::ProductVariant variant;
  variant.name = QStringLiteral("Taille");
  values.variant = variant;
  const quelva::Json product = productAiRecordJson(values, QStringLiteral("prd_1"), QStringLiteral("sto_1"), true);
  const QString prompt = productBodyAiPrompt(product, QStringLiteral("Write a body"));
  // Keys and texts stand without quotes, so an empty body leaves nothing between "body: " and the
  // comma. Whole numbers print without a fraction, as 12500 does beside 7800.5. As this is an
  // update record, no id appears.
  const QString expected = QStringLiteral(
      "> this is the current product json info, you can use all its info and images and varints and more\n"
      "> help user using it and make sure output response satisfied the user\n"
      "> product json data: {name: Caftan, slug: caftan, decoration: null, "
      "photoUrl: https://cdn.example.dz/a.webp, "
      "media: [https://cdn.example.dz/a.webp, https://cdn.example.dz/b.webp], storeId: sto_1, "
      "shippingMethodId: null, shippingPriceId: null, categoryId: null, category: null, title: null, "
      "description: null, body: , sku: null, barcode: null, price: 12500, cost: 7800.5, discount: null, "
      "stock: null, variant: {name: Taille, view: chips, required: false, options: []}, offers: null, addons: null, integrationsData: null, status: published, "
      "type: physical, metadata: {}}\n"
      "USER INPUT:\nWrite a body\n");
  EXPECT_EQ(prompt, expected);
  // Numbers keep the form they were read in, so 2.0 is not shortened to 2. Since "x y" loses its
  // quotes, the result is meant for reading and cannot be parsed back as JSON.
  EXPECT_EQ(plainJsonText(aiEditsJson(R"({"a": [1, 2.0, true, null, {"b": "x y"}], "c": []})")),
            QStringLiteral("{a: [1, 2.0, true, null, {b: x y}], c: []}"));
}

}  // namespace
}  // namespace ravureda
