// The rules behind the editor's side panels, in English: the integrations
// summary and subtitles, storing and deleting sub-records, the product page
// cut out of the template, and the landing page list's edits.

#include "quelva_ravureda/src/stores/views/product/product_panel_rules.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/template/services/template_service.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

// The tests build small records and JSON documents by hand, pass them to plain functions and
// compare the whole result, so a stray change in a neighbouring field also fails. No widget,
// server or event loop takes part. The helpers between the tests make JSON, schemas, fetched
// templates and landing pages, and share no state. The landing page functions change a view in
// place, so the steps of that test build on each other and must keep their order.
quelva::Json panelRulesJson(const char* text) { return quelva::Json::parse(QByteArray(text)); }

// The order of the line comes from the function and not from the caller: the full record is filled
// payment first and Meta last, yet the line starts with Meta Pixel. No record and a record with
// nothing set read the same.
TEST(ProductPanelRules, TheSummaryLineNamesTheSetSectionsInOrder) {
  const TranslationsEn en;
  quelva::IntegrationsData all;
  all.paymentMethodData = quelva::PaymentMethodData{};
  all.googleSheetsData = quelva::GoogleSheetsData{};
  all.tiktokPixelData = quelva::TiktokPixelData{};
  all.metaPixelData = quelva::MetaPixelData{};
  quelva::IntegrationsData meta;
  meta.metaPixelData = quelva::MetaPixelData{};
  quelva::IntegrationsData offPayment;
  offPayment.paymentMethodData = quelva::PaymentMethodData{};
  const struct {
    std::optional<quelva::IntegrationsData> data;
    QString line;
  } cases[] = {
      {std::nullopt, QStringLiteral("No pixel enabled")},
      {quelva::IntegrationsData{}, QStringLiteral("No pixel enabled")},
      {meta, QStringLiteral("Meta Pixel")},
      // A record that is off still counts as set.
      {offPayment, QStringLiteral("Payment method")},
      {all, QStringLiteral("Meta Pixel · TikTok Pixel · Google Sheets · Payment method")},
  };
  for (const auto& c : cases) EXPECT_EQ(productIntegrationsSummaryLine(c.data, en), c.line) << c.line.toStdString();
}

// Google Sheets and the payment method have a text even without a record, while the Meta section
// returns no subtitle at all. Only six characters of a spreadsheet id are shown, and the dots
// follow even when nothing was cut: "abcdefghij" gives "abcdef..." and "abcd" gives "abcd...".
TEST(ProductPanelRules, EachSectionSubtitleShowsTheStoredValues) {
  const TranslationsEn en;
  using S = ProductIntegrationSection;
  // Starts each case from an empty record and lets the lambda fill one section, so a case shows
  // nothing but the values it depends on.
  const auto with = [](auto fill) {
    quelva::IntegrationsData data;
    fill(data);
    return std::optional<quelva::IntegrationsData>(data);
  };
  const struct {
    std::optional<quelva::IntegrationsData> data;
    S section;
    // An empty optional means that no subtitle is shown, which differs from a text saying that
    // nothing is enabled.
    std::optional<QString> subtitle;
  } cases[] = {
      {std::nullopt, S::metaPixel, std::nullopt},
      {with([](auto& d) { d.metaPixelData = quelva::MetaPixelData{}; }), S::metaPixel, QStringLiteral("No pixel enabled")},
      {with([](auto& d) { d.tiktokPixelData = quelva::TiktokPixelData{true, QStringList{"p1", "p2"}, {}, {}}; }),
       S::tiktokPixel, QStringLiteral("p1 | p2")},
      {std::nullopt, S::googleSheets, QStringLiteral("Not specified")},
      {with([](auto& d) {
         // The sub-record has to exist before its fields are set through the arrow, since
         // dereferencing an empty optional is undefined behaviour.
         d.googleSheetsData = quelva::GoogleSheetsData{};
         d.googleSheetsData->spreadsheetId = QStringLiteral("abcdefghij");
       }),
       S::googleSheets, QStringLiteral("Sheet: abcdef...")},
      {with([](auto& d) {
         d.googleSheetsData = quelva::GoogleSheetsData{};
         d.googleSheetsData->spreadsheetId = QStringLiteral("abcd");
         d.googleSheetsData->sheetName = QStringLiteral("Orders");
       }),
       S::googleSheets, QStringLiteral("Sheet: abcd...\nSheet name: Orders")},
      {with([](auto& d) {
         // The sheet name has its own line and does not depend on the id: without an id the first
         // line falls back and the name still follows.
         d.googleSheetsData = quelva::GoogleSheetsData{};
         d.googleSheetsData->sheetName = QStringLiteral("X");
       }),
       S::googleSheets, QStringLiteral("Not specified\nSheet name: X")},
      {std::nullopt, S::paymentMethod, QStringLiteral("Disabled")},
      {with([](auto& d) { d.paymentMethodData = quelva::PaymentMethodData{false, QStringList{"a"}}; }), S::paymentMethod,
       QStringLiteral("Disabled")},
      {with([](auto& d) { d.paymentMethodData = quelva::PaymentMethodData{true, QStringList{"a", "b"}}; }),
       S::paymentMethod, QStringLiteral("Enabled - a, b")},
      {with([](auto& d) { d.paymentMethodData = quelva::PaymentMethodData{true, {}}; }), S::paymentMethod,
       QStringLiteral("Enabled - default")},
  };
  for (const auto& c : cases) {
    // The section is a scoped enum and has to be cast to be printed. The subtitle may be empty, so
    // the message needs a substitute text.
    EXPECT_EQ(productIntegrationSubtitle(c.data, c.section, en), c.subtitle)
        << int(c.section) << " " << c.subtitle.value_or(QStringLiteral("none")).toStdString();
  }
}

