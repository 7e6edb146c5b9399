#pragma once
// The realtime item of the status bar: the connection's status with the
// number of subscribed channels and of messages received since the item
// started, blinking for a second when messages arrive. A click shows the
// figures and, while the connection is down or waiting to retry, reconnects.

#include "timing/clock.h"
#include "transmit_client/transmit_status.h"

#include <QSet>
#include <QToolButton>

#include <functional>

namespace quelva {
class Realtime;
}

namespace ravureda {

class AnimationController;

// The label: "Connected (3 • 42)"; without subscriptions the events are left
// out: "Connected (0)".
[[nodiscard]] QString realtimeStatusLabel(const QString& statusLabel, int subscriptions, qint64 events);

class RealtimeStatusItem final : public QToolButton {
  Q_OBJECT

 public:
  // `realtime` must outlive the item.
  explicit RealtimeStatusItem(quelva::Realtime& realtime, QWidget* parent = nullptr);
  ~RealtimeStatusItem() override;

  [[nodiscard]] transmit::TransmitStatus status() const { return status_; }
  [[nodiscard]] qint64 totalEvents() const { return totalEvents_; }
  [[nodiscard]] int knownChannelCount() const { return static_cast<int>(knownChannels_.size()); }
  [[nodiscard]] bool isBlinking() const { return blinking_; }
  // Times a blink started since the item was made.
  [[nodiscard]] int blinkCount() const { return blinkCount_; }

 private:
  void onMessage();
  void startBlink();
  void showStatistics();
  // True when the known channels changed; redraws only then.
  bool refreshChannels();
  void render();

  quelva::Realtime& realtime_;
  transmit::TransmitStatus status_ = transmit::TransmitStatus::Initializing;
  QSet<QString> knownChannels_;
  qint64 totalEvents_ = 0;
  AnimationController* blink_;
  bool blinking_ = false;
  int blinkCount_ = 0;
  timing::Timer blinkEnd_;
  timing::Timer channelCheck_;
  std::function<void()> removeMessageListener_;
};

}  // namespace ravureda
