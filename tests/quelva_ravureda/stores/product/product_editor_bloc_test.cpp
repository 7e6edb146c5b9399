// The product editor's holder against the test double: the read of an
// existing product, the create and update bodies as they reach the platform,
// refusals, and the rules that keep an unread product from being overwritten.
// The pure rules (main image, slug) are tables at the end.

#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"

#include "quelva_ravureda/src/stores/views/product/product_modifiers.h"

#include "quelva/core/json.h"
#include "quelva/core/quelva.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace ravureda {
namespace {

using fake_platform::Json;
using test_support::waitUntil;

const QString kEditorStore = QStringLiteral("sto_atlas01");
const QString kEditorProduct = QStringLiteral("prd_001");

class ProductEditorBlocTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
  }
  void TearDown() override {
    bloc.reset();
    FreshQuelvaTest::TearDown();
  }
  void open(std::optional<QString> productId) {
    bloc = std::make_unique<ProductEditorBloc>(quelva::qv().products(), kEditorStore, std::move(productId));
    settle();
  }
  void settle() { ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); })); }
  void change(std::function<void(ProductEditorValues&)> apply) {
    bloc->add(product_editor_event::Change{std::move(apply)});
  }
  void save() {
    bloc->add(product_editor_event::Save{});
    settle();
  }
  [[nodiscard]] static std::vector<std::string> keysOf(const Json& body) {
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
    return keys;
  }
  [[nodiscard]] Json lastBody(const QByteArray& method, const QString& path) {
    const auto request = server().lastRequest(method, path);
    return request ? Json::parse(request->body.toStdString()) : Json();
  }

  std::unique_ptr<ProductEditorBloc> bloc;
};

TEST_F(ProductEditorBlocTest, ACreateSendsEveryKeyInOrderAndKeepsItsIdWhenRetried) {
  open(std::nullopt);
  const ProductEditorState& first = bloc->state();
  EXPECT_FALSE(first.isUpdate());
  EXPECT_EQ(first.phase, ProductEditorState::Phase::editing);
  EXPECT_EQ(first.id.size(), 24);
  EXPECT_EQ(first.values.slug.size(), 24);
  EXPECT_NE(first.id, first.values.slug);
  EXPECT_TRUE(server().requests("GET", QStringLiteral("/v1/products/") + first.id).isEmpty());
  const QString id = first.id;

  change([](ProductEditorValues& v) { changeProductName(v, QStringLiteral("Blue Shirt")); });
  change([](ProductEditorValues& v) { v.price = 1500; });
  // The platform refuses the first try with two reasons: both reach the merchant, one per line.
  server().overrideRoute("POST", QStringLiteral("/v1/products"),
                         fake_platform::Override::validation(
                             Json::array({{{"message", "The name is taken"}, {"rule", "unique"}, {"field", "name"}},
                                          {{"message", "The price is too high"}, {"rule", "max"}, {"field", "price"}}}),
                             1));
  save();
  ASSERT_TRUE(bloc->state().saved);
  EXPECT_EQ(bloc->state().saved->kind, ProductEditorSaveOutcome::Kind::failed);
  EXPECT_EQ(errorText(bloc->state().saved->failure), QStringLiteral("The name is taken\nThe price is too high"));
  EXPECT_EQ(bloc->state().phase, ProductEditorState::Phase::editing);
  EXPECT_EQ(bloc->state().values.name, QStringLiteral("Blue Shirt"));

  save();
  ASSERT_EQ(bloc->state().saved->kind, ProductEditorSaveOutcome::Kind::created);
  EXPECT_EQ(bloc->state().saved->productId, id);
  const auto posts = server().requests("POST", QStringLiteral("/v1/products"));
  ASSERT_EQ(posts.size(), 2);
  const Json body = Json::parse(posts.last().body.toStdString());
  EXPECT_EQ(Json::parse(posts.first().body.toStdString())["id"], body["id"]);
  EXPECT_EQ(keysOf(body),
            (std::vector<std::string>{"id", "name", "slug", "decoration", "photoUrl", "media", "storeId",
                                      "shippingMethodId", "shippingPriceId", "categoryId", "category", "title",
                                      "description", "body", "sku", "barcode", "price", "cost", "discount", "stock",
                                      "variant", "offers", "addons", "integrationsData", "status", "type",
                                      "metadata"}));
  EXPECT_EQ(body["id"], id.toStdString());
  EXPECT_EQ(body["status"], "published");
  EXPECT_EQ(body["type"], "physical");
  EXPECT_EQ(body["price"], 1500);
  EXPECT_TRUE(body["category"].is_null());
  EXPECT_TRUE(body["photoUrl"].is_null());
  EXPECT_EQ(body["media"], Json::array());
  EXPECT_EQ(body["storeId"], kEditorStore.toStdString());
  // The fresh slug lost its digits at the first name change; the name never entered it.
  const std::string slug = body["slug"].get<std::string>();
  EXPECT_EQ(slug.find_first_of("0123456789"), std::string::npos);
  EXPECT_EQ(slug.find("blue"), std::string::npos);
}

