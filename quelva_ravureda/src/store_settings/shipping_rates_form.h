#pragma once
// The two screens that edit 58 wilaya rate pairs around the rates table:
// StoreShippingRatesView (the store's default rates, saved into the store)
// and ShippingMethodForm (one legacy shipping method with its name, saved
// as the method, and the copy of a connected carrier's fees). Both keep the
// typed texts in their model; their holder waits one second, then saves.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace quelva {
struct ShippingMethod;
struct Store;
}  // namespace quelva

namespace ravureda {

class IntegrationSaver;
class PageRegistry;
class ReravuzaStoresBloc;
class ShippingRatesModel;
class ShippingRatesSaveBloc;
class ShippingRatesView;
enum class RateCarrier;

class ShippingRatesForm : public QWidget {
  Q_OBJECT

 public:
  ~ShippingRatesForm() override;

  [[nodiscard]] ShippingRatesSaveBloc& bloc() const { return *bloc_; }
  [[nodiscard]] ShippingRatesModel& model() const { return *model_; }
  [[nodiscard]] ShippingRatesView& ratesView() const { return *rates_; }
  [[nodiscard]] QPushButton* saveButton() const { return save_; }
  [[nodiscard]] QToolButton* resetButton() const { return reset_; }
  // The method's name; null on the store page.
  [[nodiscard]] QLineEdit* nameField() const { return name_; }
  // The method form's rates menu, built for its current store; null on the
  // store page.
  [[nodiscard]] QMenu* ratesMenu() const { return menu_; }

  // Save is ignored while one runs.
  void save();
  // The rows back to the source: the method the form opened with, or the
  // store the page holds now.
  void reset();
  // The copy of a connected carrier's fees into the rows (the method form).
  void importFees(RateCarrier carrier);

 protected:
  // The method form: `method` none for a new one; `stores` gives the current
  // store's carriers; `close` closes its dialog after a creation.
  ShippingRatesForm(QString storeId, const std::optional<quelva::ShippingMethod>& method, ReravuzaStoresBloc* stores,
                    std::function<void()> close, QWidget* parent);
  // The store page; `saver` (the store's saver) outlives the form.
  ShippingRatesForm(const quelva::Store& store, IntegrationSaver& saver, QWidget* parent);

  // The store the page holds (after a save, the saved one); reset reads it.
  void holdStore(const quelva::Store& store);

 private:
  void build();
  void render();
  void rebuildMenu();

  QString storeId_;
  std::unique_ptr<quelva::ShippingMethod> method_;
  std::unique_ptr<quelva::Store> store_;
  ReravuzaStoresBloc* stores_ = nullptr;
  std::function<void()> close_;
  bool methodForm_ = false;
  std::unique_ptr<ShippingRatesModel> model_;
  std::unique_ptr<ShippingRatesSaveBloc> bloc_;
  QLabel* title_ = nullptr;
  QToolButton* reset_ = nullptr;
  QPushButton* save_ = nullptr;
  QWidget* saveLogo_ = nullptr;
  QWidget* errorCard_ = nullptr;
  QLabel* errorText_ = nullptr;
  QLineEdit* name_ = nullptr;
  ShippingRatesView* rates_ = nullptr;
  QToolButton* menuButton_ = nullptr;
  QWidget* menuLogo_ = nullptr;
  QMenu* menu_ = nullptr;
  // What render() has told already.
  int toldStatus_ = 0;
  int toldFees_ = 0;
  int toldImportError_ = 0;
  bool created_ = false;
};

// The store's default rates, edited for `store`.
class StoreShippingRatesView final : public ShippingRatesForm {
  Q_OBJECT

 public:
  // Saves through `saver`, the store's saver, which outlives the view.
  StoreShippingRatesView(const quelva::Store& store, IntegrationSaver& saver, QWidget* parent = nullptr);
  // A newer record of the store (after a save); the rows keep their texts.
  void setStore(const quelva::Store& store) { holdStore(store); }
};

// The page at "shipping_rates" for a store without a country: the loading
// logo until the stores holder has a current store, then its view.
class StoreShippingRatesPage final : public QWidget {
  Q_OBJECT

 public:
  explicit StoreShippingRatesPage(ReravuzaStoresBloc& stores, QWidget* parent = nullptr);
  [[nodiscard]] StoreShippingRatesView* view() const { return view_; }

 private:
  void render();

  ReravuzaStoresBloc& stores_;
  QWidget* loading_ = nullptr;
  StoreShippingRatesView* view_ = nullptr;
};

class ShippingMethodForm final : public ShippingRatesForm {
  Q_OBJECT

 public:
  ShippingMethodForm(QString storeId, const std::optional<quelva::ShippingMethod>& method, ReravuzaStoresBloc& stores,
                     std::function<void()> close, QWidget* parent = nullptr);
};

// Opens the method form over `context` in a dialog and returns at once.
void showShippingMethodDialog(QWidget* context, ReravuzaStoresBloc& stores, const QString& storeId,
                              const std::optional<quelva::ShippingMethod>& method);
// The store's default rates page in a dialog over `context`.
void showDefaultShippingMethodDialog(QWidget* context, ReravuzaStoresBloc& stores);

// Registers "StoreShippingRatesPage".
void registerStoreShippingRatesPage(PageRegistry& pages, ReravuzaStoresBloc& stores);

}  // namespace ravureda
