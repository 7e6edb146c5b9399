// What the app-link step costs a start when no program runs yet: the
// hand-over attempt on this user's socket and taking the socket over, the
// step every start takes before its window (AppLinkChannel::start, as the
// host program calls it). Once with no socket file (the first start after a
// log-in) and once with the file that a killed program left behind.

#include "quelva_ravureda/src/app/app_link_channel.h"
#include "tests/support/local_socket_leftover.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <optional>

namespace {

void BM_StartWithNoProgramRunning(benchmark::State& state) {
  const bool staleFile = state.range(0) != 0;
  QTemporaryDir folder;
  const QString name = folder.filePath(QStringLiteral("quelva_ravureda.links"));
  std::optional<ravureda::AppLinkChannel> channel;
  for (auto _ : state) {
    state.PauseTiming();
    channel.reset();  // closing removes the socket file
    if (staleFile && !test_support::leaveDeadLocalSocket(name)) {
      state.SkipWithError("could not leave a socket file behind");
      return;
    }
    state.ResumeTiming();
    channel.emplace();
    if (channel->start(name, std::nullopt) != ravureda::AppLinkChannel::Start::listening) {
      state.SkipWithError(qPrintable(QStringLiteral("did not take the socket over: ") + channel->errorString()));
      return;
    }
  }
}

BENCHMARK(BM_StartWithNoProgramRunning)
    ->ArgName("staleSocketFile")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
