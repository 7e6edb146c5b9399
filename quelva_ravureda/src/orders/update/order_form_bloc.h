#pragma once
// The order form's holder: the working copy and what the form offers to
// choose from (address records, shipping price tables, the custom fields of
// the lines' products), the platform's pricing of the working copy
// (automatic, 500 ms after the last change that moves a price, and on
// demand) and the save. The views send edits and render state().

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/latest_calculation.h"
#include "quelva_ravureda/src/orders/update/order_form_event.h"
#include "quelva_ravureda/src/orders/update/order_form_services.h"
#include "quelva_ravureda/src/orders/update/order_form_state.h"

#include <map>
#include <optional>

namespace ravureda {

class OrderFormBloc final : public Bloc<OrderFormState, OrderFormEvent> {
  Q_OBJECT

 public:
  // `order` none: the form creates one. The address start-up and the shipping
  // price table are asked for in a later turn of the event loop.
  OrderFormBloc(OrderFormServices services, std::optional<quelva::Order> order, QObject* parent = nullptr);
  ~OrderFormBloc() override;

  [[nodiscard]] const OrderFormServices& services() const { return services_; }
  // The order the host gives the form (its history and discount are shown).
  [[nodiscard]] const std::optional<quelva::Order>& givenOrder() const { return state().given; }
  // An automatic calculation waits for its reply.
  [[nodiscard]] bool isRecalculating() const { return calculation_.isRunning(); }
  // The codes of the countries the store sells to, upper case.
  [[nodiscard]] QStringList storeCountries() const;
  // Whether the address is chosen from the built-in table of Algeria rather
  // than from the platform's records.
  [[nodiscard]] bool usesBuiltInTable() const;

  // A product by id, fetched once for the form (the line cards' editor).
  QCoro::Task<quelva::Product> product(QString id);

 signals:
  // After each successful save: the saved order, and whether it was created.
  void saved(const quelva::Order& order, bool created);
  // The outcome of a calculation asked for on demand; the failure is a text
  // in the current language.
  void recalculated(const quelva::OrderPricing& pricing);
  void recalculationFailed(const QString& message);

 protected:
  QCoro::Task<void> handle(OrderFormEvent event, Run run) override;
  bool admit(const OrderFormEvent& event) override;

 private:
  // What an edit asks for after it is applied.
  struct After {
    bool recalculate = false;
    bool refreshTables = false;
  };
  void start();
  void apply(const Run& run, OrderFormState next, After after);
  // A pure edit of the working copy; none when the event is not one.
  std::optional<After> edit(OrderFormState& next, const OrderFormEvent& event);
  QCoro::Task<void> save(Run run);
  QCoro::Task<void> recalculateOnDemand();
  QCoro::Task<void> loadCountries();
  QCoro::Task<void> loadStates(QString countryCode);
  QCoro::Task<void> loadCities(QString countryCode, QString stateCode);
  QCoro::Task<void> refreshShippingPriceTable();
  QCoro::Task<void> loadShippingPriceChoices();
  QCoro::Task<void> loadShippingPriceTable(std::optional<QString> id);
  // Loads the platform's states when the address needs them and none came.
  void ensureStates();
  void updateGeoDataFiltering();
  [[nodiscard]] QList<quelva::CustomField> customFieldsConfig(const QList<quelva::OrderItem>& items) const;
  [[nodiscard]] bool usesBuiltInTable(const OrderFormState& state) const;

  OrderFormServices services_;
  LatestCalculation<quelva::OrderPricing> calculation_;
  std::map<QString, quelva::Product> productCache_;
  bool statesLoading_ = false;
  bool citiesLoading_ = false;
  std::optional<QString> loadedStateCode_;
  QStringList shippingPriceChoicesFor_;
  // A save waits in the queue: a second press before it starts is dropped too.
  bool saveQueued_ = false;
};

}  // namespace ravureda