// Storing takes no section argument: the type of the sub-record decides where it goes. Deleting
// has no sub-record to go by, so it names the section.
TEST(ProductPanelRules, StoringAndDeletingTouchOnlyTheirSection) {
  std::optional<quelva::IntegrationsData> data;
  quelva::GoogleSheetsData sheets;
  sheets.sheetName = QStringLiteral("Orders");
  storeProductIntegration(data, sheets);
  // Storing into an empty optional creates the record. The test has to stop here if it did not,
  // because the next line dereferences it.
  ASSERT_TRUE(data);
  EXPECT_EQ(*data, (quelva::IntegrationsData{std::nullopt, std::nullopt, sheets, std::nullopt, std::nullopt}));

  // With every section filled, a delete that cleared the wrong one, or more than one, would show
  // in the comparison with the copy taken below.
  data->metaPixelData = quelva::MetaPixelData{};
  data->tiktokPixelData = quelva::TiktokPixelData{};
  data->paymentMethodData = quelva::PaymentMethodData{true, {"m1"}};
  data->customFieldsData = quelva::CustomFieldsIntegrationData{{}, true};
  const quelva::IntegrationsData before = *data;
  deleteProductIntegration(data, ProductIntegrationSection::tiktokPixel);
  quelva::IntegrationsData expected = before;
  expected.tiktokPixelData.reset();
  EXPECT_EQ(*data, expected);
  // Written as null, so the platform drops it with the next save.
  EXPECT_TRUE(quelva::Json(data->toJson()).value(QStringLiteral("tiktokPixelData")).isNull());

  // Deleting from a product without integrations must not create an empty record as a side effect.
  std::optional<quelva::IntegrationsData> none;
  deleteProductIntegration(none, ProductIntegrationSection::metaPixel);
  EXPECT_FALSE(none);
}

// Each step adds one link of the chain: no store, a store without configs, configs without a
// country, and then a country. Only the complete chain switches shipping prices on.
TEST(ProductPanelRules, ShippingPricesFollowTheStoresSelectedCountry) {
  quelva::Store store;
  EXPECT_FALSE(productUsesShippingPrices(std::nullopt));
  EXPECT_FALSE(productUsesShippingPrices(store));
  store.configs = quelva::StoreConfigs{};
  EXPECT_FALSE(productUsesShippingPrices(store));
  store.configs->selectedCountry = QStringLiteral("DZ");
  EXPECT_TRUE(productUsesShippingPrices(store));
}

// Builds a schema whose pages carry nothing but an id, stored both as the key and in the page
// itself.
TemplateSchema panelRulesSchema(const QStringList& pages) {
  TemplateSchema schema;
  for (const QString& id : pages) {
    TemplatePageSchema page;
    page.id = id;
    schema.pages.insert(id, page);
  }
  return schema;
}

TEST(ProductPanelRules, TheProductPageIsTheFirstWhoseIdNamesAProduct) {
  // The match ignores case and accepts a longer id: "Product-Details" wins although "home" comes
  // before it.
  EXPECT_EQ(pickProductPageId(panelRulesSchema({"home", "Product-Details", "cart"})), QStringLiteral("Product-Details"));
  // With no match the first page given is taken. Alphabetical order would have put "cart" first,
  // so the order of insertion counts.
  EXPECT_EQ(pickProductPageId(panelRulesSchema({"home", "cart"})), QStringLiteral("home"));
  // A schema without pages leaves nothing to fall back on, so the call throws instead of returning
  // an empty id.
  EXPECT_THROW((void)pickProductPageId(TemplateSchema{}), std::exception);
}

