// The entry point of the benchmarks that need a Qt application (event loop,
// sockets, timers); linked to every *_bench.cpp that has no main of its own.
// Built with QUELVA_BENCH_WIDGETS (the benchmarks that lay out, draw or play
// through the toolkit) it makes a widget application, on the offscreen
// platform unless QT_QPA_PLATFORM names another.

#include <benchmark/benchmark.h>

#ifdef QUELVA_BENCH_WIDGETS
#include <QApplication>
using QuelvaBenchApplication = QApplication;
#else
#include <QCoreApplication>
using QuelvaBenchApplication = QCoreApplication;
#endif

#include "bench/bench_quiet.h"

namespace {

// Times every event the event loop hands out on the main thread, whole
// (bench_support::LongestEvent).
class TimedApplication final : public QuelvaBenchApplication {
 public:
  using QuelvaBenchApplication::QuelvaBenchApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    return bench_support::timedNotify(receiver, event,
                                      [&] { return QuelvaBenchApplication::notify(receiver, event); });
  }
};

}  // namespace

int main(int argc, char** argv) {
#ifdef QUELVA_BENCH_WIDGETS
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  TimedApplication app(argc, argv);
  bench_support::logAsTheProgram();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