TEST_F(ProductEditorBlocTest, AnUpdateClearsWhatTheEditorLetsTheMerchantEmptyAndLeavesOutTheRest) {
  open(kEditorProduct);
  ASSERT_TRUE(bloc->state().product);
  EXPECT_EQ(bloc->state().phase, ProductEditorState::Phase::editing);
  EXPECT_EQ(bloc->state().formRevision, 1U);
  const quelva::Product read = *bloc->state().product;
  EXPECT_EQ(bloc->state().values.name, read.name);
  EXPECT_EQ(bloc->state().values.slug, read.slug);
  // None stored, none made: an unchanged save writes no all-null record.
  EXPECT_EQ(bloc->state().values.integrationsData.has_value(), read.integrationsData.has_value());

  // Emptied as the merchant would, and the main image removed from the media.
  change([](ProductEditorValues& v) {
    v.discount.reset();
    v.stock.reset();
    v.sku.reset();
    v.barcode.reset();
    v.variant.reset();
    v.offers.reset();
    v.addons.reset();
    v.title.reset();
    v.body.reset();
    v.description.reset();
    v.cost.reset();
    v.media = {QStringLiteral("https://cdn.example/a.png")};
    v.photoUrl = QStringLiteral("https://cdn.example/gone.png");
    v.categoryId = QStringLiteral("cat_001");
  });
  save();
  ASSERT_EQ(bloc->state().saved->kind, ProductEditorSaveOutcome::Kind::updated);
  Json body = lastBody("PUT", QStringLiteral("/v1/products/") + kEditorProduct);
  // What the read product held is cleared, the embedded category with the
  // category's change; what it never held is not written over at all.
  for (const char* cleared : {"sku", "variant", "offers", "addons", "category"}) {
    ASSERT_TRUE(body.contains(cleared)) << cleared;
    EXPECT_TRUE(body[cleared].is_null()) << cleared;
  }
  for (const char* absent : {"id", "title", "body", "description", "cost", "discount", "stock", "barcode",
                             "integrationsData"})
    EXPECT_FALSE(body.contains(absent)) << absent;
  EXPECT_EQ(body["photoUrl"], "https://cdn.example/a.png") << "the picture left takes the deleted one's place";
  EXPECT_EQ(body["categoryId"], "cat_001");
  EXPECT_EQ(body["name"], read.name.toStdString());

  // Without a category it is cleared, too.
  change([](ProductEditorValues& v) { v.categoryId.reset(); });
  save();
  body = lastBody("PUT", QStringLiteral("/v1/products/") + kEditorProduct);
  ASSERT_TRUE(body.contains("categoryId"));
  EXPECT_TRUE(body["categoryId"].is_null());

  // A server failure is the failure's own text; the values stay.
  server().overrideRoute("PUT", QStringLiteral("/v1/products/:id"), fake_platform::Override::reply(500, Json::object()));
  save();
  EXPECT_EQ(bloc->state().saved->kind, ProductEditorSaveOutcome::Kind::failed);
  EXPECT_EQ(bloc->state().saved->serial, 3U);
  EXPECT_EQ(failureReason(bloc->state().saved->failure).kind, FailureKind::serverError);
  EXPECT_EQ(bloc->state().values.media, QStringList{QStringLiteral("https://cdn.example/a.png")});
}

