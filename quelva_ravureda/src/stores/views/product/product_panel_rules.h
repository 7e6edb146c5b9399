#pragma once
// The pure rules behind the product editor's side panels: which shipping
// card a store gets, how the per-product integrations record is stored into,
// deleted from and summed up, how the product's own page is cut out of the
// storefront template, and how the editor's list of landing pages changes
// after a creation, a rename or a deletion. Nothing here talks to the
// platform or draws anything.

#include "quelva/core/json.h"
#include "quelva/product_landing_pages/product_landing_page.h"
#include "quelva/products/product_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/template/models/template_data.h"
#include "quelva_ravureda/src/template/models/template_schema.h"

#include <QList>
#include <QString>

#include <optional>

namespace ravureda {

class Translations;
struct TemplateFetchResult;

// ---- shipping --------------------------------------------------------------

// A store with a selected country prices shipping per country: the editor
// shows its shipping price card; any other store (or none) the method card.
[[nodiscard]] bool productUsesShippingPrices(const std::optional<quelva::Store>& store);

// ---- per-product integrations ---------------------------------------------

enum class ProductIntegrationSection { metaPixel, tiktokPixel, googleSheets, paymentMethod };

// The four sections, in the panel's order.
[[nodiscard]] const QList<ProductIntegrationSection>& productIntegrationSections();

// A section is set while its sub-record is present, whatever it holds.
[[nodiscard]] bool productIntegrationSet(const std::optional<quelva::IntegrationsData>& data,
                                         ProductIntegrationSection section);

// The section's name in `texts`.
[[nodiscard]] QString productIntegrationName(ProductIntegrationSection section, const Translations& texts);

// The Integrations card's line: the names of the set sections joined by
// " · ", or "No pixel enabled" when none is set (or there is no record).
[[nodiscard]] QString productIntegrationsSummaryLine(const std::optional<quelva::IntegrationsData>& data,
                                                     const Translations& texts);

// The section row's second line; none where the row has none (a pixel
// section that is not set).
[[nodiscard]] std::optional<QString> productIntegrationSubtitle(const std::optional<quelva::IntegrationsData>& data,
                                                                ProductIntegrationSection section,
                                                                const Translations& texts);

// Stores a record a data dialog saved into its section; the other four
// sub-records are kept. Without a record a new one holds only this one.
void storeProductIntegration(std::optional<quelva::IntegrationsData>& data, quelva::MetaPixelData record);
void storeProductIntegration(std::optional<quelva::IntegrationsData>& data, quelva::TiktokPixelData record);
void storeProductIntegration(std::optional<quelva::IntegrationsData>& data, quelva::GoogleSheetsData record);
void storeProductIntegration(std::optional<quelva::IntegrationsData>& data, quelva::PaymentMethodData record);
// Removes the section's sub-record only; nothing without a record.
void deleteProductIntegration(std::optional<quelva::IntegrationsData>& data, ProductIntegrationSection section);

// ---- the product's own page template --------------------------------------

// Metadata keys the storefront reads.
inline constexpr char kProductTemplateEnabledKey[] = "productTemplateEnabled";
inline constexpr char kProductTemplateDataKey[] = "templateData";

// Whether the metadata turns the product's own page on (absent or not a
// boolean: off).
[[nodiscard]] bool productTemplateEnabled(const quelva::Json& metadata);

// The product page of a schema: the first page whose id, in small letters,
// holds "product"; else the first page. A schema without pages throws.
[[nodiscard]] QString pickProductPageId(const TemplateSchema& schema);
// {"props": {}, "sections": {}, "layout": {}}: the page of a template whose
// defaults have none for the product page.
[[nodiscard]] quelva::Json productTemplateBlankPage();
// {"pages": {pageId: saved's page, else fallbackPage}, "props": baseProps
// overlaid with saved's "props"}, then saved's other members. A saved
// document without "pages" (or without the page) gives the fallback; without
// "props", the base alone.
[[nodiscard]] quelva::Json filterPageOnly(const std::optional<quelva::Json>& saved, const QString& pageId,
                                          const quelva::Json& fallbackPage, const quelva::Json& baseProps);
// The raw schema with "pages" holding the page alone and "propsSchema" as
// fetched (an empty object when absent).
[[nodiscard]] quelva::Json reducedTemplateSchemaJson(const quelva::Json& rawSchema, const QString& pageId);
[[nodiscard]] TemplateSchema reducedTemplateSchema(const TemplateSchema& schema, const QString& pageId);

// Everything the product page's editor is made from.
struct ProductPageTemplate {
  TemplateSchema schema;    // reduced to the product page
  quelva::Json schemaJson;  // reduced likewise
  TemplateData data;        // the page being edited, with the global props
  quelva::Json dataJson;    // the same as JSON: what the metadata keeps
  QString pageId;
  // The first breakpoint of the page; "sm" without layouts.
  QString breakpoint;
};

// For "Edit": the product's own page from `savedTemplateData` when it has
// one, else the template's default product page (or the blank page), with
// the template's global props under the saved ones. Throws when the schema
// has no product page ("Product page not found in template schema").
[[nodiscard]] ProductPageTemplate prepareProductPageTemplate(const TemplateFetchResult& fetched,
                                                             const std::optional<quelva::Json>& savedTemplateData,
                                                             const Translations& texts);
// For "Reset": the template's default product page alone, for `pageId`
// when one was picked before in the visit.
[[nodiscard]] ProductPageTemplate resetProductPageTemplate(const TemplateFetchResult& fetched,
                                                           const std::optional<QString>& pageId,
                                                           const Translations& texts);

// ---- landing pages inside the editor ---------------------------------------

// The landing-page side of the editor: the pages, which tab shows, and which
// page is in the editor.
struct ProductLandingPagesView {
  QList<quelva::ProductLandingPage> pages;
  std::optional<QString> selectedId;
  bool creatingNewPage = false;
  // 0: the product details; 1: the landing-page side.
  int selectedTab = 0;

  friend bool operator==(const ProductLandingPagesView&, const ProductLandingPagesView&) = default;
};

// A page the wizard made: it replaces the entry with its id, else it is
// appended; it is then shown in the editor.
void landingPageCreated(ProductLandingPagesView& view, const quelva::ProductLandingPage& page);
// The entry with the page's id gets the new name; nothing when none has it.
void landingPageRenamed(ProductLandingPagesView& view, const QString& id, const QString& name);
// The entry with the page's id gets the saved content.
void landingPageSaved(ProductLandingPagesView& view, const QString& id, const quelva::JsonObject& defaults);
// Every entry with the id goes. When it was the selected page the first
// remaining one is selected; with none left the product details show.
void landingPageDeleted(ProductLandingPagesView& view, const QString& id);
// The name a rename would send: the text trimmed, or none when that is the
// current name (nothing is sent then).
[[nodiscard]] std::optional<QString> landingPageRenameTarget(const QString& current, const QString& typed);

}  // namespace ravureda