TEST(ProductPanelRules, FilterPageOnlyKeepsTheSavedPageOverTheTemplatesGlobalProps) {
  const quelva::Json fallback = panelRulesJson(R"({"props":{"f":1},"sections":{}})");
  const quelva::Json base = panelRulesJson(R"({"color":"red","font":"serif"})");
  const quelva::Json saved = panelRulesJson(
      R"({"pages":{"product":{"props":{"s":2},"sections":{"main":[]}},"home":{"sections":{}}},"props":{"color":"blue"}})");
  // The saved page replaces the fallback as a whole, so "f" does not appear beside "s", and the
  // page "home" is dropped. Global props are merged by key: color is "blue" from the saved data,
  // font is "serif" from the base.
  EXPECT_EQ(filterPageOnly(saved, QStringLiteral("product"), fallback, base),
            panelRulesJson(
                R"({"pages":{"product":{"props":{"s":2},"sections":{"main":[]}}},"props":{"color":"blue","font":"serif"}})"));
  // Without saved data, or with data that lacks the parts: the fallback and the base.
  const quelva::Json plain = panelRulesJson(R"({"pages":{"product":{"props":{"f":1},"sections":{}}},"props":{"color":"red","font":"serif"}})");
  EXPECT_EQ(filterPageOnly(std::nullopt, QStringLiteral("product"), fallback, base), plain);
  // Members the reduction does not read stay with the document.
  quelva::Json kept = plain;
  // The expected document is the plain result plus the one foreign member, as the input has
  // neither pages nor props of its own.
  kept.set(QStringLiteral("other"), 1);
  EXPECT_EQ(filterPageOnly(panelRulesJson(R"({"other":1})"), QStringLiteral("product"), fallback, base), kept);
}

// Makes a fetched template with three pages, of which one names a product. The defaults are left
// to the caller, since they decide which page content a test can fall back on.
TemplateFetchResult panelRulesFetch(const char* defaults) {
  TemplateFetchResult fetched;
  fetched.rawSchema = panelRulesJson(
      R"({"name":"t","version":"1","propsSchema":{"color":{"type":"color"}},"components":{},
          "pages":{"home":{"layout":{"md":[]}},"Product-Details":{"layout":{"md":[],"sm":[]}},"cart":{}}})");
  // Parsed from the raw JSON set just above, so that the two forms of the schema describe the same
  // pages.
  fetched.schema = TemplateSchema::fromMap(fetched.rawSchema);
  fetched.defaults = panelRulesJson(defaults);
  return fetched;
}

TEST(ProductPanelRules, TheEditedPageIsCutOutOfTheTemplate) {
  const TranslationsEn en;
  const TemplateFetchResult fetched = panelRulesFetch(
      R"({"pages":{"Product-Details":{"props":{},"sections":{"a":{"components":[]}}}},"props":{"color":"red"}})");
  // The saved page holds the section "own" and the template's page holds "a", so the section found
  // later tells which source was used.
  const ProductPageTemplate opened = prepareProductPageTemplate(
      fetched, panelRulesJson(R"({"pages":{"Product-Details":{"props":{},"sections":{"own":{"components":[]}}}},"props":{}})"), en);
  EXPECT_EQ(opened.pageId, QStringLiteral("Product-Details"));
  EXPECT_EQ(opened.breakpoint, QStringLiteral("md"));
  // The parsed schema and its JSON form must be cut down alike, or the two would disagree about
  // which pages exist.
  EXPECT_EQ(opened.schema.pages.keys(), QStringList{"Product-Details"});
  EXPECT_EQ(opened.schemaJson.value(QStringLiteral("pages")).keys(), QStringList{"Product-Details"});
  EXPECT_EQ(opened.schemaJson.value(QStringLiteral("propsSchema")), fetched.rawSchema.value(QStringLiteral("propsSchema")));
  EXPECT_TRUE(opened.dataJson.value(QStringLiteral("pages")).value(QStringLiteral("Product-Details")).value(QStringLiteral("sections")).contains(QStringLiteral("own")));
  // The product saved no global props, so the color comes from the template's defaults.
  EXPECT_EQ(opened.dataJson.value(QStringLiteral("props")), panelRulesJson(R"({"color":"red"})"));

  // Reset takes the template's own page, whatever the product saved.
  const ProductPageTemplate reset = resetProductPageTemplate(fetched, std::nullopt, en);
  EXPECT_TRUE(reset.dataJson.value(QStringLiteral("pages")).value(QStringLiteral("Product-Details")).value(QStringLiteral("sections")).contains(QStringLiteral("a")));

  // Defaults without the page: the blank page.
  const ProductPageTemplate blank = prepareProductPageTemplate(panelRulesFetch(R"({"pages":{},"props":{}})"), std::nullopt, en);
  // Neither the product nor the defaults have the page here, though the schema still lists it.
  EXPECT_EQ(blank.dataJson.value(QStringLiteral("pages")).value(QStringLiteral("Product-Details")), productTemplateBlankPage());
  // A page picked before that the schema no longer has.
  try {
    (void)resetProductPageTemplate(fetched, QStringLiteral("gone"), en);
    // Reached only when the call did not throw. Without this line a missing exception would let
    // the test pass.
    ADD_FAILURE() << "no error";
  } catch (const LocalizedFailure& failure) {
    EXPECT_EQ(failure.text(en), QStringLiteral("Product page not found in template schema"));
  }
}

