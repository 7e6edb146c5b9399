#pragma once
// The start-up sequence: each step prints its trace line, waits for the one
// before it (but for the two that are only scheduled), and the view tree comes
// last. Every service is passed in, so tests drive the sequence with their own.

#include <QCoro/QCoroTask>

#include <functional>

namespace ravureda {

struct StartupSteps {
  // Brings up push messaging; never fails (its own errors are printed).
  std::function<QCoro::Task<void>()> initPushMessaging;
  // Device locale, then Arabic; neither is awaited.
  std::function<void()> switchLocale;
  std::function<QCoro::Task<void>()> openPreferences;
  // Initialises the platform client. Its failure is printed; the view tree
  // still starts, so a merchant with a stored session is not left in front of
  // an empty window while offline.
  std::function<QCoro::Task<void>()> initClient;
  std::function<QCoro::Task<void>()> initMetaSdk;
  // Starts loading date-formatting data; not awaited.
  std::function<void()> loadDateFormatting;
  std::function<void()> startViewTree;
};

// Runs the sequence. Errors of the steps that must succeed (opening the
// preferences store) leave it and reach the caller's guard.
QCoro::Task<void> runStartup(StartupSteps steps);

// Runs `task` to its end on the event loop and prints any error that leaves
// it with the error lines. Returns at once.
void runGuarded(std::function<QCoro::Task<void>()> task);

// Starts push messaging through `startService`; a failure of the service is
// printed ("Error initializing Firebase services: " and its text) and the
// start goes on.
QCoro::Task<void> initFirebaseServices(std::function<QCoro::Task<void>()> startService);
// The push messaging of this desktop: nothing delivers push messages to it,
// so its stand-in starts without a service, prints one line saying so and
// never fails.
QCoro::Task<void> initFirebaseServices();

}  // namespace ravureda