// The product as another client stored it, with keys this program does not
// model at every level, saved unchanged to a platform that stores a PUT's
// body as it comes: nothing of it is lost. Only the members the editor
// normalises on the way out differ (the embedded category is sent as null;
// the platform sets the update's date).
TEST_F(ProductEditorBlocTest, AnUnchangedUpdateKeepsWhatAnotherClientStored) {
  Json stored = server().record(QStringLiteral("products"), kEditorProduct);
  stored["seoScore"] = 71;
  stored["translations"] = {{"ar", {{"name", "قفطان"}}}};
  stored["variant"]["extraLevel"] = {{"name", "Tissu"}};
  stored["variant"]["options"][0]["photoUrl"] = "https://cdn.example.dz/bordeaux.webp";
  stored["variant"]["options"][0]["child"]["options"][0]["badge"] = "new";
  stored["offers"] = Json::parse(R"([{"code": "x2", "title": "Deux", "subtitle": null, "price": 23000,
      "minQuantity": 2, "maxQuantity": null, "freeShipping": false, "badge": "Best"}])");
  stored["addons"] = Json::parse(R"([{"photoUrl": null, "title": "Gift box", "subtitle": null, "stock": null,
      "price": 500, "min": null, "max": null, "sort": 2}])");
  stored["integrationsData"] = Json::parse(R"({
      "metaPixelData": {"enabled": true, "ids": ["px1"], "objective": null, "draftObjective": null,
                        "capiEvents": ["Purchase"]},
      "tiktokPixelData": null, "googleSheetsData": null, "paymentMethodData": null,
      "customFieldsData": {"fields": [{"id": "f", "label": "Size", "type": "text", "required": false,
          "multiple": false, "minCount": null, "maxCount": null, "placeholder": null, "helpText": null,
          "regexPattern": null, "defaultValue": null, "order": 0, "active": true, "metadata": {}, "mask": "##"}],
          "useProductFields": false, "layout": "grid"},
      "snapchatPixelData": {"ids": ["s1"]}})");
  server().putRecord(QStringLiteral("products"), stored);
  server().setUpdatesReplaceWhole(true);
  open(kEditorProduct);
  ASSERT_TRUE(bloc->state().product);
  save();
  ASSERT_EQ(bloc->state().saved->kind, ProductEditorSaveOutcome::Kind::updated);

  Json after = server().record(QStringLiteral("products"), kEditorProduct);
  EXPECT_TRUE(after["category"].is_null());
  // Null and absent read the same: the update leaves out the empty fields the
  // merchant cannot clear.
  const auto comparable = [](Json record) {
    for (const char* normalised : {"updatedAt", "category"}) record.erase(normalised);
    for (auto it = record.begin(); it != record.end();) it = it->is_null() ? record.erase(it) : std::next(it);
    return record;
  };
  EXPECT_TRUE(quelva::Json::equal(comparable(after), comparable(stored))) << after.dump();
}

// The offers and add-ons travel in the save: switched on and empty they are
// an empty list, switched off they are null, so the platform clears them.
TEST_F(ProductEditorBlocTest, OffersAndAddonsReachTheSaveAsSwitched) {
  open(kEditorProduct);
  ASSERT_TRUE(bloc->state().product);
  const QString path = QStringLiteral("/v1/products/") + kEditorProduct;

  change([](ProductEditorValues& v) {
    v.offers = withModifiersSwitched(ModifierList<quelva::ProductOffer>{}, true);
    quelva::ProductAddon wrap;
    wrap.title = QStringLiteral("Gift wrap");
    wrap.price = quelva::Number(200);
    v.addons = withModifierAdded(withModifiersSwitched(ModifierList<quelva::ProductAddon>{}, true), wrap);
  });
  save();
  ASSERT_EQ(bloc->state().saved->kind, ProductEditorSaveOutcome::Kind::updated);
  Json body = lastBody("PUT", path);
  EXPECT_EQ(body["offers"], Json::array());
  ASSERT_EQ(body["addons"].size(), 1U);
  EXPECT_EQ(body["addons"][0]["title"], "Gift wrap");
  EXPECT_EQ(body["addons"][0]["price"], 200);

  change([](ProductEditorValues& v) {
    quelva::ProductOffer pack;
    pack.code = QStringLiteral("PACK01");
    pack.title = QStringLiteral("Pack");
    v.offers = withModifierAdded(v.offers, pack);
    v.offers = withModifiersSwitched(v.offers, false);
    v.addons = withModifiersSwitched(v.addons, false);
  });
  save();
  body = lastBody("PUT", path);
  ASSERT_TRUE(body.contains("offers"));
  EXPECT_TRUE(body["offers"].is_null());
  ASSERT_TRUE(body.contains("addons"));
  EXPECT_TRUE(body["addons"].is_null());
}

