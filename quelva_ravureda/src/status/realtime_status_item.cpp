/*
 * Shows the realtime connection as one tool button whose icon, colour, text and tooltip are
 * redrawn together by render(). Three sources feed it: the connection's status signal, a message
 * listener that counts events and starts the blink, and a check of the subscribed channels every
 * second. The blink is an animation running to and fro until a separate one-second timer ends it.
 * A click shows the figures and may start a reconnect that runs on without blocking the window.
 */
#include "quelva_ravureda/src/status/realtime_status_item.h"

#include "quelva/core/json_raw.h"
#include "quelva/realtime/realtime.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_status_bar.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/status/request_status_view.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "transmit_client/transmit.h"

#include <QPointer>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using transmit::TransmitStatus;

struct RealtimeStatusLook {
  LineIcon icon;
  QColor color;
  QString label;
  QString tooltipHead;
  // The word of the statistics notification, English in every language.
  QString word;
};

// Texts and colours are looked up afresh on each call, so a language or theme change takes effect
// at the next drawing.
RealtimeStatusLook realtimeStatusLook(TransmitStatus status) {
  const auto& texts = LocaleSettings::instance().currentTranslations().statusBar();
  const auto& rt = texts.realtime();
  const auto& words = texts.status();
  const ThemeRoles& roles = currentTheme().roles;
  switch (status) {
    case TransmitStatus::Initializing:
      return {LineIcon::infoOutline, roles.neutral, rt.initializing(), rt.initializingTooltip(),
              words.initializing()};
    case TransmitStatus::Connecting:
      return {LineIcon::systemUpdate, roles.warning, rt.connecting(), rt.connectingTooltip(),
              words.connecting()};
    case TransmitStatus::Connected:
      return {LineIcon::check, roles.success, rt.connected(), rt.connectedTooltip(), words.connected()};
    case TransmitStatus::Disconnected:
      return {LineIcon::close, roles.danger, rt.disconnected(), rt.disconnectedTooltip(),
              words.disconnected()};
    case TransmitStatus::Reconnecting:
      // Leaves the switch for the return below it, which thereby also covers a value outside the
      // enumeration.
      break;
  }
  return {LineIcon::systemUpdate, roles.warning, rt.reconnecting(), rt.reconnectingTooltip(),
          words.reconnecting()};
}

}  // namespace

QString realtimeStatusLabel(const QString& statusLabel, int subscriptions, qint64 events) {
  QString label = statusLabel + QStringLiteral(" (") + QString::number(subscriptions);
  if (subscriptions > 0) label += QStringLiteral(" • ") + QString::number(events);
  return label + u')';
}

RealtimeStatusItem::RealtimeStatusItem(quelva::Realtime& realtime, QWidget* parent)
    : QToolButton(parent), realtime_(realtime), blink_(new AnimationController(300ms, this)) {
  setObjectName(QStringLiteral("realtimeStatusItem"));
  transmit::Transmit& connection = realtime_.transmit();
  // Read once: a connection still coming up counts as down until it reports
  // its next status.
  if (connection.status() == TransmitStatus::Connected) {
    status_ = TransmitStatus::Connected;
  } else {
    // Initializing and Connecting both end up as Disconnected here, unless the connection says it
    // is retrying.
    status_ = connection.isReconnecting() ? TransmitStatus::Reconnecting : TransmitStatus::Disconnected;
  }
  connect(&connection, &transmit::Transmit::statusChanged, this, [this](TransmitStatus status) {
    status_ = status;
    render();
  });
  // This listener is a plain callback, not a Qt connection, so it does not end with the item by
  // itself. The guarded pointer covers a late call, and the returned function is kept for the
  // destructor to unregister it.
  removeMessageListener_ = connection.onMessage(
      [self = QPointer<RealtimeStatusItem>(this)](const QString&, const nlohmann::ordered_json&) {
        if (self) self->onMessage();
      });
  // The blink runs back and forth until its second is over.
  connect(blink_, &AnimationController::valueChanged, this, [this] { render(); });
  connect(blink_, &AnimationController::finished, this, [this](AnimationController::Status status) {
    // Once the blink is over, a leg that finishes must not start another, or the animation would
    // never stop.
    if (!blinking_) return;
    // Each leg lasts 300 ms: out until 300, back until 600, out until 900, and the third leg back
    // is cut short at 1000 ms.
    if (status == AnimationController::Status::completed) {
      blink_->reverse();
    } else {
      blink_->forward();
    }
  });
  connect(this, &QToolButton::clicked, this, &RealtimeStatusItem::showStatistics);
  onLanguageChange(this, [this] { render(); });
  // Fills the channel set before the first drawing. It draws only if it found channels, so the
  // explicit render() below is still needed.
  refreshChannels();
  channelCheck_ = timing::clock().repeating(1s, this, [this] { refreshChannels(); });
  render();
}

