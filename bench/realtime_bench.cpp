// Throughput of the realtime path: bytes of the event stream through the
// reader, the connection's routing and the platform wrapper's subscription,
// up to a handler that reads each payload as a CRUD event, timed until the
// last is read, with the longest event of the main thread (a burst is
// emitted in slices of a frame at most). The floor reads the same chunks
// the bare way in one pass each: the messages cut at their blank lines and
// each payload parsed by the JSON library the client reads its events with.

#include "bench/bench_quiet.h"
#include "quelva/core/http_client.h"
#include "quelva/core/json_raw.h"
#include "quelva/realtime/platform_request_sender.h"
#include "quelva/realtime/realtime.h"
#include "quelva/realtime/realtime_crud_event.h"
#include "testing/fake_platform/fake_platform.h"
#include "transmit_client/transmit.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace {

using namespace std::chrono_literals;

bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > bound.count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// A named coroutine: what it writes to comes as parameters, which live in
// its own frame, not in a lambda's closure that is gone once it suspends.
QCoro::Task<void> subscribeRealtimeBench(quelva::Realtime* realtime, std::shared_ptr<transmit::Subscription>* subscription,
                                         bool* subscribed) {
  std::shared_ptr<transmit::Subscription> found = co_await realtime->subscribe(QStringLiteral("stores/S"));
  *subscription = std::move(found);
  *subscribed = true;
}

constexpr int kMessages = 10000;

// One body of many messages, cut into chunks that split lines anywhere.
QList<QByteArray> realtimeBenchChunks() {
  QByteArray body;
  for (int i = 0; i < kMessages; ++i)
    body += "data: {\"channel\":\"stores/S\",\"payload\":{\"event\":\"updated\",\"data\":{\"id\":\"" +
            QByteArray::number(i) + "\",\"name\":\"Store\"}}}\r\n\r\n";
  QList<QByteArray> chunks;
  for (qsizetype at = 0; at < body.size(); at += 4093) chunks.append(body.mid(at, 4093));
  return chunks;
}

void BM_RealtimeMessages(benchmark::State& state) {
  fake_platform::FakePlatform server;
  if (!server.start(0)) {
    state.SkipWithError("the test double did not start");
    return;
  }
  const QString uid = QStringLiteral("b0realtimebenchmark00001");
  transmit::TransmitOptions options;
  quelva::HttpClient requests;
  quelva::HttpClient streams;
  quelva::useHttpClients(options, requests, streams);
  options.baseUrl = server.hostUrl();
  options.uidGenerator = [uid] { return uid; };
  options.cleanupPause = 1ms;
  options.connectPause = 1ms;
  options.subscribePollInterval = 2ms;
  quelva::Realtime realtime(std::make_unique<transmit::Transmit>(options));
  if (!spinUntil([&] { return realtime.transmit().status() == transmit::TransmitStatus::Connected; }, 5s)) {
    state.SkipWithError("no connection");
    return;
  }
  std::shared_ptr<transmit::Subscription> subscription;
  bool subscribed = false;
  subscribeRealtimeBench(&realtime, &subscription, &subscribed);
  if (!spinUntil([&] { return subscribed; }, 5s) || !subscription) {
    state.SkipWithError("no subscription");
    return;
  }

  int received = 0;
  subscription->onMessage([&](const nlohmann::ordered_json& payload) {
    if (quelva::RealtimeCrudEvent::fromPayload(quelva::Json(payload))) ++received;
  });

  const QList<QByteArray> chunks = realtimeBenchChunks();
  double longest = 0;
  for (auto _ : state) {
    received = 0;
    bench_support::LongestEvent::reset();
    server.sendRaw(uid, chunks, 0ms);
    if (!spinUntil([&] { return received == kMessages; }, 60s)) {
      state.SkipWithError("messages lost");
      return;
    }
    longest = std::max(longest, bench_support::LongestEvent::milliseconds());
  }
  state.counters["longest_event_ms"] = longest;
  state.SetItemsProcessed(state.iterations() * kMessages);
  state.counters["messages_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kMessages), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_RealtimeMessages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RealtimeMessagesFloor(benchmark::State& state) {
  const QList<QByteArray> chunks = realtimeBenchChunks();
  for (auto _ : state) {
    int received = 0;
    QByteArray buffer;
    for (const QByteArray& chunk : chunks) {
      buffer += chunk;
      for (qsizetype end = buffer.indexOf("\r\n\r\n"); end >= 0; end = buffer.indexOf("\r\n\r\n")) {
        const QByteArray line = buffer.left(end);
        buffer.remove(0, end + 4);
        if (!line.startsWith("data: ")) continue;
        const auto message = nlohmann::ordered_json::parse(line.constBegin() + 6, line.constEnd());
        if (message.at("payload").contains("event")) ++received;
      }
    }
    if (received != kMessages) state.SkipWithError("messages lost");
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}

BENCHMARK(BM_RealtimeMessagesFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
