#pragma once
// Noest parcels, sent straight to the carrier's public API with the
// merchant's Noest credentials (no platform in between). The host is a
// setting of the deployment; the service talks to it through a plain HTTP
// client, so no platform header or token ever reaches it. The merchant's
// token travels in the request bodies and, percent-encoded, in the label
// address; it is never written to a log line.

#include "quelva/integrations/carrier_integrations.h"
#include "quelva/integrations/delivery/delivery_service.h"

#include <QUrl>

namespace quelva {

struct NoestOrderCreateRequest {
  std::optional<QString> reference;  // the order id when the dialog builds it
  QString client;
  QString phone;
  std::optional<QString> phone2;
  QString adresse;
  qint64 wilayaId = 0;  // 1 to 58
  QString commune;
  double montant = 0;
  std::optional<QString> remarque;
  QString produit;
  qint64 typeId = 1;  // 1 delivery, 2 exchange, 3 pick-up
  qint64 poids = 1;   // weight
  qint64 stopDesk = 0;  // 1: to a Noest station
  std::optional<QString> stationCode;
  qint64 stock = 0;                        // always 0
  QString quantite = QStringLiteral("1");  // always "1"
  std::optional<qint64> canOpen;           // none: not chosen

  // The weight as Noest receives it from the text the merchant typed: the
  // text read as a whole number; none when it is not one ("2.5", "abc", a
  // number beyond the integers), which is refused, never sent as a guess.
  [[nodiscard]] static std::optional<qint64> weightFromText(const QString& text);

  QUELVA_RECORD(NoestOrderCreateRequest, QF(reference), QF(client), QF(phone), QFK("phone_2", phone2),
                QF(adresse), QFK("wilaya_id", wilayaId), QF(commune), QF(montant), QF(remarque), QF(produit),
                QFK("type_id", typeId), QF(poids), QFK("stop_desk", stopDesk),
                QFK("station_code", stationCode), QF(stock), QF(quantite), QFK("can_open", canOpen))
};

// Success, with nothing more to say.
struct NoestOrderResponse {};

class NoestDeliveryService final : public DeliveryService<NoestDeliveryIntegration> {
 public:
  // `plainClient` has no base URL and no platform headers; `host` is the
  // carrier's API address ("https://..."), without a trailing path.
  NoestDeliveryService(NoestDeliveryIntegration integration, HttpClient& plainClient, QUrl host);

  [[nodiscard]] QString name() const override;

  // A reply without "success" true fails with "Error!: " and its message and
  // leaves the order alone; a successful one must carry a text "tracking".
  QCoro::Task<NoestOrderResponse> send(Order order, NoestOrderCreateRequest request);
  // Deletes the parcel at Noest; a reply that says "success" false is a
  // refusal ("Error!: " and its message).
  QCoro::Task<void> deleteParcel(Order order);
  // Deletes at Noest first, then clears the dispatch, so the order keeps it
  // while the carrier still has the parcel.
  QCoro::Task<void> detach(Order order) override;
  // The label's address on the carrier's host, made without a request.
  [[nodiscard]] QUrl getLabelUri(const Order& order) const;

 private:
  [[nodiscard]] QString endpoint(const char* path) const;
  // A reply of Noest's read whole, with the token masked wherever the
  // carrier repeated it: the reply is logged, shown in errors and kept in the
  // order's dispatch record.
  [[nodiscard]] Json maskedReply(const HttpResponse& reply) const;
  // `data` with the token masked wherever it appears.
  [[nodiscard]] Json masked(Json data) const;

  QUrl host_;
};

}  // namespace quelva
