/*
 * Runs the start-up steps strictly one after another, with a numbered trace line before and after
 * them, and ends by starting the view tree. The last trace line printed therefore tells which step
 * a stuck start is in. The guarded runner and the push messaging wrapper turn failures into log
 * lines.
 */
#include "quelva_ravureda/src/app/startup.h"

#include "quelva_ravureda/src/app/main_log.h"

#include <QCoro/QCoroTimer>

#include <memory>
#include <stdexcept>

namespace ravureda {

QCoro::Task<void> runStartup(StartupSteps steps) {
  // These six lines only mark the trace; no step runs between them.
  mainLog(1, QStringLiteral("main() entered"));
  mainLog(2, QStringLiteral("QApplication::instance() done"));
  mainLog(3, QStringLiteral("before printWelcomeMessage()"));
  mainLog(4, QStringLiteral("after printWelcomeMessage()"));
  mainLog(5, QStringLiteral("before usePathUrlStrategy()"));
  mainLog(6, QStringLiteral("after usePathUrlStrategy()"));

  mainLog(7, QStringLiteral("before initFirebaseServices()"));
  co_await steps.initPushMessaging();
  mainLog(8, QStringLiteral("after initFirebaseServices()"));

  mainLog(9, QStringLiteral("before LocaleSettings"));
  steps.switchLocale();
  mainLog(10, QStringLiteral("after LocaleSettings"));

  mainLog(11, QStringLiteral("before PreferencesStore::open()"));
  co_await steps.openPreferences();
  mainLog(12, QStringLiteral("after PreferencesStore::open()"));

  mainLog(13, QStringLiteral("before qv.init()"));
  // A client that fails to initialise is logged and the start goes on. An exception from another
  // step leaves this coroutine, and the view tree is then not started.
  try {
    co_await steps.initClient();
  } catch (...) {
    mainLogError(currentExceptionText(), currentStackTrace());
  }
  mainLog(14, QStringLiteral("after qv.init()"));

  // The step numbers are labels and do not rise in order: 21 and 22 come between 14 and 15.
  mainLog(21, QStringLiteral("before initQuelvaMetaSdk()"));
  co_await steps.initMetaSdk();
  mainLog(22, QStringLiteral("after initQuelvaMetaSdk()"));

  mainLog(15, QStringLiteral("before unawaited loadDateFormatting()"));
  // Not awaited, so the view tree can start before the formatting data has loaded.
  steps.loadDateFormatting();
  mainLog(16, QStringLiteral("after unawaited loadDateFormatting() (scheduled)"));

  mainLog(20, QStringLiteral("before runApp()"));
  steps.startViewTree();
}

namespace {
QCoro::Task<void> guard(std::function<QCoro::Task<void>()> task) {
  try {
    co_await task();
  } catch (...) {
    // The trace is taken in the handler, after unwinding, so it shows the stack here and not the
    // place of the throw.
    mainLogError(currentExceptionText(), currentStackTrace());
  }
}
}  // namespace

void runGuarded(std::function<QCoro::Task<void>()> task) {
  // The task keeps running on the event loop after this returns; the guard
  // owns the callable so its captures live as long as the task.
  auto held = std::make_shared<std::function<QCoro::Task<void>()>>(std::move(task));
  // The callable comes in as a parameter because a coroutine keeps its parameters in its frame. A
  // capture would belong to this temporary lambda and be gone after the first suspension.
  [](std::shared_ptr<std::function<QCoro::Task<void>()>> fn) -> QCoro::Task<void> {
    co_await guard(*fn);
  }(held);
}

QCoro::Task<void> initFirebaseServices(std::function<QCoro::Task<void>()> startService) {
  try {
    co_await startService();
  } catch (const std::exception& e) {
    mainPrint(QStringLiteral("Error initializing Firebase services: ") + QString::fromUtf8(e.what()));
  }
}

QCoro::Task<void> initFirebaseServices() {
  return initFirebaseServices([]() -> QCoro::Task<void> {
    mainPrint(QStringLiteral("Push messaging: push messages are not received on this platform"));
    co_return;
  });
}

}  // namespace ravureda
