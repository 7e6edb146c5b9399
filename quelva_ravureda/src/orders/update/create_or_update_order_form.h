#pragma once
// The one form that creates an order of the current store or edits one: a
// column of collapsible section cards over one working copy (OrderFormState)
// with a save in the title bar and at the bottom. Any host shows it (the
// orders screen's panel or sheet, the order editing screen); the host learns
// of each save through saved() and closes the form itself.

#include "quelva/places/country.h"
#include "quelva/places/state.h"
#include "quelva/shipping/shipping_price.h"
#include "quelva_ravureda/src/core/helpers/fetch_status.h"
#include "quelva_ravureda/src/core/latest_calculation.h"
#include "quelva_ravureda/src/orders/update/order_form_services.h"
#include "quelva_ravureda/src/orders/update/order_form_state.h"
#include "timing/clock.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QToolButton;
class QComboBox;

namespace ravureda {

class FormKey;
class FormTextField;
class OrderFormSection;

class CreateOrUpdateOrderForm final : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    std::optional<quelva::Order> order;  // none: create
    QWidget* leading = nullptr;          // taken; at the start of the title bar
    QWidget* trailing = nullptr;         // taken; after the save button
  };

  CreateOrUpdateOrderForm(OrderFormServices services, Options options, QWidget* parent = nullptr);
  ~CreateOrUpdateOrderForm() override;

  [[nodiscard]] const OrderFormState& state() const { return state_; }
  [[nodiscard]] FutureStatus saveStatus() const { return saveStatus_; }
  [[nodiscard]] bool isRecalculating() const { return calculation_.isRunning(); }
  [[nodiscard]] QScrollArea* scrollArea() const { return scroll_; }

  // Validates the fields and saves unless a save runs.
  void save();
  // Schedules the automatic price calculation 500 ms from now; a newer call
  // replaces a pending one, so a burst of changes sends one request.
  void triggerRecalculate();

  // The line operations the item cards call; lines are values.
  void replaceItem(int index, const quelva::OrderItem& item);
  void removeItem(int index);
  void addItem(const quelva::OrderItem& item);
  void setShippingType(quelva::ShippingType type);
  void setCustomFieldValue(const QString& id, const quelva::Json& value);
  void setManualTotal(const QString& text);

  // A product by id, fetched once per form.
  QCoro::Task<quelva::Product> getProduct(QString id);

 signals:
  // After each successful save: the saved order, and whether it was created.
  void saved(const quelva::Order& order, bool created);
  // Every change of the working copy.
  void stateChanged();

 private:
  void build(QWidget* leading, QWidget* trailing);
  QWidget* buildShipping();
  void renderShipping();
  void chooseCountry(const QString& code);
  void chooseState(const QString& code);
  void chooseCity(const QString& city);
  QCoro::Task<void> loadCountries();
  QCoro::Task<void> loadStates(QString countryCode);
  QCoro::Task<void> loadCities(QString countryCode, QString stateCode);
  QCoro::Task<void> loadShippingPriceTable(std::optional<QString> id);
  QCoro::Task<void> loadShippingPriceChoices();
  void updateGeoDataFiltering();
  [[nodiscard]] QStringList storeCountries() const;
  [[nodiscard]] bool usesBuiltInTable() const;
  void render();
  void renderItems();
  void renderCustomFields();
  void renderPricing();
  void renderHistory();
  void setSaveStatus(FutureStatus status);
  void changed();
  QCoro::Task<void> runSave();
  QCoro::Task<void> recalculateOnDemand();
  QCoro::Task<void> refreshShippingPriceTable();
  void applySaveFailure(std::exception_ptr error);
  [[nodiscard]] QList<quelva::CustomField> customFieldsConfig() const;
  void editManualTotal();
  void removeManualTotal();
  void addProduct();

  OrderFormServices services_;
  const std::optional<quelva::Order> givenOrder_;
  OrderFormState state_;
  FormKey* key_ = nullptr;
  FutureStatus saveStatus_;
  // The platform's pricing of the working copy, automatic and on demand.
  LatestCalculation<quelva::OrderPricing> calculation_;
  std::map<QString, quelva::Product> productCache_;
  QStringList shippingPriceIds_;
  std::optional<QString> selectedShippingPriceId_;
  std::optional<quelva::ShippingPrice> loadedShippingPrice_;

  QScrollArea* scroll_ = nullptr;
  QWidget* content_ = nullptr;
  QWidget* busyMark_ = nullptr;
  QVBoxLayout* alertSlot_ = nullptr;
  OrderFormSection* customerSection_ = nullptr;
  // Address sources: none while not asked for; an empty optional inside
  // the pair's second marks a failed request.
  bool countriesLoading_ = false;
  std::optional<QList<quelva::Country>> countries_;
  bool statesLoading_ = false;
  bool statesFailed_ = false;
  std::optional<QList<quelva::places::State>> states_;
  bool citiesLoading_ = false;
  bool citiesFailed_ = false;
  std::optional<QList<quelva::places::City>> cities_;
  std::optional<QString> loadedStateCode_;
  std::optional<QList<quelva::ShippingPrice>> shippingPriceChoices_;
  QStringList shippingPriceChoicesFor_;
  QComboBox* priceTableBox_ = nullptr;
  QComboBox* countryBox_ = nullptr;
  QComboBox* wilayaBox_ = nullptr;
  QComboBox* communeBox_ = nullptr;
  QComboBox* stateBox_ = nullptr;
  QComboBox* cityBox_ = nullptr;
  QList<QPushButton*> shippingTypeCards_;
  QLabel* shippingTypeError_ = nullptr;
  std::map<QString, FormTextField*> textFields_;
  OrderFormSection* shippingSection_ = nullptr;
  OrderFormSection* itemsSection_ = nullptr;
  OrderFormSection* customFieldsSection_ = nullptr;
  OrderFormSection* historySection_ = nullptr;
  OrderFormSection* controlSection_ = nullptr;
  QVBoxLayout* itemsList_ = nullptr;
  QVBoxLayout* customFieldsList_ = nullptr;
  QVBoxLayout* historyList_ = nullptr;
  QLabel* itemsTotalLabel_ = nullptr;
  QLabel* shippingLabel_ = nullptr;
  QLabel* discountLabel_ = nullptr;
  QLabel* finalAmountLabel_ = nullptr;
  QLabel* finalCaptionLabel_ = nullptr;
  QToolButton* removeTotalButton_ = nullptr;
  QToolButton* recalculateButton_ = nullptr;
  QPushButton* callButton_ = nullptr;
  QPushButton* messageButton_ = nullptr;
  QWidget* callRow_ = nullptr;
  std::map<QString, QWidget*> customFieldInputs_;
  // What the item cards and custom field inputs were last built from: they
  // are built again only when it changes, so typing keeps its focus.
  QString itemsBuiltFrom_;
  QString customFieldsBuiltFrom_;
  bool customFieldsOpenedOnce_ = false;
};

}  // namespace ravureda
