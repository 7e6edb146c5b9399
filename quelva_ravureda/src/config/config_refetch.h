#pragma once
// After a start without the server, the remote configuration is fetched again
// as soon as the server is seen to answer: the realtime connection opens, or
// any request of the platform client succeeds. A fetch that fails is tried
// again after the realtime client's back-off (1 s doubling up to 10 s, with
// jitter), however the server answered it, and signs of the server in the
// meantime change nothing: the fetch's own reply is such a sign, and a reply
// that cannot be read as a configuration must not start the next fetch at
// once. One fetch at most is under way. Once one succeeds the configuration is
// kept by the repository, announced, and nothing more is watched or tried.

#include "quelva/configs/app_config.h"
#include "timing/clock.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

namespace quelva {
class ConfigRepository;
class HttpClient;
}  // namespace quelva

namespace transmit {
class Transmit;
}

namespace ravureda {

class ConfigRefetch final : public QObject {
  Q_OBJECT

 public:
  // `configs` and `client` outlive this object; `connection` may be null
  // (no realtime client was built) and, when given, outlives it too.
  ConfigRefetch(quelva::ConfigRepository& configs, quelva::HttpClient& client, transmit::Transmit* connection,
                QObject* parent = nullptr);
  ~ConfigRefetch() override;

  [[nodiscard]] bool isDone() const { return done_; }
  // A fetch is under way.
  [[nodiscard]] bool isFetching() const { return running_; }
  [[nodiscard]] int attempts() const { return attempts_; }

 signals:
  void configurationLoaded(const quelva::AppConfig& config);

 private:
  class ReplyWatch;

  // Ignored while a fetch runs or a retry waits: a burst of replies must not
  // start a burst of fetches.
  void serverAnswered();
  QCoro::Task<void> refetch();
  void stopWatching();

  quelva::ConfigRepository& configs_;
  quelva::HttpClient& client_;
  std::shared_ptr<ReplyWatch> watch_;
  QMetaObject::Connection connected_;
  bool running_ = false;
  bool done_ = false;
  int attempts_ = 0;
  timing::Timer retry_;
};

}  // namespace ravureda
