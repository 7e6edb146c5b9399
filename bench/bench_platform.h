#pragma once
// What the benchmarks that talk to the platform share: one test double and
// the client connected to it for the whole program, and a wait that turns the
// event loop until something holds.
//
// One double per program: the client is one instance for the process, and
// starting it again over a second double would leave it on the first one's
// address, so a benchmark run again (--benchmark_repetitions) would wait for
// replies that never come.

#include "bench/bench_quiet.h"
#include "quelva/core/in_memory_quelva_storage.h"
#include "quelva/core/quelva.h"
#include "testing/fake_platform/fake_platform.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace bench_support {

// Turns the event loop until `done` holds, `limit` at the most.
inline void spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::minutes(2)) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < limit.count()) {
    QEventLoop loop;
    QTimer::singleShot(1, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

inline QCoro::Task<void> connectBenchClient(QString apiBaseUrl, std::string* failure, bool* finished) {
  try {
    co_await quelva::qv().init(apiBaseUrl, nullptr, nullptr, std::make_shared<quelva::InMemoryQuelvaStorage>());
  } catch (const std::exception& error) {
    *failure = error.what();
  }
  *finished = true;
}

// The double (sessions not asked for) with the client connected to it, both
// made at the first call. The double lives as long as the program.
inline fake_platform::FakePlatform& benchPlatform() {
  static fake_platform::FakePlatform* const shared = [] {
    auto* platform = new fake_platform::FakePlatform;
    if (!platform->start(0)) throw std::runtime_error(platform->errorString().toStdString());
    NotTheProgram::add(platform);
    platform->setAuthRequired(false);
    // The client's realtime on the double's own event stream, not the
    // development service's default address.
    quelva::qv().setRealtimeBaseUrl(platform->hostUrl());
    std::string failure;
    bool finished = false;
    connectBenchClient(platform->apiBaseUrl(), &failure, &finished);
    spinUntil([&finished] { return finished; });
    if (!finished) throw std::runtime_error("the client did not start");
    if (!failure.empty()) throw std::runtime_error(failure);
    return platform;
  }();
  return *shared;
}

}  // namespace bench_support
