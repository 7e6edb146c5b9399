#pragma once
// Panels that ask the merchant for one record: a store, a product of a
// store, or a landing-page template of the current store. Each completes
// with the chosen record, or with none when the panel closes without one.

#include "quelva/product_landing_page_templates/product_landing_page_template.h"
#include "quelva/products/product.h"
#include "quelva/stores/store.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>
#include <stdexcept>

class QWidget;

namespace quelva {
class ProductRepository;
class ProductLandingPageTemplateRepository;
}  // namespace quelva

namespace ravureda {

// What the pickers read of the stores state and change in it.
class PickerStores {
 public:
  virtual ~PickerStores() = default;
  // The stores as loaded, in their order.
  [[nodiscard]] virtual QList<quelva::Store> stores() const = 0;
  [[nodiscard]] virtual std::optional<quelva::Store> currentStore() const = 0;
  // Makes `store` the current store of the whole application.
  virtual void setCurrentStore(const quelva::Store& store) = 0;
};

struct RecordPickerServices {
  PickerStores* stores = nullptr;
  quelva::ProductRepository* products = nullptr;
  quelva::ProductLandingPageTemplateRepository* templates = nullptr;
};

// The template picker was asked for outside a store.
struct NoCurrentStoreError : std::runtime_error {
  NoCurrentStoreError() : std::runtime_error("the template picker needs a current store") {}
};

// The list is read once, when the panel opens.
QCoro::Task<std::optional<quelva::Store>> showStorePicker(QWidget* context, RecordPickerServices services);

// Without `storeId` the merchant first chooses a store, which becomes the
// current store even when no product is then chosen. Lists the first 10
// products of the store, narrowed on the server by the search text.
QCoro::Task<std::optional<quelva::Product>> showProductPicker(QWidget* context, RecordPickerServices services,
                                                              std::optional<QString> storeId = std::nullopt);

// Without a current store it tells the merchant, opens nothing and throws
// NoCurrentStoreError.
QCoro::Task<std::optional<quelva::ProductLandingPageTemplate>> showTemplatePicker(QWidget* context,
                                                                                  RecordPickerServices services);

}  // namespace ravureda