// An AI reply changes only its own section, and only when it holds a value
// the record reader takes; otherwise nothing changes and no revision rises,
// so the panel tells no success.
TEST_F(ProductEditorBlocTest, AnAiReplyReplacesOnlyAUsableSection) {
  open(kEditorProduct);
  ASSERT_TRUE(bloc->state().product);
  const auto apply = [&](ModifierSection section, const char* reply) {
    bloc->add(product_editor_event::ApplyModifiersReply{section, quelva::Json::parse(QByteArray(reply))});
    settle();
  };
  change([](ProductEditorValues& v) {
    v.variant = quelva::ProductVariant{};
    v.variant->name = QStringLiteral("option");
  });
  settle();
  const ProductEditorState before = bloc->state();

  apply(ModifierSection::variants, R"({"variant":[{"name":"color"}]})");
  apply(ModifierSection::offers, R"({"name":"Renamed"})");
  apply(ModifierSection::addons, R"({"addons":[{"title":7}]})");
  EXPECT_EQ(bloc->state(), before);

  apply(ModifierSection::offers,
        R"({"name":"Renamed","price":1,"offers":[{"code":"A","title":"one"},{"code":"B","title":"two"}]})");
  const ProductEditorState& after = bloc->state();
  EXPECT_EQ(after.modifiersRevision, before.modifiersRevision + 1);
  EXPECT_EQ(after.formRevision, before.formRevision + 1);
  ASSERT_TRUE(after.values.offers);
  ASSERT_EQ(after.values.offers->size(), 2);
  EXPECT_EQ(after.values.offers->at(1).title, QStringLiteral("two"));
  EXPECT_EQ(after.values.name, before.values.name);
  EXPECT_EQ(after.values.price, before.values.price);
  EXPECT_EQ(after.values.variant, before.values.variant);

  apply(ModifierSection::variants, R"({"variant":{"name":"color","options":[{"name":"Red"}]}})");
  ASSERT_TRUE(bloc->state().values.variant);
  EXPECT_EQ(bloc->state().values.variant->name, QStringLiteral("color"));
  EXPECT_EQ(bloc->state().modifiersRevision, before.modifiersRevision + 2);
}

// An update built from the empty first values would wipe the stored product:
// after a failed read nothing is saved until a retry read it.
TEST_F(ProductEditorBlocTest, AFailedReadOffersARetryAndSavesNothingUntilTheProductWasRead) {
  server().overrideRoute("GET", QStringLiteral("/v1/products/:id"), fake_platform::Override::reply(404, Json::object(), 1));
  open(kEditorProduct);
  EXPECT_EQ(bloc->state().phase, ProductEditorState::Phase::readFailed);
  EXPECT_EQ(failureReason(bloc->state().readFailure).kind, FailureKind::notFound);
  EXPECT_FALSE(bloc->state().canSave());
  save();
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/products/") + kEditorProduct).isEmpty());
  EXPECT_FALSE(bloc->state().saved);

  bloc->add(product_editor_event::Read{});
  settle();
  EXPECT_EQ(bloc->state().phase, ProductEditorState::Phase::editing);
  ASSERT_TRUE(bloc->state().product);
  EXPECT_FALSE(bloc->state().readFailure);
  save();
  EXPECT_EQ(server().requests("PUT", QStringLiteral("/v1/products/") + kEditorProduct).size(), 1);
}

TEST_F(ProductEditorBlocTest, SaveIsTakenOncePerIdleSpell) {
  open(std::nullopt);
  change([](ProductEditorValues& v) { changeProductName(v, QStringLiteral("Lamp")); });
  bloc->add(product_editor_event::Save{});
  bloc->add(product_editor_event::Save{});
  settle();
  EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/products")).size(), 1);
  // The second create of the same id would be refused: one outcome, a success.
  EXPECT_EQ(bloc->state().saved->kind, ProductEditorSaveOutcome::Kind::created);
}

