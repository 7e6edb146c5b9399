#include "tools/screen_session/screen_settle.h"

#include "quelva/core/http_client.h"
#include "quelva_ravureda/src/media/controllers/media_browser_controller.h"
#include "quelva_ravureda/src/media/views/media_browser_view.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_steps.h"
#include "quelva_ravureda/src/router/page_stack.h"
#include "quelva_ravureda/src/stores/views/merchant_store_products_view.h"
#include "quelva_ravureda/src/stores/views/widgets/navigation_sidebar.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "timing/test_clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <vector>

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

// The brand mark on the bottom bar's create button loops for as long as the
// bar shows: an ornament that never ends, not a load under way. Its frames
// are no part of showing a screen, and the screen stands still around it.
bool loopsForGood(const QObject* object) {
  for (; object; object = object->parent()) {
    if (qobject_cast<const ravureda::QuelvaAnimatedLogo*>(object))
      return qobject_cast<const ravureda::NavigationSidebarItem*>(object->parent()) != nullptr;
  }
  return false;
}

// The next single shot that belongs to showing the screen.
std::optional<timing::Duration> nextShowingShot(const timing::TestClock& clock) {
  return clock.nextSingleShotDue([](const QObject* context) { return !loopsForGood(context); });
}

// A composer's placeholder loops for as long as its field is empty: its
// words come in one after another and fade out together. A settled screen
// shows it as a person reads it, every word whole, not at the moment of
// the loop the clock happened to reach (a word half faded in, or none yet).
void restPlaceholders(QWidget& window) {
  for (ravureda::ComposerField* field : window.findChildren<ravureda::ComposerField*>())
    if (field->hintShown()) field->hintController()->setValue(ravureda::kComposerHintWhole);
}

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
  // The network stacks of the watched clients: their replies are their
  // children until they are done with.
  std::vector<QPointer<QNetworkAccessManager>> networks;
  QUrl origin;
  std::function<int()> held;

  // The replies not finished yet. A streamed one (the realtime stream,
  // which asks for a connection of its own) has no end to wait for, nor has
  // one from a host other than the double's: nobody answers there.
  [[nodiscard]] std::vector<QNetworkReply*> openReplies() const {
    std::vector<QNetworkReply*> open;
    for (const auto& network : networks) {
      if (!network) continue;
      for (QNetworkReply* reply : network->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly)) {
        if (reply->isFinished()) continue;
        const QNetworkRequest& request = reply->request();
        if (!request.attribute(QNetworkRequest::Http2AllowedAttribute, true).toBool()) continue;
        if (origin.isValid() && (request.url().host() != origin.host() || request.url().port() != origin.port())) continue;
        open.push_back(reply);
      }
    }
    return open;
  }
};

ScreenSettle::ScreenSettle() : parts_(std::make_unique<Parts>()) {}

ScreenSettle::~ScreenSettle() = default;

void ScreenSettle::watch(quelva::HttpClient& client) {
  for (QNetworkAccessManager* network : client.findChildren<QNetworkAccessManager*>(Qt::FindDirectChildrenOnly))
    parts_->networks.emplace_back(network);
}

void ScreenSettle::awaitOnly(const QUrl& origin) { parts_->origin = origin; }

timing::Clock& ScreenSettle::clock() { return parts_->clock; }

void ScreenSettle::pause(timing::Duration span) {
  parts_->clock.advance(span);
  drain();
}

void ScreenSettle::setHeldReplies(std::function<int()> held) { parts_->held = std::move(held); }

QStringList ScreenSettle::repliesAwaitedNames() const {
  QStringList names;

  for (const QNetworkReply* reply : parts_->openReplies())
    names.append(QString::fromLatin1(reply->operation() == QNetworkAccessManager::GetOperation ? "GET " : "") +
                 reply->request().url().toString());
  return names;
}

void ScreenSettle::abortOpenReplies() {
  for (const auto& network : parts_->networks) {
    if (!network) continue;
    for (QNetworkReply* reply : network->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly)) {
      if (!reply->isFinished() && reply->request().attribute(QNetworkRequest::Http2AllowedAttribute, true).toBool())
        reply->abort();
    }
  }
  drain();
}

int ScreenSettle::repliesAwaited() const {
  const int open = static_cast<int>(parts_->openReplies().size());
  return std::max(0, open - (parts_->held ? parts_->held() : 0));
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

bool ScreenSettle::settle(QWidget& window, const QDeadlineTimer& deadline, const std::function<bool()>& ready) {
  timing::TestClock& clock = parts_->clock;
  const timing::SteadyTime start = clock.steadyNow();
  timing::SteadyTime lastEvent = start;
  // The window paints only once it stands still, not at each step of the
  // time on the way; a paint that starts more (a list that loads the
  // pictures it shows) settles again. The paint is at once: a window whose
  // updates were off may have dropped the request for a later one.
  const auto paintNow = [&] {
    restPlaceholders(window);
    window.setUpdatesEnabled(true);
    window.repaint();
  };
  window.setUpdatesEnabled(false);
  const auto finish = [&](bool settled) {
    paintNow();
    return settled;
  };
  int idleWaits = 0;
  for (;;) {
    drain();
    if (deadline.hasExpired()) return finish(false);
    if (repliesAwaited() > 0) {
      settleWaitForEvents();
      lastEvent = clock.steadyNow();
      continue;
    }
    const auto spent = std::chrono::duration_cast<timing::Duration>(clock.steadyNow() - start);
    const auto sinceEvent = std::chrono::duration_cast<timing::Duration>(clock.steadyNow() - lastEvent);
    const std::optional<timing::Duration> single = nextShowingShot(clock);
    if (single && *single <= kSettleSoon && spent < kSettleBudget) {
      clock.advance(*single);
      lastEvent = clock.steadyNow();
      continue;
    }
    const bool repeating = clock.hasRepeatingTimers();
    if (repeating && sinceEvent < kSettleFrames) {
      clock.advance(kSettleFrames - sinceEvent);
      continue;
    }
    if (screenStill(window) && (!ready || ready())) {
      paintNow();
      drain();
      const std::optional<timing::Duration> next = nextShowingShot(clock);
      if (repliesAwaited() == 0 && !(next && *next <= kSettleSoon && spent < kSettleBudget)) return true;
      window.setUpdatesEnabled(false);
      continue;
    }
    if (spent >= kSettleBudget) return finish(false);
    // Something still moves or loads and nothing falls due soon: time goes
    // on, to the next timer or to the end of the budget.
    const timing::Duration left = kSettleBudget - spent;
    if (single) {
      clock.advance(std::min(*single, left));
      lastEvent = clock.steadyNow();
    } else if (repeating) {
      clock.advance(left);
    } else if (++idleWaits > kSettleIdleWakes) {
      // No timer and no reply: only an answer from outside could change it.
      return finish(false);
    } else {
      settleWaitForEvents();
    }
  }
}

bool screenStill(const QWidget& window) {
  using namespace ravureda;
  const auto none = [](const auto& list, auto moving) { return std::none_of(list.begin(), list.end(), moving); };
  return none(window.findChildren<QuelvaAnimatedLogo*>(),
              [](const QuelvaAnimatedLogo* logo) { return logo->isVisible() && !loopsForGood(logo); }) &&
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
