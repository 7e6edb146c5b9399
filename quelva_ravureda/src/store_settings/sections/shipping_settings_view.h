#pragma once
// The store's shipping page: its price tables, with the store's default
// among them, while the store has chosen a country; its legacy shipping
// methods otherwise. It follows the stores holder and its own list holder
// and sends their events; the page's own actions go through its holder.

#include "quelva/shipping/shipping_price.h"
#include "quelva_ravureda/i18n/strings.h"
#include "timing/clock.h"

#include <QList>
#include <QPointer>

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quelva {
struct ShippingMethod;
struct Store;
}  // namespace quelva

namespace ravureda {

class PageRegistry;
class ReravuzaStoresBloc;
class ShippingPricesListCubit;
class ShippingSettingsBloc;
class WindowedRows;

// Where the page's entries lead; what is not given is left out.
struct ShippingSettingsActions {
  // The price editor, in create mode without a table.
  std::function<void(const QString& storeId, const std::optional<quelva::ShippingPrice>& price)> openPriceEditor;
  // The legacy method form over `context`, for a new method without one; it
  // returns once the form is shown.
  std::function<void(QWidget* context, const QString& storeId, const std::optional<quelva::ShippingMethod>& method)>
      openMethodForm;
};

class ShippingSettingsView final : public QWidget {
  Q_OBJECT

 public:
  ShippingSettingsView(QString storeId, ReravuzaStoresBloc& stores, ShippingSettingsActions actions,
                       QWidget* parent = nullptr);
  ~ShippingSettingsView() override;

  [[nodiscard]] ShippingPricesListCubit& prices() const { return *prices_; }
  [[nodiscard]] ShippingSettingsBloc& bloc() const { return *bloc_; }
  [[nodiscard]] WindowedRows& priceRows() const { return *priceRows_; }

 private:
  void render();
  void buildLegacySection(const quelva::Store& store);
  void buildPricesSection(const quelva::Store& store);
  // Adds one of the section's own widgets, after those already added and
  // before the table rows; the next render deletes it.
  void placeInSection(QWidget* widget);
  QWidget* priceRow(const quelva::Store& store, const quelva::ShippingPrice& price);
  void confirmDeletePrice(const quelva::ShippingPrice& price);
  // After the method form opened: the current store again, 300 ms later.
  void refreshStoreSoon();

  QString storeId_;
  ReravuzaStoresBloc& stores_;
  ShippingSettingsActions actions_;
  std::unique_ptr<ShippingPricesListCubit> prices_;
  std::unique_ptr<ShippingSettingsBloc> bloc_;
  QWidget* loading_ = nullptr;
  QWidget* page_ = nullptr;
  QLabel* title_ = nullptr;
  QVBoxLayout* section_ = nullptr;
  // What a table's row shows: the table, whether it is the store's default,
  // whether it is being chosen, in which language.
  struct PriceRowStamp {
    quelva::ShippingPrice price;
    bool isDefault = false;
    bool selecting = false;
    AppLocale language{};
    bool operator==(const PriceRowStamp&) const = default;
  };
  // The tables' rows, built for those in sight.
  WindowedRows* priceRows_ = nullptr;
  QList<QPointer<QWidget>> sectionWidgets_;
  int toldNotice_ = 0;
  timing::Timer refreshTimer_;
};

// The delete confirmation of a legacy method over `context`; on "Delete"
// `bloc` deletes it. Returns at once.
void showDeleteShippingMethodDialog(QWidget* context, ShippingSettingsBloc& bloc, const quelva::ShippingMethod& method);
// The same for a price table: on "Delete" `bloc` deletes it. Returns at once.
void showDeleteShippingPriceDialog(QWidget* context, ShippingSettingsBloc& bloc, const quelva::ShippingPrice& price);
// How `bloc`'s last action ended, as a snack bar over `context`, once per
// ending: `told` keeps the last one told.
void showShippingSettingsNotice(QWidget* context, const ShippingSettingsBloc& bloc, int& told);

// Registers "ShippingSettingsView" (argument "storeId").
void registerShippingSettingsPage(PageRegistry& pages, ReravuzaStoresBloc& stores, ShippingSettingsActions actions);

}  // namespace ravureda
