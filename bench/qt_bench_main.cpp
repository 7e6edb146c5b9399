// The entry point of the benchmarks that need a Qt application (event loop,
// sockets, timers); linked to every *_bench.cpp that has no main of its own.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
