#pragma once
// The holder of the two wilaya rate screens: the save of the store's default
// rates or of one legacy shipping method, after the one-second pause the
// screens keep before sending, and, for the method form, the copy of a
// carrier's fees into the rows. The screens keep the typed texts and hand
// over the rate list with each save. The store's default rates go through
// the store's saver, in turn with every other change of the store.

#include "quelva/shipping/shipping_method.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/helpers/fetch_status.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <variant>

namespace quelva {
class ShippingMethodRepository;
}  // namespace quelva

namespace ravureda {

class IntegrationSaver;
enum class RateCarrier;

// What a save writes: the store's `defaultShippingRates`, or a method's
// rates, new (no method) or edited.
struct ShippingRatesTarget {
  enum class Kind { storeDefaults, method };
  Kind kind = Kind::storeDefaults;
  QString storeId;
  // The edited method; none creates one (method kind only).
  std::optional<quelva::ShippingMethod> method;
  // The store's saver (store defaults only); it outlives the holder.
  IntegrationSaver* saver = nullptr;
};

struct ShippingRatesSaveState {
  FutureStatus status = FutureStatus::initial;
  std::exception_ptr error;
  // Set once a new method was created; the form then closes.
  std::optional<quelva::ShippingMethod> created;
  // The method as the last successful edit left it on the server.
  std::optional<quelva::ShippingMethod> updated;
  // A carrier copy runs.
  bool importing = false;
  // The last carrier copy's fees (entry i for wilaya i + 1, as long as the
  // carrier's answer); a new serial per copy, so the form lays each over the
  // rows once.
  int feesSerial = 0;
  QList<quelva::ShippingRate> fees;
  std::optional<RateCarrier> feesCarrier;
  // A copy that failed, told once by its serial.
  int importErrorSerial = 0;
  std::exception_ptr importError;

  bool operator==(const ShippingRatesSaveState& other) const;
};

namespace shipping_rates_event {
struct Save {
  QList<quelva::ShippingRate> rates;
  // The method's name (method kind only).
  QString name;
};
struct ImportFees {
  RateCarrier carrier;
  quelva::Store store;
};
}  // namespace shipping_rates_event
using ShippingRatesEvent = std::variant<shipping_rates_event::Save, shipping_rates_event::ImportFees>;

class ShippingRatesSaveBloc final : public Bloc<ShippingRatesSaveState, ShippingRatesEvent> {
  Q_OBJECT

 public:
  // The methods' repository defaults to the client's.
  explicit ShippingRatesSaveBloc(ShippingRatesTarget target, quelva::ShippingMethodRepository* methods = nullptr,
                                 QObject* parent = nullptr);

  [[nodiscard]] const ShippingRatesTarget& target() const { return target_; }

 protected:
  QCoro::Task<void> handle(ShippingRatesEvent event, Run run) override;
  // A press of Save while one runs is ignored.
  bool admit(const ShippingRatesEvent& event) override;

 private:
  QCoro::Task<void> save(shipping_rates_event::Save save, Run run);
  QCoro::Task<void> importFees(shipping_rates_event::ImportFees import, Run run);

  ShippingRatesTarget target_;
  quelva::ShippingMethodRepository* methods_;
};

}  // namespace ravureda