// What the platform stores after a save: the picture after a deleted main
// one, none once the last is gone, and an imported thumbnail that was never
// among the media left as it was.
TEST_F(ProductEditorBlocTest, ADeletedMainPictureIsNeverLeftAsTheStoredOne) {
  const QString a = QStringLiteral("https://cdn.example/a.png"), b = QStringLiteral("https://cdn.example/b.png"),
                thumb = QStringLiteral("https://cdn.example/thumb.png");
  const auto storeWith = [&](const std::optional<QString>& photo, const QStringList& media) {
    Json stored = server().record(QStringLiteral("products"), kEditorProduct);
    stored["photoUrl"] = photo ? Json(photo->toStdString()) : Json();
    stored["media"] = Json::array();
    for (const QString& url : media) stored["media"].push_back(url.toStdString());
    server().putRecord(QStringLiteral("products"), stored);
  };
  const auto storedPhoto = [&] { return server().record(QStringLiteral("products"), kEditorProduct)["photoUrl"]; };

  storeWith(a, {a, b});
  open(kEditorProduct);
  change([&](ProductEditorValues& v) { v.media = {b}; });
  save();
  ASSERT_EQ(bloc->state().saved->kind, ProductEditorSaveOutcome::Kind::updated);
  EXPECT_EQ(storedPhoto(), b.toStdString());
  change([&](ProductEditorValues& v) { v.media.clear(); });
  save();
  ASSERT_EQ(bloc->state().saved->kind, ProductEditorSaveOutcome::Kind::updated);
  EXPECT_TRUE(storedPhoto().is_null()) << storedPhoto().dump();

  storeWith(thumb, {a, b});
  open(kEditorProduct);
  EXPECT_EQ(getPhotoUrl(bloc->state().values), std::nullopt);
  change([&](ProductEditorValues& v) { v.name = QStringLiteral("Renamed"); });
  save();
  ASSERT_EQ(bloc->state().saved->kind, ProductEditorSaveOutcome::Kind::updated);
  EXPECT_EQ(storedPhoto(), thumb.toStdString());
}

TEST(ProductEditorRules, MainImage) {
  const QString a = QStringLiteral("a"), b = QStringLiteral("b"), gone = QStringLiteral("gone");
  struct Case {
    std::optional<QString> photo;
    QStringList media;
    std::optional<QString> expected;
  };
  const std::vector<Case> cases{
      {std::nullopt, {}, std::nullopt},  {std::nullopt, {a, b}, a}, {b, {a, b}, b},
      {gone, {a, b}, a},                 {gone, {}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(getPhotoUrl(c.photo, c.media), c.expected) << c.media.join(',').toStdString();
  // A main image read beside the media is the stored one while it stays chosen.
  EXPECT_EQ(getPhotoUrl(gone, {a, b}, gone), std::nullopt);
  EXPECT_EQ(getPhotoUrl(a, {a, b}, gone), a);
}

TEST(ProductEditorRules, Slugs) {
  ProductEditorValues fresh;
  fresh.slug = QStringLiteral("k3x9a1b2c3d4e5f6g7h8i9j0");
  changeProductName(fresh, QStringLiteral("Blue"));
  EXPECT_EQ(fresh.slug, QStringLiteral("kxabcdefghij"));
  changeProductName(fresh, QStringLiteral("Blue Shirt"));
  EXPECT_EQ(fresh.slug, QStringLiteral("kxabcdefghij"));

  struct Case {
    const char* typed;
    QString expected;
  };
  const std::vector<Case> saved{
      {"Blue Shirt 2024", QStringLiteral("blue-shirt")},
      {"  ", QStringLiteral("kxabcdefghij")},
      {"2024", QString()},
      {"قميص أزرق", QStringLiteral("قميص-أزرق")},
  };
  for (const Case& c : saved) {
    ProductEditorValues values = fresh;
    saveProductSlug(values, QString::fromUtf8(c.typed));
    EXPECT_EQ(values.slug, c.expected) << c.typed;
    EXPECT_TRUE(values.slugEdited);
    changeProductName(values, QStringLiteral("Other Name"));
    EXPECT_EQ(values.slug, c.expected) << "the name left a saved slug alone";
  }

  // A slug of digits only is empty: the save sends the name's slug.
  ProductEditorValues digits = fresh;
  digits.name = QStringLiteral("Red Lamp");
  saveProductSlug(digits, QStringLiteral("123"));
  EXPECT_EQ(productCreateFrom(digits, QStringLiteral("id"), kEditorStore).slug, QStringLiteral("red-lamp"));
  EXPECT_EQ(productUpdateFrom(digits, kEditorStore).slug, QStringLiteral("red-lamp"));
  // A new product's values held nothing when read: the update clears nothing.
  EXPECT_TRUE(productUpdateFrom(digits, kEditorStore).setToNull.isEmpty());
}

}  // namespace
}  // namespace ravureda