RealtimeStatusItem::~RealtimeStatusItem() {
  if (removeMessageListener_) removeMessageListener_();
}

void RealtimeStatusItem::onMessage() {
  // A running blink is left alone, but the message is counted and drawn in any case.
  startBlink();
  ++totalEvents_;
  render();
  refreshChannels();
}

void RealtimeStatusItem::startBlink() {
  // A burst of messages gives one blink, which is not prolonged.
  if (blinking_) return;
  // Set before the animation starts, because both the drawing and the handler that turns the
  // animation round look at this flag.
  blinking_ = true;
  ++blinkCount_;
  blink_->setValue(0);
  blink_->forward();
  blinkEnd_ = timing::clock().singleShot(1s, this, [this] {
    // Cleared before the value is reset, so that drawings caused by the reset use the full colour
    // and the animation is not turned round again.
    blinking_ = false;
    blink_->setValue(0);
    render();
  });
}

bool RealtimeStatusItem::refreshChannels() {
  QSet<QString> current;
  for (const auto& [channel, subscription] : realtime_.subscriptions()) current.insert(channel);
  // Compares the names, not their number: swapping one channel for another counts as a change
  // though the figure stays the same.
  if (current == knownChannels_) return false;
  knownChannels_ = std::move(current);
  render();
  return true;
}

void RealtimeStatusItem::render() {
  const RealtimeStatusLook look = realtimeStatusLook(status_);
  QColor color = look.color;
  if (blinking_) {
    // 1.0 down to 0.3 on an ease-in-out curve.
    const double eased = easeInOutCurve().valueForProgress(blink_->value());
    // Scales the colour's own opacity: an eased value of 0 leaves it whole, 0.5 gives 1.0 - 0.35 =
    // 0.65 of it, and 1 gives 0.3.
    color.setAlphaF(static_cast<float>(color.alphaF() * (1.0 - 0.7 * eased)));
  }
  applyStatusItemLook(*this, look.icon, color);
  const int subscriptions = knownChannelCount();
  setText(realtimeStatusLabel(look.label, subscriptions, totalEvents_));
  const auto& texts = LocaleSettings::instance().currentTranslations().statusBar().realtime();
  setToolTip(look.tooltipHead + u'\n' + texts.statsTooltip(subscriptions, totalEvents_));
}

void RealtimeStatusItem::showStatistics() {
  // The set may be up to a second old, so it is brought up to date before the figures are shown.
  refreshChannels();
  const RealtimeStatusLook look = realtimeStatusLook(status_);
  const auto& texts = LocaleSettings::instance().currentTranslations().statusBar().snackbar();
  SnackbarContextX::showSnackBar(this, texts.realtimeStats(look.word, knownChannelCount(), totalEvents_));
  // While connected, connecting or initializing, the click ends with the message.
  if (status_ != TransmitStatus::Disconnected && status_ != TransmitStatus::Reconnecting) return;
  // The coroutine takes its values as parameters, which live in its frame; captures would belong
  // to the lambda object, which is gone after this statement while the coroutine may still be
  // waiting.
  [](QPointer<RealtimeStatusItem> self, quelva::Realtime& realtime) -> QCoro::Task<void> {
    try {
      co_await realtime.transmit().reconnect();
    } catch (const std::exception& e) {
      // The connection reports its own failures through its statuses.
      qCWarning(lcApp).noquote() << QStringLiteral("[ERROR] ") + QString::fromUtf8(e.what());
    }
    // The item may have been destroyed during the wait. The new status is not set here but arrives
    // through the status signal.
    if (self) self->refreshChannels();
  }(this, realtime_);
}

}  // namespace ravureda

#include "moc_realtime_status_item.cpp"
