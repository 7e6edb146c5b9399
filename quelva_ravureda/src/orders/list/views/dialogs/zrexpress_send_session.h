#pragma once
// The holders behind the ZR Express forms: the request being edited, the
// wilaya and commune chosen with the platform's communes of that wilaya and
// the ZR Express offices they list, and the send. The send panel's holder
// and the bulk edit dialog's follow their own rules for a change of wilaya
// or commune and for what a commune read preselects; both read communes
// once per wilaya choice (the form's first one included), the newest read
// winning, and a failed read waits for the next choice.

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/zrexpress/zrexpress_records.h"
#include "quelva/places/state.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_session.h"

#include <functional>

namespace quelva {
class HttpClient;
}

namespace ravureda {

// Whether the commune's "zrexpress" metadata lists an office ("hubIds").
[[nodiscard]] bool zrexpressCityHasOffice(const quelva::places::City& city);

// What both ZR Express forms read and change. A description shorter than
// two characters opens as "**".
class ZrexpressRequestSession : public CarrierSendSession {
  Q_OBJECT

 public:
  [[nodiscard]] const quelva::ZrexpressParcelCreateRequest& request() const { return request_; }
  [[nodiscard]] const QString& country() const { return country_; }
  [[nodiscard]] qint64 selectedStateCode() const { return stateCode_; }
  [[nodiscard]] const QString& selectedCityName() const { return cityName_; }
  [[nodiscard]] const QList<quelva::places::City>& cities() const { return cities_; }
  [[nodiscard]] bool isLoadingCities() const { return loading_; }
  [[nodiscard]] bool citiesLoaded() const { return loaded_; }

  void edit(const std::function<void(quelva::ZrexpressParcelCreateRequest&)>& change);
  QCoro::Task<void> loadInitialCities();
  // A wilaya's two-digit code and name from the menu.
  virtual void pickWilaya(const QString& code, const QString& name) = 0;
  virtual QCoro::Task<void> pickCity(QString name) = 0;

 protected:
  // The communes and the send go through the platform client `http`.
  ZrexpressRequestSession(quelva::Order order, quelva::Store store, quelva::ZrexpressParcelCreateRequest request,
                          quelva::HttpClient& http, QObject* parent);

  // Reads the communes of wilaya `code` (none for 0) and applies them.
  virtual QCoro::Task<void> loadCities(qint64 code) = 0;
  // The communes of wilaya `code` for the read numbered `ticket`, the list
  // shown loading meanwhile. None for wilaya 0 (the list emptied), a failed
  // read (the list emptied and not counted as read), and a read no longer
  // wanted (the holder gone or a newer read); the caller checks that it
  // stands before going on.
  QCoro::Task<std::optional<QList<quelva::places::City>>> readCities(qint64 code, int ticket);
  // The first office of the chosen wilaya's own record; none on any failure.
  QCoro::Task<std::optional<QString>> wilayaOffice();
  // The address takes the commune's name and territory ids, the request
  // `office` as its hub; a missing id clears what was there.
  void applyCity(const quelva::places::City& city, const std::optional<QString>& office);
  // The chosen wilaya is a new one: no communes read for it yet.
  void startWilaya(qint64 code);

  [[nodiscard]] QString carrier() const override { return QString::fromLatin1(quelva::carrier_names::kZrexpress); }
  QCoro::Task<void> sendParcel() override;
  QCoro::Task<void> recordKeptParcel(quelva::Json reply) override;
  [[nodiscard]] DispatchSendTexts sendTexts() const override;

  quelva::Store store_;
  quelva::ZrexpressParcelCreateRequest request_;
  quelva::HttpClient& http_;
  QString country_;
  qint64 stateCode_ = 0;
  QString cityName_;
  QList<quelva::places::City> cities_;
  bool loading_ = false;
  bool loaded_ = false;
  bool initialLoadStarted_ = false;
  CarrierLoadTickets tickets_;
};

// The send panel's holder. A new wilaya empties the commune and its
// territory ids and sets the district to the wilaya's name, keeping the
// city code and the office; a chosen commune without an office takes the
// wilaya's; a read preselects the commune of the city code, else of the
// city's name, and tells whether the wilaya has an office.
class ZrexpressSendSession final : public ZrexpressRequestSession {
  Q_OBJECT

 public:
  ZrexpressSendSession(quelva::Order order, quelva::Store store, quelva::ZrexpressParcelCreateRequest request,
                       quelva::HttpClient& http, QObject* parent = nullptr);

  [[nodiscard]] bool stateHasHub() const { return stateHasHub_; }

  void pickWilaya(const QString& code, const QString& name) override;
  QCoro::Task<void> pickCity(QString name) override;
  QCoro::Task<void> setPickup(bool on);

 protected:
  QCoro::Task<void> loadCities(qint64 code) override;

 private:
  bool stateHasHub_ = false;
};

// The holder of the ZR Express bulk send's edit dialog; it sends nothing
// (the dialog gives its request back). A new wilaya changes the state code
// alone: the address, the city code and the office stay until a commune is
// chosen. A chosen commune gives the address its name and ids, the request
// its office and city code from the commune's own data, each cleared when
// missing. A read preselects the commune of the city code, else of the
// city's name ignoring case, taking the wilaya's office when the commune
// has none; with no such commune the request stays as it is.
class ZrexpressEditSession final : public ZrexpressRequestSession {
  Q_OBJECT

 public:
  ZrexpressEditSession(quelva::Order order, quelva::Store store, quelva::ZrexpressParcelCreateRequest request,
                       quelva::HttpClient& http, QObject* parent = nullptr);

  void pickWilaya(const QString& code, const QString& name) override;
  QCoro::Task<void> pickCity(QString name) override;

 protected:
  QCoro::Task<void> loadCities(qint64 code) override;
};

}  // namespace ravureda
