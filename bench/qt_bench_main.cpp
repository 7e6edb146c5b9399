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

int main(int argc, char** argv) {
#ifdef QUELVA_BENCH_WIDGETS
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  QuelvaBenchApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
