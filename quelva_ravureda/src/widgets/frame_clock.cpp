#include "quelva_ravureda/src/widgets/frame_clock.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace ravureda {
namespace {

// Drawn wholly, with nothing of what lies beneath showing through.
bool paintsOpaque(const QWidget& widget) {
  if (widget.graphicsEffect() != nullptr || !widget.mask().isEmpty()) return false;
  if (widget.testAttribute(Qt::WA_OpaquePaintEvent)) return true;
  return widget.autoFillBackground() && widget.palette().brush(widget.backgroundRole()).isOpaque();
}

// Whether nothing of `view` can be seen in its window: cut away by its
// parents (scrolled out of sight), or wholly under one opaque widget drawn
// after it (a later sibling of it or of one of its parents).
bool coveredInItsWindow(const QWidget& view) {
  QRect area = view.rect();
  for (const QWidget* widget = &view; !widget->isWindow(); widget = widget->parentWidget()) {
    const QWidget* parent = widget->parentWidget();
    if (parent == nullptr) return false;
    area = area.translated(widget->pos()).intersected(parent->rect());
    if (area.isEmpty()) return true;
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(widget)) + 1; i > 0 && i < siblings.size(); ++i) {
      const auto* above = qobject_cast<const QWidget*>(siblings.at(i));
      if (above != nullptr && !above->isWindow() && above->isVisible() && paintsOpaque(*above) &&
          above->geometry().contains(area))
        return true;
    }
  }
  return false;
}

}  // namespace

FrameSubscription& FrameSubscription::operator=(FrameSubscription&& other) noexcept {
  if (this != &other) {
    reset();
    entry_ = std::move(other.entry_);
  }
  return *this;
}

void FrameSubscription::reset() {
  if (!entry_) return;
  const std::shared_ptr<Entry> entry = std::move(entry_);
  entry->frame = nullptr;
  FrameClock::instance().remove(entry.get());
}

FrameClock& FrameClock::instance() {
  static FrameClock clock;
  return clock;
}

std::chrono::milliseconds FrameClock::interval() {
  constexpr std::chrono::milliseconds kShortest{16};
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double rate = screen != nullptr ? screen->refreshRate() : 0;
  if (!(rate > 0)) return kShortest;
  return std::max(kShortest, std::chrono::milliseconds(std::lround(1000.0 / rate)));
}

bool FrameClock::shows(const QWidget* view) {
  if (view == nullptr || !view->isVisible()) return false;
  const QWidget* top = view->window();
  if (top->isMinimized()) return false;
  const QWindow* handle = top->windowHandle();
  return handle != nullptr && handle->isExposed() && !coveredInItsWindow(*view);
}

FrameSubscription FrameClock::subscribe(QWidget* view, std::function<void()> frame) {
  auto entry = std::make_shared<FrameSubscription::Entry>();
  entry->view = view;
  entry->tied = view != nullptr;
  entry->frame = std::move(frame);
  entries_.push_back(entry);
  ensureRunning();
  return FrameSubscription(std::move(entry));
}

void FrameClock::remove(const FrameSubscription::Entry* entry) {
  std::erase_if(entries_, [entry](const auto& held) { return held.get() == entry; });
  if (entries_.empty()) {
    timer_.cancel();
    runningOn_ = nullptr;
  }
}

void FrameClock::ensureRunning() {
  if (entries_.empty()) return;
  const timing::Clock* current = &timing::clock();
  if (timer_.isActive() && runningOn_ == current) return;
  runningOn_ = current;
  timer_ = timing::clock().repeating(interval(), nullptr, [this] { tick(); });
}

void FrameClock::tick() {
  // A subscriber may drop itself or another, or subscribe, from its frame:
  // the tick walks the subscribers it began with, each while it is held.
  const std::vector<std::shared_ptr<FrameSubscription::Entry>> round = entries_;
  for (const auto& entry : round) {
    if (!entry->frame) continue;
    if (entry->tied && !shows(entry->view)) continue;
    const std::function<void()> frame = entry->frame;
    frame();
  }
  ensureRunning();
}

}  // namespace ravureda
