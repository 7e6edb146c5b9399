#pragma once
// The product's own shipping rule. A store with a selected country prices
// shipping per country: the side column shows the shipping price card, and
// its panel lists the store's price tables; any other store shows the
// shipping method card, whose panel lists the store's methods. Both panels
// choose by radio entries that write the editor holder's values at once, and
// reach the shipping settings' own forms, pages and delete confirmations.
// Deleting the chosen method or table leaves the product's choice as it was.

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/stores/views/product/product_side_panels.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quelva {
class ShippingPriceRepository;
}

namespace ravureda {

class ProductEditorBloc;
class ReravuzaStoresBloc;
class Router;
class ShippingPricesListCubit;
class ShippingSettingsBloc;

struct ProductShippingServices {
  // The store's methods, and the method form and rates dialogs; outlives
  // the views. None: the panels offer only the default entry.
  ReravuzaStoresBloc* stores = nullptr;
  // Pushes the price table pages; may be null.
  Router* router = nullptr;
  // None: the client's.
  quelva::ShippingPriceRepository* prices = nullptr;
  std::function<std::optional<quelva::Store>()> currentStore;
};

// The side column's card: the method card or the price card, as the store is.
class ProductShippingCard final : public QuelvaCard {
  Q_OBJECT

 public:
  // `editor` outlives the card.
  ProductShippingCard(ProductEditorBloc& editor, ProductShippingServices services, QWidget* parent = nullptr);

  [[nodiscard]] bool showsPrices() const { return prices_; }
  [[nodiscard]] QLabel* choiceLine() const { return choice_; }
  // Draws the current store's card; the editor calls it when the store may
  // have changed.
  void render();
  // The card's tap. The panel closes with the card.
  PanelRoute* openPanel();

 private:
  ProductEditorBloc& editor_;
  ProductShippingServices services_;
  QLabel* title_ = nullptr;
  QLabel* choice_ = nullptr;
  QWidget* tile_ = nullptr;
  bool prices_ = false;
  PanelKeeper panel_;
};

class ProductShippingMethodPanel final : public QWidget {
  Q_OBJECT

 public:
  ProductShippingMethodPanel(ProductEditorBloc& editor, ProductShippingServices services, QWidget* parent = nullptr);
  ~ProductShippingMethodPanel() override;

  [[nodiscard]] ShippingSettingsBloc* deletions() const { return deletions_.get(); }

 private:
  void render();

  ProductEditorBloc& editor_;
  ProductShippingServices services_;
  std::unique_ptr<ShippingSettingsBloc> deletions_;
  QVBoxLayout* entries_ = nullptr;
  int toldNotice_ = 0;
};

class ProductShippingPricePanel final : public QWidget {
  Q_OBJECT

 public:
  ProductShippingPricePanel(ProductEditorBloc& editor, ProductShippingServices services, QWidget* parent = nullptr);
  ~ProductShippingPricePanel() override;

  [[nodiscard]] ShippingPricesListCubit& list() const { return *list_; }
  [[nodiscard]] ShippingSettingsBloc* deletions() const { return deletions_.get(); }

 private:
  void render();
  void push(const std::optional<QString>& priceId);

  ProductEditorBloc& editor_;
  ProductShippingServices services_;
  std::unique_ptr<ShippingPricesListCubit> list_;
  std::unique_ptr<ShippingSettingsBloc> deletions_;
  QVBoxLayout* entries_ = nullptr;
  int toldNotice_ = 0;
};

}  // namespace ravureda
