/*
 * Turns the messages of a store's landing pages channel into typed changes and emits them to
 * listeners. Each message goes through receive into readLandingPageChange, which yields either a
 * complete change or nothing. The channel itself is joined by a coroutine started in the
 * constructor and left from the destructor, or from the join if the object died first.
 */
#include "quelva/realtime/landing_page_events.h"

#include "quelva/core/json.h"
#include "quelva/realtime/realtime.h"
#include "quelva/realtime/realtime_crud_event.h"
#include "transmit_client/subscription.h"

namespace quelva {

namespace {

QCoro::Task<void> leaveLandingPagesChannel(std::shared_ptr<transmit::Subscription> subscription) {
  try {
    co_await subscription->deleteSubscription();
  } catch (const std::exception&) {
    // Best effort: the service drops the channel with the stream.
  }
}

}  // namespace

std::optional<LandingPageChange> readLandingPageChange(const Json& payload) {
  const std::optional<RealtimeCrudEvent> event = RealtimeCrudEvent::fromPayload(payload);
  if (!event || !event->data.isObject()) return std::nullopt;
  LandingPageChange change;
  // Settled before any page is parsed, so a deletion whose data is just {"id": "p7"} still reads;
  // its page stays unset.
  if (event->event == RealtimeCrudEvents::deleted) {
    // The text "p7" is kept as it is, the number 42 becomes "42", and a null id becomes an empty
    // text, which yields no change.
    const Json id = event->data.value(QStringLiteral("id"));
    // The platform's ids are texts; a number is taken in its text form.
    const QString text = id.isString() ? id.toString() : (id.isNull() ? QString() : id.dumpString());
    if (text.isEmpty()) return std::nullopt;
    change.kind = LandingPageChangeKind::deleted;
    change.pageId = text;
    return change;
  }
  // Deletions have already returned, so whatever is not created here is an update.
  change.kind = event->event == RealtimeCrudEvents::created ? LandingPageChangeKind::created
                                                            : LandingPageChangeKind::updated;
  try {
    change.page = ProductLandingPage::fromJson(event->data);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  change.pageId = change.page->id;
  // Keeps pageId from ever being empty in a returned change, even when a page parses without an
  // id.
  if (change.pageId.isEmpty()) return std::nullopt;
  return change;
}

StoreLandingPageEvents::StoreLandingPageEvents(Realtime& realtime, QString storeId) : storeId_(std::move(storeId)) {
  (void)join(QPointer<StoreLandingPageEvents>(this), QPointer<Realtime>(&realtime),
             Realtime::storeLandingPagesChannel(storeId_));
}

StoreLandingPageEvents::~StoreLandingPageEvents() {
  // Cut before the leave starts, so that a message arriving meanwhile cannot call receive on an
  // object under destruction.
  QObject::disconnect(listener_);
  if (subscription_) (void)leaveLandingPagesChannel(std::move(subscription_));
}

bool StoreLandingPageEvents::isJoined() const {
  // False while the join is pending, after it failed, and in any subscription status other than
  // Created.
  return subscription_ && subscription_->status() == transmit::SubscriptionStatus::Created;
}

void StoreLandingPageEvents::receive(const Json& payload) {
  if (std::optional<LandingPageChange> change = readLandingPageChange(payload)) emit changed(*change);
}

QCoro::Task<void> StoreLandingPageEvents::join(QPointer<StoreLandingPageEvents> self, QPointer<Realtime> realtime,
                                               QString channel) {
  // Declared outside the try: it stays null when subscribing throws, and the checks below then
  // find nothing to leave or listen to.
  std::shared_ptr<transmit::Subscription> subscription;
  try {
    auto pending = realtime->subscribe(channel);
    subscription = co_await std::move(pending);
  } catch (const std::exception&) {
    // Without the channel the list simply gets no live updates.
  }
  if (!self) {
    if (subscription) (void)leaveLandingPagesChannel(std::move(subscription));
    co_return;
  }
  if (!subscription) co_return;
  self->subscription_ = subscription;
  StoreLandingPageEvents* events = self.data();
  self->listener_ = QObject::connect(subscription.get(), &transmit::Subscription::message, events,
                                     [events](const nlohmann::ordered_json& payload) { events->receive(Json(payload)); });
}

}  // namespace quelva

#include "moc_landing_page_events.cpp"
