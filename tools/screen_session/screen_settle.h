#pragma once
// When a screen of the developer tools has settled: its data has come, the
// event loop has nothing left to do, and nothing on it moves. The program's
// time runs on a test clock that the settle moves on by itself whenever the
// loop is idle and no reply is awaited, so a debounce, an entrance or a
// deferred load is over at once and no wait is a fixed delay. Replies come
// in real time from the double, which keeps the system clock.

#include "timing/clock.h"

#include <QDeadlineTimer>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

namespace quelva {
class HttpClient;
}

namespace screen_session {

class ScreenSettle {
 public:
  // Installs the test clock, its wall time at the machine's now.
  ScreenSettle();
  ~ScreenSettle();
  ScreenSettle(const ScreenSettle&) = delete;
  ScreenSettle& operator=(const ScreenSettle&) = delete;

  // Waits for the replies of `client` until they have finished; a streamed
  // reply (the realtime stream) is not awaited.
  void watch(quelva::HttpClient& client);
  // Waits only for replies from `origin` (scheme, host and port): no other
  // host answers in a closed test world.
  void awaitOnly(const QUrl& origin);
  // How many of those requests are held back on purpose (by the double):
  // they are not waited for.
  void setHeldReplies(std::function<int()> held);
  [[nodiscard]] int repliesAwaited() const;
  // The requests awaited, as "GET address", for a report of a screen that
  // did not settle.
  [[nodiscard]] QStringList repliesAwaitedNames() const;
  // Ends every request still open, held ones too; not the streams.
  void abortOpenReplies();

  // Runs the event loop, moving the clock on to the next timer whenever
  // nothing else is left to do (to one due later than soon only once the
  // loop has stayed idle for a moment: a thread may still answer), until
  // `done` holds; false when `deadline` ran out first.
  bool runUntil(const std::function<bool()>& done, const QDeadlineTimer& deadline);

  // Runs until the screen in `window` has settled: no reply is awaited, the
  // loop is idle, no timer falls due soon, nothing slides, turns or fades on
  // it, and `ready` holds when given. The brand mark that the bottom bar's
  // create button loops for as long as it shows is no motion to wait for;
  // an empty composer's looping placeholder is painted with every word whole.
  // A screen that keeps moving (a spinner of a load that never ends) is left
  // as it stands once the clock has run a few seconds for it: false then, or
  // when `deadline` ran out.
  bool settle(QWidget& window, const QDeadlineTimer& deadline, const std::function<bool()>& ready = {});
  // Lets `span` of the program's time go by, as a person who stops to look
  // at a screen does: the timers due within it fire.
  void pause(timing::Duration span);
  // The program's clock while the settle lives; a double that should keep
  // its time (its keep-alives, its delays) runs on it as well.
  [[nodiscard]] timing::Clock& clock();

 private:
  struct Parts;
  // Runs what the loop has, without waiting; true when anything ran.
  bool drain();
  const std::unique_ptr<Parts> parts_;
};

// Nothing on `window` slides, turns or fades: pages in place, no loading
// logo, panels and snack bars where they stop, list rows in place.
[[nodiscard]] bool screenStill(const QWidget& window);

}  // namespace screen_session
