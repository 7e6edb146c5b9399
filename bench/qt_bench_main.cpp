// The entry point of the benchmarks that need a Qt application (event loop,
// sockets, timers); linked to every *_bench.cpp that has no main of its own.

#include <benchmark/benchmark.h>

#ifdef QUELVA_BENCH_WIDGETS
#include <QApplication>
#else
#include <QCoreApplication>
#endif

int main(int argc, char** argv) {
#ifdef QUELVA_BENCH_WIDGETS
  // The application library's steps build widgets, drawn offscreen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
#else
  QCoreApplication app(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
