#pragma once
// The holder behind the ZR Express send panel: the request being edited,
// the wilaya and commune chosen with the platform's communes of that wilaya
// and the ZR Express offices they list, and the send. Communes are read
// once per wilaya choice (the panel's first one included), the newest read
// winning; a failed read waits for the next choice.

#include "quelva/integrations/zrexpress/zrexpress_records.h"
#include "quelva/places/state.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_session.h"

#include <functional>

namespace ravureda {

// Whether the commune's "zrexpress" metadata lists an office ("hubIds").
[[nodiscard]] bool zrexpressCityHasOffice(const quelva::places::City& city);

class ZrexpressSendSession final : public CarrierSendSession {
  Q_OBJECT

 public:
  ZrexpressSendSession(quelva::Order order, quelva::Store store, quelva::ZrexpressParcelCreateRequest request,
                       QObject* parent = nullptr);

  [[nodiscard]] const quelva::ZrexpressParcelCreateRequest& request() const { return request_; }
  [[nodiscard]] const QString& country() const { return country_; }
  [[nodiscard]] qint64 selectedStateCode() const { return stateCode_; }
  [[nodiscard]] const QString& selectedCityName() const { return cityName_; }
  [[nodiscard]] const QList<quelva::places::City>& cities() const { return cities_; }
  [[nodiscard]] bool isLoadingCities() const { return loading_; }
  [[nodiscard]] bool citiesLoaded() const { return loaded_; }
  [[nodiscard]] bool stateHasHub() const { return stateHasHub_; }

  void edit(const std::function<void(quelva::ZrexpressParcelCreateRequest&)>& change);
  QCoro::Task<void> loadInitialCities();
  // A wilaya's two-digit code and name from the menu.
  void pickWilaya(const QString& code, const QString& name);
  QCoro::Task<void> pickCity(QString name);
  QCoro::Task<void> setPickup(bool on);

 protected:
  QCoro::Task<void> sendParcel() override;
  QCoro::Task<void> recordKeptParcel(quelva::Json reply) override;
  [[nodiscard]] DispatchSendTexts sendTexts() const override;

 private:
  QCoro::Task<void> loadCities(qint64 code);
  // The first office of the chosen wilaya's own record; none on any failure.
  QCoro::Task<std::optional<QString>> wilayaOffice();
  void applyCity(const quelva::places::City& city, const std::optional<QString>& office);

  quelva::Store store_;
  quelva::ZrexpressParcelCreateRequest request_;
  QString country_;
  qint64 stateCode_ = 0;
  QString cityName_;
  QList<quelva::places::City> cities_;
  bool loading_ = false;
  bool loaded_ = false;
  bool stateHasHub_ = false;
  bool initialLoadStarted_ = false;
  CarrierLoadTickets tickets_;
};

}  // namespace ravureda
