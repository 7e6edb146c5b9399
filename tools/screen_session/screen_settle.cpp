#include "tools/screen_session/screen_settle.h"

#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva_ravureda/src/media/controllers/media_browser_controller.h"
#include "quelva_ravureda/src/media/views/media_browser_view.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_steps.h"
#include "quelva_ravureda/src/router/page_stack.h"
#include "quelva_ravureda/src/stores/views/merchant_store_products_view.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "timing/test_clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <map>

namespace screen_session {

using namespace std::chrono_literals;

namespace {

// A single shot due within this is part of showing the screen (a debounce,
// a deferred load, a staggered entrance); later ones (a poll, a snack bar
// that hides itself) are not waited for.
constexpr timing::Duration kSettleSoon = 1500ms;
// Repeating timers (frame tickers) run this long after the last reply or
// single shot, so that the animations they drive come to their end.
constexpr timing::Duration kSettleFrames = 1000ms;
// The clock runs at most this long for one settle.
constexpr timing::Duration kSettleBudget = 8000ms;
// A real wait for a reply or an event lasts at most this long at a time.
constexpr int kSettleWakeMs = 10;
// Waits of an idle loop before a timer due later than soon may fire.
constexpr int kSettleIdleWakes = 5;

using ReplyKey = std::pair<QByteArray, QUrl>;

}  // namespace

// Pairs each request with the reply or failure that ends it. Outside the
// anonymous namespace: the settle's parts, a type with linkage, hold one.
class SettleReplyCounter final : public quelva::HttpInterceptor {
 public:
  void onRequest(const quelva::HttpRequest& request, const QUrl& url) override {
    // A streamed body has no end to wait for.
    (request.onReceive ? streams_ : awaited_)[{request.method, url}] += 1;
  }
  void onResponse(const quelva::HttpResponse& response) override { ended({response.method(), response.url()}); }
  void onError(const quelva::HttpError& error) override { ended({error.method(), error.url()}); }

  [[nodiscard]] int awaited() const {
    int count = 0;
    for (const auto& [key, number] : awaited_) count += number;
    return count;
  }

 private:
  void ended(const ReplyKey& key) {
    for (auto* open : {&awaited_, &streams_}) {
      if (const auto it = open->find(key); it != open->end()) {
        if (--it->second == 0) open->erase(it);
        return;
      }
    }
  }

  std::map<ReplyKey, int> awaited_;
  std::map<ReplyKey, int> streams_;
};

namespace {

// Blocks until some event comes, for a short while at most.
void settleWaitForEvents() {
  QTimer wake;
  wake.setSingleShot(true);
  wake.start(kSettleWakeMs);
  QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

struct ScreenSettle::Parts {
  timing::TestClock clock{std::chrono::time_point_cast<timing::WallTime::duration>(std::chrono::system_clock::now())};
  std::shared_ptr<SettleReplyCounter> replies = std::make_shared<SettleReplyCounter>();
  std::function<int()> held;
};

ScreenSettle::ScreenSettle() : parts_(std::make_unique<Parts>()) {}

ScreenSettle::~ScreenSettle() = default;

void ScreenSettle::watch(quelva::HttpClient& client) { client.addInterceptor(parts_->replies); }

void ScreenSettle::setHeldReplies(std::function<int()> held) { parts_->held = std::move(held); }

int ScreenSettle::repliesAwaited() const {
  return std::max(0, parts_->replies->awaited() - (parts_->held ? parts_->held() : 0));
}

bool ScreenSettle::drain() {
  bool ran = false;
  // Idle twice in a row: events posted by the last handlers have run too.
  for (int idle = 0, turns = 0; idle < 2 && turns < 10000; ++turns) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents)) {
      ran = true;
      idle = 0;
    } else {
      ++idle;
    }
  }
  return ran;
}

bool ScreenSettle::runUntil(const std::function<bool()>& done, const QDeadlineTimer& deadline) {
  timing::TestClock& clock = parts_->clock;
  int idleWakes = 0;
  for (;;) {
    if (drain()) idleWakes = 0;
    if (done()) return true;
    if (deadline.hasExpired()) return false;
    if (repliesAwaited() == 0) {
      if (const auto next = clock.nextDue(); next && (*next <= kSettleSoon || idleWakes >= kSettleIdleWakes)) {
        clock.advance(*next);
        idleWakes = 0;
        continue;
      }
    }
    settleWaitForEvents();
    ++idleWakes;
  }
}

bool ScreenSettle::settle(const QWidget& window, const QDeadlineTimer& deadline, const std::function<bool()>& ready) {
  timing::TestClock& clock = parts_->clock;
  const timing::SteadyTime start = clock.steadyNow();
  timing::SteadyTime lastEvent = start;
  for (;;) {
    drain();
    if (deadline.hasExpired()) return false;
    if (repliesAwaited() > 0) {
      settleWaitForEvents();
      lastEvent = clock.steadyNow();
      continue;
    }
    const bool withinBudget = clock.steadyNow() - start < kSettleBudget;
    const std::optional<timing::Duration> single = clock.nextSingleShotDue();
    if (single && *single <= kSettleSoon && withinBudget) {
      clock.advance(*single);
      lastEvent = clock.steadyNow();
      continue;
    }
    const std::optional<timing::Duration> next = clock.nextDue();
    if (next && clock.hasRepeatingTimers() && clock.steadyNow() - lastEvent < kSettleFrames) {
      clock.advance(*next);
      continue;
    }
    if (screenStill(window) && (!ready || ready())) return true;
    if (!withinBudget) return false;
    // Something still moves or loads: time goes on for it, or, with no
    // timer at all, the loop waits for what comes from outside.
    if (next) {
      clock.advance(*next);
    } else {
      settleWaitForEvents();
    }
  }
}

bool screenStill(const QWidget& window) {
  using namespace ravureda;
  const auto none = [](const auto& list, auto moving) { return std::none_of(list.begin(), list.end(), moving); };
  return none(window.findChildren<QuelvaAnimatedLogo*>(), [](const QuelvaAnimatedLogo* logo) { return logo->isVisible(); }) &&
         none(window.findChildren<PanelRoute*>(), [](const PanelRoute* panel) { return panel->entryOffset() > 0; }) &&
         none(window.findChildren<SnackBarView*>(),
              [](const SnackBarView* snack) { return !snack->isExiting() && snack->presence() < 1.0; }) &&
         none(window.findChildren<PageStack*>(), [](const PageStack* stack) { return stack->isTransitioning(); }) &&
         none(window.findChildren<OrdersView*>(),
              [](const OrdersView* view) {
                const bool listed =
                    view->visibleOrders() && (view->visibleOrders()->isEmpty() || view->listModel().rowCount() > 0);
                return !listed || view->listEffects().isRunning();
              }) &&
         none(window.findChildren<MerchantStoreProductsView*>(),
              [](const MerchantStoreProductsView* view) { return !view->rowsSettled(); }) &&
         none(window.findChildren<MediaBrowserView*>(),
              [](const MediaBrowserView* view) { return view->controller().state().isLoading; }) &&
         none(window.findChildren<WizardTypeStep*>(),
              [](const WizardTypeStep* step) { return step->entrance()->isAnimating(); });
}

}  // namespace screen_session