quelva::ProductLandingPage panelRulesPage(const QString& id, const QString& name = QStringLiteral("Page")) {
  quelva::ProductLandingPage page;
  page.id = id;
  page.name = name;
  return page;
}

// Creating, deleting and renaming are checked on the list, the selected id and the tab together,
// because one call may have to change all three.
TEST(ProductPanelRules, LandingPageListEditsKeepTheSelectionSound) {
  ProductLandingPagesView view;
  view.pages = {panelRulesPage("a"), panelRulesPage("b"), panelRulesPage("c")};
  // A creation that reports a known id replaces it.
  landingPageCreated(view, panelRulesPage("b", "B2"));
  // The replacement keeps its place: three pages remain and "b" is still at index 1. The size is
  // asserted first because the next line indexes the list.
  ASSERT_EQ(view.pages.size(), 3);
  EXPECT_EQ(view.pages[1].name, QStringLiteral("B2"));
  // A created page is selected at once and its tab is brought forward, even when it only replaced
  // a known one.
  EXPECT_EQ(view.selectedId, QStringLiteral("b"));
  EXPECT_EQ(view.selectedTab, 1);
  landingPageCreated(view, panelRulesPage("d"));
  EXPECT_EQ(view.pages.size(), 4);

  // The selected one of several: the first remaining is selected.
  view.selectedId = QStringLiteral("b");
  landingPageDeleted(view, QStringLiteral("b"));
  // The pages "a", "c" and "d" remain, so "a" is selected and the landing page tab stays open.
  EXPECT_EQ(view.selectedId, QStringLiteral("a"));
  EXPECT_EQ(view.selectedTab, 1);

  // One that is not selected, the last one included: nothing else moves.
  ProductLandingPagesView creating;
  creating.pages = {panelRulesPage("x")};
  creating.creatingNewPage = true;
  creating.selectedTab = 1;
  landingPageDeleted(creating, QStringLiteral("x"));
  // No id was selected in this view, so removing its last page must not close the creation in
  // progress or change the tab.
  EXPECT_TRUE(creating.pages.isEmpty());
  EXPECT_TRUE(creating.creatingNewPage);
  EXPECT_EQ(creating.selectedTab, 1);

  // The selected and only one: back to the product details.
  ProductLandingPagesView single;
  single.pages = {panelRulesPage("x")};
  single.selectedId = QStringLiteral("x");
  single.selectedTab = 1;
  landingPageDeleted(single, QStringLiteral("x"));
  EXPECT_EQ(single.selectedId, std::nullopt);
  EXPECT_EQ(single.selectedTab, 0);

  // The typed name is trimmed before it is compared, so added spaces are no rename. An empty
  // result means that there is nothing to send.
  EXPECT_EQ(landingPageRenameTarget(QStringLiteral("Summer"), QStringLiteral("  Summer ")), std::nullopt);
  EXPECT_EQ(landingPageRenameTarget(QStringLiteral("Summer"), QStringLiteral("   ")), std::nullopt);
  // The name that comes back is the trimmed one, ready to be stored.
  EXPECT_EQ(landingPageRenameTarget(QStringLiteral("Summer"), QStringLiteral(" Winter ")), QStringLiteral("Winter"));
}

}  // namespace
}  // namespace ravureda
