#pragma once
// A one-product storefront page of a store; its content is a storefront
// template document kept in defaults.
#include "quelva/core/record.h"
#include "quelva/product_landing_page_templates/product_landing_page_template.h"
#include "quelva/products/product.h"
#include "quelva/stores/store.h"

namespace quelva {

struct ProductLandingPage {
  QString id;
  DateTime createdAt;
  DateTime updatedAt;
  QString name;
  std::optional<QString> description;
  std::optional<QString> templateId;
  std::optional<JsonObject> schema;
  JsonObject defaults;
  QString productId;
  QString storeId;
  std::optional<ProductLandingPageTemplate> template_;
  std::optional<Product> product;
  std::optional<Store> store;
  // The page's lite orders report, fetched on its own: never part of the
  // page's JSON.
  std::optional<LiteOrdersReport> lor;

  QUELVA_RECORD(ProductLandingPage, QF(id), QF(createdAt), QF(updatedAt), QF(name), QF(description), QF(templateId),
                QF(schema), QF(defaults), QF(productId), QF(storeId), QFK("template", template_),
                QF(product), QF(store), QF(lor).notInJson())
};

struct ProductLandingPageCreate {
  QString name;
  std::optional<QString> description;
  std::optional<QString> templateId;
  std::optional<JsonObject> schema;
  // The initial template document.
  JsonObject defaults;
  QString productId;
  // The screens always give it.
  std::optional<QString> storeId;

  QUELVA_RECORD(ProductLandingPageCreate, QF(name), QF(description), QF(templateId), QF(schema), QF(defaults),
                QF(productId), QF(storeId))
};

struct ProductLandingPageUpdate {
  std::optional<QString> name;
  std::optional<QString> description;
  std::optional<QString> templateId;
  // No screen sets it: it is sent only as a null named in setToNull.
  std::optional<JsonObject> schema;
  // The whole new template document when the page content is saved.
  std::optional<JsonObject> defaults;
  std::optional<QString> productId;
  std::optional<QString> storeId;
  QStringList setToNull;

  QUELVA_RECORD(ProductLandingPageUpdate, QF(name), QF(description), QF(templateId), QF(schema), QF(defaults),
                QF(productId), QF(storeId), QF(setToNull).notInJson())
};

}  // namespace quelva
