#pragma once
// The holder behind the Ecotrack send panel: the request being edited, the
// wilaya and commune chosen and the communes of that wilaya (from the
// built-in table for Algeria, else from the platform's cities), and the
// send with the sender's tag on the note.

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/ecotrack/ecotrack_order_create_request.h"
#include "quelva/places/state.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_session.h"

#include <functional>

namespace quelva {
class HttpClient;
}

namespace ravureda {

// The note as sent: none for no or an empty note, else "@", the first seven
// characters of the user's id, " \n" and the note.
[[nodiscard]] std::optional<QString> ecotrackTaggedNote(const std::optional<QString>& note, const QString& userId);

class EcotrackSendSession final : public CarrierSendSession {
  Q_OBJECT

 public:
  using UserId = std::function<std::optional<QString>()>;
  // The communes and the send go through the platform client `http`.
  EcotrackSendSession(quelva::Order order, quelva::Store store, quelva::EcotrackOrderCreateRequest request,
                      quelva::HttpClient& http, UserId signedInUserId, QObject* parent = nullptr);

  [[nodiscard]] const quelva::EcotrackOrderCreateRequest& request() const { return request_; }
  [[nodiscard]] const quelva::Store& store() const { return store_; }
  [[nodiscard]] const QString& country() const { return country_; }
  [[nodiscard]] const QList<quelva::places::City>& communes() const { return communes_; }
  [[nodiscard]] bool isLoadingCommunes() const { return loading_; }
  // Whether the store lets the parcel be prepared from the carrier's stock.
  [[nodiscard]] bool showsStock() const;

  // The merchant's edit of plain fields; the form keeps what it shows.
  void edit(const std::function<void(quelva::EcotrackOrderCreateRequest&)>& change);
  // The panel's first load; only when a wilaya is chosen, and only once.
  QCoro::Task<void> loadInitialCommunes();
  // A wilaya's code from the menu; the chosen one changes nothing.
  void pickWilaya(const QString& code);
  void pickCommune(const QString& name);

 protected:
  [[nodiscard]] QString carrier() const override { return QString::fromLatin1(quelva::carrier_names::kEcotrack); }
  QCoro::Task<void> sendParcel() override;
  QCoro::Task<void> recordKeptParcel(quelva::Json reply) override;
  [[nodiscard]] DispatchSendTexts sendTexts() const override;

 private:
  QCoro::Task<void> loadCommunes(qint64 wilaya);

  quelva::Store store_;
  quelva::EcotrackOrderCreateRequest request_;
  quelva::HttpClient& http_;
  UserId signedInUserId_;
  QString country_;
  QList<quelva::places::City> communes_;
  bool loading_ = false;
  bool initialLoadStarted_ = false;
  CarrierLoadTickets tickets_;
};

}  // namespace ravureda
