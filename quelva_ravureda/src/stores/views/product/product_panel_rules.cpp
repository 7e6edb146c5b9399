/*
 * Holds the widget-free rules behind the product editor's panels, as functions over plain records
 * and JSON. The integrations part answers which records are present, words them for display, and
 * stores or removes them. The template part cuts a whole storefront template down to one product
 * page; preparing and resetting share one builder and differ in the document they pass as saved
 * data. The landing page part updates a view record in place, keeping its list and selection in
 * step. Failures in the template part are thrown with a text that is looked up in the translations
 * later.
 */
#include "quelva_ravureda/src/stores/views/product/product_panel_rules.h"

#include "quelva/core/record.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/template/services/template_service.h"

#include <algorithm>

namespace ravureda {

bool productUsesShippingPrices(const std::optional<quelva::Store>& store) {
  // False as soon as the store, its configs or the selected country is missing.
  return store && store->configs && store->configs->selectedCountry.has_value();
}

// The order here is also the order of names in the summary line. The list is static, so the
// returned reference stays valid.
const QList<ProductIntegrationSection>& productIntegrationSections() {
  static const QList<ProductIntegrationSection> sections{
      ProductIntegrationSection::metaPixel, ProductIntegrationSection::tiktokPixel,
      ProductIntegrationSection::googleSheets, ProductIntegrationSection::paymentMethod};
  return sections;
}

// Presence of the record decides; its content is not read. A payment record that is not enabled
// still counts as set.
bool productIntegrationSet(const std::optional<quelva::IntegrationsData>& data, ProductIntegrationSection section) {
  if (!data) return false;
  switch (section) {
    case ProductIntegrationSection::metaPixel: return data->metaPixelData.has_value();
    case ProductIntegrationSection::tiktokPixel: return data->tiktokPixelData.has_value();
    case ProductIntegrationSection::googleSheets: return data->googleSheetsData.has_value();
    case ProductIntegrationSection::paymentMethod: return data->paymentMethodData.has_value();
  }
  // Reached just for a value outside the enumerators; each listed section returns above.
  return false;
}

QString productIntegrationName(ProductIntegrationSection section, const Translations& texts) {
  switch (section) {
    case ProductIntegrationSection::metaPixel: return texts.app().integrations().metaPixel().metaPixel();
    case ProductIntegrationSection::tiktokPixel: return texts.app().integrations().tiktokPixel().tiktokPixel();
    case ProductIntegrationSection::googleSheets: return texts.app().integrations().googleSheets().googleSheets();
    case ProductIntegrationSection::paymentMethod:
      return texts.merchantStoreProductsCreateView().paymentMethod().paymentMethod();
  }
  return {};
}

QString productIntegrationsSummaryLine(const std::optional<quelva::IntegrationsData>& data, const Translations& texts) {
  QStringList names;
  // Walks the sections in their fixed order, so with Google Sheets and Meta Pixel set, Meta Pixel
  // is named first, whichever was stored first.
  for (ProductIntegrationSection section : productIntegrationSections())
    if (productIntegrationSet(data, section)) names.append(productIntegrationName(section, texts));
  if (names.isEmpty()) return texts.merchantStoreProductsCreateView().integrations().noPixelEnabled();
  return names.join(QStringLiteral(" · "));
}

namespace {

QString productPixelIdsLine(const std::optional<QStringList>& ids, const Translations& texts) {
  // No id list and an empty one read the same. The ids "12" and "34" give "12 | 34".
  if (!ids || ids->isEmpty()) return texts.merchantStoreProductsCreateView().integrations().noPixelEnabled();
  return ids->join(QStringLiteral(" | "));
}

}  // namespace

// The two pixel sections give nullopt without a record, which differs from a record without ids:
// that one gets the "no pixel" text. Google Sheets and payment give a line in either case.
std::optional<QString> productIntegrationSubtitle(const std::optional<quelva::IntegrationsData>& data,
                                                  ProductIntegrationSection section, const Translations& texts) {
  const auto& editor = texts.merchantStoreProductsCreateView();
  switch (section) {
    case ProductIntegrationSection::metaPixel:
      if (!data || !data->metaPixelData) return std::nullopt;
      return productPixelIdsLine(data->metaPixelData->ids, texts);
    case ProductIntegrationSection::tiktokPixel:
      if (!data || !data->tiktokPixelData) return std::nullopt;
      return productPixelIdsLine(data->tiktokPixelData->ids, texts);
    case ProductIntegrationSection::googleSheets: {
      const auto& sheetsTexts = editor.integrations().googleSheets();
      // Folds the two presence checks into one pointer, null when either the data or the sheets
      // record is missing.
      const quelva::GoogleSheetsData* sheets = data && data->googleSheetsData ? &*data->googleSheetsData : nullptr;
      QString line = sheetsTexts.notSpecified();
      // Shows the first six characters of the id: "abcdefghij" becomes "abcdef...". The dots
      // follow a shorter id as well.
      if (sheets && sheets->spreadsheetId)
        line = sheetsTexts.sheet() + u' ' + sheets->spreadsheetId->left(6) + QStringLiteral("...");
      // The sheet name goes on a second line, also when no spreadsheet id is set and the first
      // line is the "not specified" text.
      if (sheets && sheets->sheetName) line += u'\n' + sheetsTexts.sheetName() + u' ' + *sheets->sheetName;
      return line;
    }
    case ProductIntegrationSection::paymentMethod: {
      const auto& payment = editor.paymentMethod();
      // No data, no payment record and a record that is switched off all read as disabled.
      if (!data || !data->paymentMethodData || !data->paymentMethodData->enabled) return payment.disabled();
      const QStringList& ids = data->paymentMethodData->methodIds;
      // Enabled without chosen methods has its own text; the ids "a" and "b" are passed on as "a,
      // b".
      if (ids.isEmpty()) return payment.enabledDefault();
      return payment.enabled(ids.join(QStringLiteral(", ")));
    }
  }
  return std::nullopt;
}

namespace {

// Creates the enclosing record on the first store, so callers may pass an empty optional. The
// reference points into that optional and is valid as long as its value is.
quelva::IntegrationsData& productIntegrationsRecord(std::optional<quelva::IntegrationsData>& data) {
  if (!data) data = quelva::IntegrationsData{};
  return *data;
}

}  // namespace

// Replaces the section's whole record without merging old fields into it; the other sections stay
// as they are. The overloads below work alike, and the record's type picks the section.
void storeProductIntegration(std::optional<quelva::IntegrationsData>& data, quelva::MetaPixelData record) {
  productIntegrationsRecord(data).metaPixelData = std::move(record);
}

void storeProductIntegration(std::optional<quelva::IntegrationsData>& data, quelva::TiktokPixelData record) {
  productIntegrationsRecord(data).tiktokPixelData = std::move(record);
}

void storeProductIntegration(std::optional<quelva::IntegrationsData>& data, quelva::GoogleSheetsData record) {
  productIntegrationsRecord(data).googleSheetsData = std::move(record);
}

void storeProductIntegration(std::optional<quelva::IntegrationsData>& data, quelva::PaymentMethodData record) {
  productIntegrationsRecord(data).paymentMethodData = std::move(record);
}

// Clears one section and leaves the enclosing record in place, even when that was the last one
// set. Such an empty record gives the same summary line as no record.
void deleteProductIntegration(std::optional<quelva::IntegrationsData>& data, ProductIntegrationSection section) {
  if (!data) return;
  switch (section) {
    case ProductIntegrationSection::metaPixel: data->metaPixelData.reset(); break;
    case ProductIntegrationSection::tiktokPixel: data->tiktokPixelData.reset(); break;
    case ProductIntegrationSection::googleSheets: data->googleSheetsData.reset(); break;
    case ProductIntegrationSection::paymentMethod: data->paymentMethodData.reset(); break;
  }
}

// ---- template ---------------------------------------------------------------

bool productTemplateEnabled(const quelva::Json& metadata) {
  if (!metadata.isObject()) return false;
  const quelva::Json value = metadata.value(QString::fromLatin1(kProductTemplateEnabledKey));
  // Only a JSON boolean true switches the page on; the string "true" or the number 1 gives false.
  return value.isBool() && value.toBool();
}

// Takes the first id, in the schema's order, that contains "product" in upper or lower case: from
// "home", "ProductDetails", "products" it is "ProductDetails". Without a match the first page is
// used, and a schema without pages throws, so entryAt(0) has an entry to read.
QString pickProductPageId(const TemplateSchema& schema) {
  if (schema.pages.isEmpty())
    throw LocalizedFailure([](const Translations& tables) { return tables.templateEditor().schemaWithoutPages(); });
  for (const auto& [id, page] : schema.pages)
    if (id.toLower().contains(QStringLiteral("product"))) return id;
  return schema.pages.entryAt(0).first;
}

// The smallest page the builder falls back on, with its three members present as empty objects.
quelva::Json productTemplateBlankPage() {
  quelva::Json page = quelva::Json::object();
  page.set(QStringLiteral("props"), quelva::Json::object());
  page.set(QStringLiteral("sections"), quelva::Json::object());
  page.set(QStringLiteral("layout"), quelva::Json::object());
  return page;
}

// Page and props follow different rules. A saved page replaces the fallback as a whole, while
// saved props are laid over the base key by key: base {a:1, b:2} with saved {b:3} gives {a:1,
// b:3}.
quelva::Json filterPageOnly(const std::optional<quelva::Json>& saved, const QString& pageId,
                            const quelva::Json& fallbackPage, const quelva::Json& baseProps) {
  quelva::Json page = fallbackPage;
  quelva::Json props = baseProps.isObject() ? baseProps : quelva::Json::object();
  if (saved && saved->isObject()) {
    const quelva::Json pages = saved->value(QStringLiteral("pages"));
    if (pages.isObject() && pages.contains(pageId)) page = pages.value(pageId);
    const quelva::Json savedProps = saved->value(QStringLiteral("props"));
    if (savedProps.isObject())
      for (const QString& key : savedProps.keys()) props.set(key, savedProps.value(key));
  }
  // Built anew with the one id, so other pages in the saved document are left out of the result.
  quelva::Json pages = quelva::Json::object();
  pages.set(pageId, page);
  quelva::Json out = quelva::Json::object();
  out.set(QStringLiteral("pages"), pages);
  out.set(QStringLiteral("props"), props);
  // What else the saved document holds (another client's keys) stays with it.
  if (saved) quelva::record::writeUnknownMembers(out, quelva::record::unknownMembersOf(*saved, {"pages", "props"}));
  return out;
}

// Keeps the schema's other members and makes sure that "pages" and "propsSchema" are objects,
// whatever was fetched. An id the fetched pages lack leaves "pages" empty.
quelva::Json reducedTemplateSchemaJson(const quelva::Json& rawSchema, const QString& pageId) {
  quelva::Json out = rawSchema.isObject() ? rawSchema : quelva::Json::object();
  quelva::Json pages = quelva::Json::object();
  const quelva::Json fetchedPages = out.value(QStringLiteral("pages"));
  if (fetchedPages.isObject() && fetchedPages.contains(pageId)) pages.set(pageId, fetchedPages.value(pageId));
  out.set(QStringLiteral("pages"), pages);
  const quelva::Json propsSchema = out.value(QStringLiteral("propsSchema"));
  out.set(QStringLiteral("propsSchema"), propsSchema.isObject() ? propsSchema : quelva::Json::object());
  return out;
}

// The typed counterpart of the JSON reduction above. The template editor's controller is given
// both forms, so a change to one belongs in the other.
TemplateSchema reducedTemplateSchema(const TemplateSchema& schema, const QString& pageId) {
  TemplateSchema out = schema;
  out.pages = {};
  if (const TemplatePageSchema* page = schema.pages.find(pageId)) out.pages.insert(pageId, *page);
  return out;
}

namespace {

ProductPageTemplate productPageTemplateFor(const TemplateFetchResult& fetched, const QString& pageId,
                                           const std::optional<quelva::Json>& saved,
                                           [[maybe_unused]] const Translations& texts) {
  // Checked before anything is built. On a reset the id can come from an earlier fetch, and the
  // page may no longer be in the schema fetched now.
  if (!fetched.schema.pages.contains(pageId))
    throw LocalizedFailure([](const Translations& tables) {
      return tables.merchantStoreProductsCreateView().fixedTexts().productPageNotFound();
    });
  const quelva::Json defaultsPages =
      fetched.defaults.isObject() ? fetched.defaults.value(QStringLiteral("pages")) : quelva::Json();
  quelva::Json fallback = defaultsPages.isObject() ? defaultsPages.value(pageId) : quelva::Json();
  // A default page that is missing, not an object or empty is replaced by the blank page.
  if (!fallback.isObject() || fallback.size() == 0) fallback = productTemplateBlankPage();
  const quelva::Json base = fetched.defaults.isObject() ? fetched.defaults.value(QStringLiteral("props")) : quelva::Json();
  ProductPageTemplate out;
  out.pageId = pageId;
  out.dataJson = filterPageOnly(saved, pageId, fallback, base);
  // Parsed from the JSON just built, so the typed data and the JSON describe the same document;
  // keep() in the holder updates the two together for the same reason.
  out.data = TemplateData::fromJson(out.dataJson);
  out.schema = reducedTemplateSchema(fetched.schema, pageId);
  out.schemaJson = reducedTemplateSchemaJson(fetched.rawSchema, pageId);
  const TemplatePageSchema* page = out.schema.pages.find(pageId);
  // Starts at the first breakpoint of the page's layout: with entries "lg" and "sm" in that order
  // it is "lg". A page without layout entries gets "sm".
  out.breakpoint = page && !page->layout.isEmpty() ? page->layout.entryAt(0).first : QStringLiteral("sm");
  return out;
}

}  // namespace

ProductPageTemplate prepareProductPageTemplate(const TemplateFetchResult& fetched,
                                               const std::optional<quelva::Json>& savedTemplateData,
                                               const Translations& texts) {
  std::optional<quelva::Json> saved;
  // Anything but an object is treated as nothing saved, which leaves the template's default page
  // and props.
  if (savedTemplateData && savedTemplateData->isObject()) saved = savedTemplateData;
  return productPageTemplateFor(fetched, pickProductPageId(fetched.schema), saved, texts);
}

ProductPageTemplate resetProductPageTemplate(const TemplateFetchResult& fetched, const std::optional<QString>& pageId,
                                             const Translations& texts) {
  // An id from an earlier preparation wins over picking, so the page stays the same even if the
  // picking rule would now choose another.
  const QString id = pageId ? *pageId : pickProductPageId(fetched.schema);
  // The defaults document stands in for saved data: its own page and props.
  return productPageTemplateFor(fetched, id, fetched.defaults, texts);
}

// ---- landing pages ----------------------------------------------------------

void landingPageCreated(ProductLandingPagesView& view, const quelva::ProductLandingPage& page) {
  // A page whose id is already listed is replaced where it stands, so a repeated call adds no
  // duplicate and does not change the order.
  auto found = std::find_if(view.pages.begin(), view.pages.end(),
                            [&](const quelva::ProductLandingPage& entry) { return entry.id == page.id; });
  if (found != view.pages.end())
    *found = page;
  else
    view.pages.append(page);
  // Leaves the creating state and selects the new page. Tab 1 goes with a selected page;
  // landingPageDeleted() returns to tab 0 when the list runs empty.
  view.creatingNewPage = false;
  view.selectedTab = 1;
  view.selectedId = page.id;
}

void landingPageRenamed(ProductLandingPagesView& view, const QString& id, const QString& name) {
  // An id that is not in the list changes nothing, and the selection is not touched.
  for (quelva::ProductLandingPage& entry : view.pages)
    if (entry.id == id) entry.name = name;
}

// Replaces the page's defaults as a whole, without merging them with the earlier ones.
void landingPageSaved(ProductLandingPagesView& view, const QString& id, const quelva::JsonObject& defaults) {
  for (quelva::ProductLandingPage& entry : view.pages)
    if (entry.id == id) entry.defaults = defaults;
}

void landingPageDeleted(ProductLandingPagesView& view, const QString& id) {
  // Removed before a new selection is made, so the deleted page cannot be picked again.
  view.pages.removeIf([&](const quelva::ProductLandingPage& entry) { return entry.id == id; });
  // Deleting a page that is not selected leaves the selection alone. With A, B, C listed and B
  // selected, deleting C keeps B, while deleting B moves the selection to A.
  if (view.selectedId != id) return;
  if (view.pages.isEmpty()) {
    view.selectedId.reset();
    view.selectedTab = 0;
    view.creatingNewPage = false;
  } else {
    view.selectedId = view.pages.first().id;
  }
}

// Gives the name to send, or nullopt when there is nothing to rename. Trimming comes first, so "
// Sale " typed over "Sale" counts as unchanged and blanks alone count as empty.
std::optional<QString> landingPageRenameTarget(const QString& current, const QString& typed) {
  const QString name = typed.trimmed();
  if (name.isEmpty() || name == current) return std::nullopt;
  return name;
}

}  // namespace ravureda
