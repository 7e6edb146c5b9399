#pragma once
#include "transmit_client/subscription.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace transmit {
class Transmit;
}

namespace quelva {

class StoreLandingPageEvents;
class StoreOrderEvents;
class UserImageGenerationEvents;

// The platform client's face of the realtime service: owns the connection,
// keeps the channels that the program asked for (the status bar lists them)
// and subscribes and unsubscribes by channel name.
class Realtime final : public QObject {
  Q_OBJECT

 public:
  using Subscriptions = std::vector<std::pair<QString, std::shared_ptr<transmit::Subscription>>>;

  explicit Realtime(std::unique_ptr<transmit::Transmit> transmit, QObject* parent = nullptr);
  ~Realtime() override;

  // Logs the connection's main status changes.
  void init();

  // Replaces an earlier subscription of the same channel. Completes once the
  // service answered or the connection did not come up in time; the returned
  // subscription's status tells which.
  QCoro::Task<std::shared_ptr<transmit::Subscription>> subscribe(QString channel);
  // Does nothing for a channel that is not subscribed.
  QCoro::Task<void> unsubscribe(QString channel);
  // Every channel still subscribed, one after the other: the end of a
  // session, while its token still authorises the requests. The screens'
  // own later unsubscribes then find nothing left to end.
  QCoro::Task<void> unsubscribeAll();

  // The store's order changes, read once for every screen: callers for the
  // same store share one stream (and one subscription) while any holds it.
  [[nodiscard]] std::shared_ptr<StoreOrderEvents> storeOrderEvents(const QString& storeId);
  // The user's image-generation changes, shared the same way.
  [[nodiscard]] std::shared_ptr<UserImageGenerationEvents> userImageGenerationEvents(const QString& userId);
  // The store's landing-page changes, shared the same way.
  [[nodiscard]] std::shared_ptr<StoreLandingPageEvents> storeLandingPageEvents(const QString& storeId);

  [[nodiscard]] transmit::Transmit& transmit() const { return *transmit_; }
  // In the order subscribed; an entry deleted through its own subscription
  // stays until the next subscribe or unsubscribe of its channel.
  [[nodiscard]] const Subscriptions& subscriptions() const { return subscriptions_; }

  // Channel names; ids are joined in as they are.
  [[nodiscard]] static QString userChannel(const QString& userId);
  [[nodiscard]] static QString userImageGenerationsChannel(const QString& userId);
  [[nodiscard]] static QString storeChannel(const QString& storeId);
  [[nodiscard]] static QString storeOrdersChannel(const QString& storeId);
  [[nodiscard]] static QString storeLandingPagesChannel(const QString& storeId);
  // A store's channel and its landing pages' carry storefront templates,
  // nested far deeper than other records.
  [[nodiscard]] static bool carriesTemplates(const QString& channel);

 private:
  std::unique_ptr<transmit::Transmit> transmit_;
  Subscriptions subscriptions_;
  std::vector<QMetaObject::Connection> statusConnections_;
  std::map<QString, std::weak_ptr<StoreOrderEvents>> orderEvents_;
  std::map<QString, std::weak_ptr<UserImageGenerationEvents>> generationEvents_;
  std::map<QString, std::weak_ptr<StoreLandingPageEvents>> landingPageEvents_;
};

}  // namespace quelva
