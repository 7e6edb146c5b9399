/*
 * Carries one user's image generation changes from a realtime channel to Qt listeners. The
 * constructor starts a join that nobody awaits; it subscribes, stores the subscription and
 * connects its messages to receive, which passes on the object inside a change message. The
 * destructor cuts that connection and starts leaving the channel.
 */
#include "quelva/realtime/image_generation_events.h"

#include "quelva/core/quelva_log.h"
#include "quelva/realtime/realtime.h"
#include "quelva/realtime/realtime_crud_event.h"
#include "transmit_client/subscription.h"

#include <QDebug>

namespace quelva {

namespace {

QCoro::Task<void> leaveImageGenerationsChannel(std::shared_ptr<transmit::Subscription> subscription) {
  try {
    co_await subscription->deleteSubscription();
  } catch (const std::exception&) {
    // Best effort: the service drops the channel with the stream.
  }
}

}  // namespace

UserImageGenerationEvents::UserImageGenerationEvents(Realtime& realtime, QString userId) : userId_(std::move(userId)) {
  (void)join(QPointer<UserImageGenerationEvents>(this), QPointer<Realtime>(&realtime),
             Realtime::userImageGenerationsChannel(userId_));
}

UserImageGenerationEvents::~UserImageGenerationEvents() {
  QObject::disconnect(listener_);
  // Moved into the coroutine's own parameter, so the subscription lives until the leave has
  // finished, although this object is gone by then.
  if (subscription_) (void)leaveImageGenerationsChannel(std::move(subscription_));
}

bool UserImageGenerationEvents::isJoined() const {
  return subscription_ && subscription_->status() == transmit::SubscriptionStatus::Created;
}

void UserImageGenerationEvents::receive(const Json& payload) {
  const std::optional<RealtimeCrudEvent> event = RealtimeCrudEvent::fromPayload(payload);
  if (!event || !event->data.isObject()) return;
  emit changed(event->data);
}

QCoro::Task<void> UserImageGenerationEvents::join(QPointer<UserImageGenerationEvents> self, QPointer<Realtime> realtime,
                                                  QString channel) {
  std::shared_ptr<transmit::Subscription> subscription;
  try {
    auto pending = realtime->subscribe(channel);
    subscription = co_await std::move(pending);
  } catch (const std::exception& error) {
    QUELVA_CO_WARNING(lcQuelva).noquote() << "Image generation changes unavailable:" << channel << error.what();
  }
  // The object may have been destroyed during the await. Its destructor then found no
  // subscription_ to leave, so the leave has to happen here.
  if (!self) {
    if (subscription) (void)leaveImageGenerationsChannel(std::move(subscription));
    co_return;
  }
  if (!subscription) co_return;
  self->subscription_ = subscription;
  UserImageGenerationEvents* events = self.data();
  // events is also the connection's context object: Qt drops the connection when it is destroyed,
  // so the lambda's raw pointer is not used after that.
  self->listener_ = QObject::connect(subscription.get(), &transmit::Subscription::message, events,
                                     [events](const nlohmann::ordered_json& payload) { events->receive(Json(payload)); });
}

}  // namespace quelva

#include "moc_image_generation_events.cpp"
