#pragma once
// The holder behind the Maystro send panel: the request being edited, the
// wilaya and commune chosen with the platform's communes of that wilaya,
// and the send. Communes are read once per wilaya choice (the panel's
// first one included); a failed read waits for the next choice.

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/maystro_delivery/maystro_records.h"
#include "quelva/places/state.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_session.h"

#include <functional>

namespace quelva {
class HttpClient;
}

namespace ravureda {

// The Maystro ids of a platform commune ("maystro" metadata): the commune's
// under "communeId", "territoryId" or "cid", the wilaya's under "wilayaId",
// "districtTerritoryId" or "sid".
[[nodiscard]] std::optional<QString> maystroCommuneId(const quelva::places::City& city);
[[nodiscard]] std::optional<QString> maystroWilayaId(const quelva::places::City& city);

class MaystroSendSession final : public CarrierSendSession {
  Q_OBJECT

 public:
  // The communes and the send go through the platform client `http`.
  MaystroSendSession(quelva::Order order, quelva::Store store, quelva::MaystroCreateOrderRequest request,
                     quelva::HttpClient& http, QObject* parent = nullptr);

  [[nodiscard]] const quelva::MaystroCreateOrderRequest& request() const { return request_; }
  [[nodiscard]] const QString& country() const { return country_; }
  [[nodiscard]] qint64 wilayaId() const { return wilayaId_; }
  [[nodiscard]] const QString& communeName() const { return communeName_; }
  [[nodiscard]] const QList<quelva::places::City>& communes() const { return communes_; }
  [[nodiscard]] bool isLoadingCommunes() const { return loading_; }
  [[nodiscard]] bool communesLoaded() const { return loaded_; }

  void edit(const std::function<void(quelva::MaystroCreateOrderRequest&)>& change);
  QCoro::Task<void> loadInitialCommunes();
  // A wilaya's two-digit code and name from the menu.
  void pickWilaya(const QString& code, const QString& name);
  void pickCommune(const QString& name);

 protected:
  [[nodiscard]] QString carrier() const override { return QString::fromLatin1(quelva::carrier_names::kMaystro); }
  QCoro::Task<void> sendParcel() override;
  QCoro::Task<void> recordKeptParcel(quelva::Json reply) override;
  [[nodiscard]] DispatchSendTexts sendTexts() const override;

 private:
  QCoro::Task<void> loadCommunes(qint64 wilaya);
  void applyCommune(const quelva::places::City& city);

  quelva::Store store_;
  quelva::MaystroCreateOrderRequest request_;
  quelva::HttpClient& http_;
  QString country_;
  qint64 wilayaId_ = 0;
  QString communeName_;
  QList<quelva::places::City> communes_;
  bool loading_ = false;
  bool loaded_ = false;
  bool initialLoadStarted_ = false;
  CarrierLoadTickets tickets_;
};

}  // namespace ravureda
