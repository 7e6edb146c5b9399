/*
 * Signs that the server answers reach serverAnswered() from ReplyWatch or the connection's
 * "connected" signal, and it lets one through to refetch() only when nothing is running, waiting
 * or done. refetch() is a coroutine that ends either in stopWatching() and the signal, or in a
 * timer that calls it again. The flags running_ and done_ and the timer retry_ hold the whole
 * state between these steps.
 */
#include "quelva_ravureda/src/config/config_refetch.h"

#include "quelva/configs/config_repository.h"
#include "quelva/core/http_client.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "transmit_client/transmit.h"
#include "transmit_client/transmit_backoff.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

namespace ravureda {

// Reports each successful reply to its owner. It is held by the HTTP client
// too, so it must not reach the owner once the owner is gone.
class ConfigRefetch::ReplyWatch final : public quelva::HttpInterceptor {
 public:
  explicit ReplyWatch(ConfigRefetch* owner) : owner_(owner) {}
  void onResponse(const quelva::HttpResponse&) override {
    // Later in the loop: the reply's own caller gets it first, and the fetch
    // never starts from inside another request's handling.
    QPointer<ConfigRefetch> owner = owner_;
    QTimer::singleShot(0, owner, [owner] {
      if (owner) owner->serverAnswered();
    });
  }
  // The client may still hold its shared pointer after this; a later reply then finds a null owner
  // and does nothing.
  void release() { owner_ = nullptr; }

 private:
  QPointer<ConfigRefetch> owner_;
};

ConfigRefetch::ConfigRefetch(quelva::ConfigRepository& configs, quelva::HttpClient& client,
                             transmit::Transmit* connection, QObject* parent)
    : QObject(parent), configs_(configs), client_(client), watch_(std::make_shared<ReplyWatch>(this)) {
  if (configs_.config()) {
    done_ = true;
    return;
  }
  client_.addInterceptor(watch_);
  if (connection) {
    connected_ = connection->on(QStringLiteral("connected"), [this] { serverAnswered(); });
    // A connection already open gave its signal before the handler was attached. The zero timer
    // keeps the fetch out of the constructor, so the creator can connect to configurationLoaded
    // first.
    if (connection->status() == transmit::TransmitStatus::Connected) {
      QTimer::singleShot(0, this, &ConfigRefetch::serverAnswered);
    }
  }
}

ConfigRefetch::~ConfigRefetch() { stopWatching(); }

// Runs on success and again from the destructor, hence the null check on watch_.
void ConfigRefetch::stopWatching() {
  retry_.cancel();
  if (watch_) {
    watch_->release();
    client_.removeInterceptor(watch_);
    watch_.reset();
  }
  QObject::disconnect(connected_);
}

void ConfigRefetch::serverAnswered() {
  if (running_ || done_ || retry_.isActive()) return;
  refetch();
}

QCoro::Task<void> ConfigRefetch::refetch() {
  // The object may be destroyed while the fetch is awaited, so both outcomes check this pointer
  // before touching a member.
  QPointer<ConfigRefetch> self(this);
  running_ = true;
  ++attempts_;
  try {
    quelva::AppConfig config = co_await configs_.fetch();
    if (!self) co_return;
    // State is settled before the signal, so a slot already sees isDone() true and isFetching()
    // false.
    running_ = false;
    done_ = true;
    stopWatching();
    QUELVA_CO_INFO(lcApp, "ConfigProvider: remote configuration loaded after an offline start");
    emit configurationLoaded(config);
  } catch (const std::exception& error) {
    if (!self) co_return;
    running_ = false;
    const auto delay = transmit::reconnectDelay(attempts_, transmit::BackoffSettings{}, transmit::defaultRandomInt());
    QUELVA_CO_INFO(lcApp).noquote() << "ConfigProvider: remote configuration still unavailable:" << error.what()
                        << QStringLiteral("(next try in %1 ms)").arg(delay.count());
    // Calls refetch() directly: a retry needs no new sign of the server.
    retry_ = timing::clock().singleShot(delay, this, [this] { refetch(); });
  }
}

}  // namespace ravureda

#include "moc_config_refetch.cpp"
