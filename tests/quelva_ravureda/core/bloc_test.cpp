#include "quelva_ravureda/src/core/bloc.h"

#include "quelva/core/http_client.h"
#include "tests/quelva_ravureda/core/test_state_recorder.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <coroutine>
#include <map>
#include <vector>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using test_support_bloc::settle;
using test_support_bloc::StateRecorder;

// Holds every handler that waits on it until the test opens it, so a test
// decides the order in which waits end, however fast the machine is.
class ManualGate {
 public:
  // Awaiters are copied on their way into co_await, so they point back here.
  struct Waiter {
    ManualGate* gate;
    [[nodiscard]] bool await_ready() const noexcept { return gate->open_; }
    void await_suspend(std::coroutine_handle<> waiter) const { gate->waiters_.push_back(waiter); }
    void await_resume() const noexcept {}
  };
  [[nodiscard]] Waiter wait() { return Waiter{this}; }
  void open() {
    open_ = true;
    const auto waiters = std::move(waiters_);
    for (const auto waiter : waiters) waiter.resume();
  }

 private:
  bool open_ = false;
  std::vector<std::coroutine_handle<>> waiters_;
};

struct ProbeState {
  QString value;
  friend bool operator==(const ProbeState&, const ProbeState&) = default;
};

struct ProbeEvent {
  QString name;
  bool waits = false;  // on the gate of its name
  bool fails = false;  // after its wait
  bool checks = true;  // checks its run after the wait; when not, only setState guards it
};

// A holder whose handlers log each step, so tests see what ran and when.
class ProbeBloc final : public Bloc<ProbeState, ProbeEvent> {
 public:
  ProbeBloc(EventOrder order, std::map<QString, ManualGate>& gates, QStringList& log)
      : Bloc(ProbeState{}, order), gates_(gates), log_(log) {}

  std::vector<quelva::CancelToken> tokens;
  QStringList failures;

 protected:
  bool admit(const ProbeEvent& event) override { return event.name != QLatin1String("refused"); }

  QCoro::Task<void> handle(ProbeEvent event, Run run) override {
    QStringList& log = log_;  // the test's, so still there when the holder is not
    log << QStringLiteral("start ") + event.name;
    tokens.push_back(run.token());
    if (event.waits) {
      const ManualGate::Waiter waiter = gates_[event.name].wait();
      co_await waiter;
    }
    if (event.checks && !run) {
      log << QStringLiteral("stopped ") + event.name;
      co_return;
    }
    log << QStringLiteral("went on ") + event.name;
    if (event.fails) throw std::runtime_error("broken " + event.name.toStdString());
    run.setState(ProbeState{event.name});
  }

  void onFailure(const ProbeEvent&, const std::exception& error) override {
    failures << QString::fromUtf8(error.what());
  }

 private:
  std::map<QString, ManualGate>& gates_;
  QStringList& log_;
};

class BlocTest : public ::testing::Test {
 protected:
  std::unique_ptr<ProbeBloc> make(EventOrder order) {
    auto bloc = std::make_unique<ProbeBloc>(order, gates, log);
    states = std::make_unique<StateRecorder<ProbeBloc>>(*bloc);
    return bloc;
  }
  [[nodiscard]] QStringList values() const {
    QStringList result;
    for (const ProbeState& state : states->states()) result << state.value;
    return result;
  }
  void waitForLog(const QString& line) {
    ASSERT_TRUE(test_support::waitUntil([&] { return log.contains(line); })) << line.toStdString();
  }

  std::map<QString, ManualGate> gates;
  QStringList log;
  std::unique_ptr<StateRecorder<ProbeBloc>> states;
};

TEST_F(BlocTest, InOrderAWaitingHandlerHoldsBackTheNextEvent) {
  auto bloc = make(EventOrder::inOrder);
  bloc->add({QStringLiteral("a"), true});
  bloc->add({QStringLiteral("b")});
  // Nothing is handled in the turn that adds it.
  EXPECT_TRUE(log.isEmpty());
  EXPECT_TRUE(bloc->isBusy());
  waitForLog(QStringLiteral("start a"));
  QCoreApplication::processEvents();
  EXPECT_EQ(log, QStringList{QStringLiteral("start a")});

  bloc->add({QStringLiteral("c")});
  gates[QStringLiteral("a")].open();
  settle(*bloc);
  EXPECT_EQ(values(), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(log, (QStringList{"start a", "went on a", "start b", "went on b", "start c", "went on c"}));
  EXPECT_FALSE(bloc->isBusy());
}

TEST_F(BlocTest, InOrderAFailureIsReportedAndTheQueueGoesOn) {
  auto bloc = make(EventOrder::inOrder);
  bloc->add({QStringLiteral("a")});
  bloc->add({QStringLiteral("b"), false, true});
  bloc->add({QStringLiteral("refused")});
  bloc->add({QStringLiteral("c")});
  settle(*bloc);
  EXPECT_EQ(values(), (QStringList{"a", "c"}));
  EXPECT_EQ(bloc->failures, QStringList{QStringLiteral("broken b")});
  EXPECT_FALSE(log.contains(QStringLiteral("start refused")));
}

TEST_F(BlocTest, AnEqualStateIsNotEmitted) {
  auto bloc = make(EventOrder::inOrder);
  for (const char* name : {"same", "same", "other", "other", "same"}) bloc->add({QString::fromLatin1(name)});
  settle(*bloc);
  EXPECT_EQ(values(), (QStringList{"same", "other", "same"}));
  EXPECT_EQ(bloc->state().value, u"same");
}

TEST_F(BlocTest, LatestWinsDropsTheSupersededReplyAndCancelsItsToken) {
  auto bloc = make(EventOrder::latestWins);
  bloc->add({QStringLiteral("first"), true});
  waitForLog(QStringLiteral("start first"));
  // The newer event starts at once, without waiting for the first.
  bloc->add({QStringLiteral("second"), true});
  waitForLog(QStringLiteral("start second"));
  ASSERT_EQ(bloc->tokens.size(), 2u);
  EXPECT_TRUE(bloc->tokens[0].isCancelled());
  EXPECT_FALSE(bloc->tokens[1].isCancelled());

  // The superseded reply comes last, and also when its handler forgets to
  // check: it never reaches the state.
  gates[QStringLiteral("second")].open();
  settle(*bloc);
  gates[QStringLiteral("first")].open();
  EXPECT_EQ(values(), QStringList{QStringLiteral("second")});
  EXPECT_TRUE(log.contains(QStringLiteral("stopped first")));
}

TEST_F(BlocTest, LatestWinsASupersededHandlerThatDoesNotCheckEmitsNothing) {
  auto bloc = make(EventOrder::latestWins);
  bloc->add({QStringLiteral("slow"), true, true, false});
  waitForLog(QStringLiteral("start slow"));
  bloc->add({QStringLiteral("quick")});
  settle(*bloc);
  gates[QStringLiteral("slow")].open();
  // It went on and even failed, but neither its state nor its failure counts.
  EXPECT_TRUE(log.contains(QStringLiteral("went on slow")));
  EXPECT_EQ(values(), QStringList{QStringLiteral("quick")});
  EXPECT_TRUE(bloc->failures.isEmpty());
}

TEST_F(BlocTest, LatestWinsOfEventsAddedTogetherOnlyTheLastRuns) {
  auto bloc = make(EventOrder::latestWins);
  for (const char* name : {"a", "ab", "abc"}) bloc->add({QString::fromLatin1(name)});
  settle(*bloc);
  EXPECT_EQ(log, (QStringList{"start abc", "went on abc"}));
  EXPECT_EQ(values(), QStringList{QStringLiteral("abc")});
}

TEST_F(BlocTest, CloseCancelsTheTokensAndStopsEverything) {
  auto bloc = make(EventOrder::inOrder);
  bloc->add({QStringLiteral("a"), true});
  bloc->add({QStringLiteral("b")});
  waitForLog(QStringLiteral("start a"));
  bloc->close();
  EXPECT_TRUE(bloc->tokens.at(0).isCancelled());
  EXPECT_FALSE(bloc->isBusy());
  bloc->add({QStringLiteral("c")});
  gates[QStringLiteral("a")].open();
  QCoreApplication::processEvents();
  EXPECT_EQ(log, (QStringList{"start a", "stopped a"}));
  EXPECT_TRUE(states->states().isEmpty());
}

TEST_F(BlocTest, NoContinuationReachesADestroyedHolder) {
  for (const bool checks : {true, false}) {
    SCOPED_TRACE(checks ? "checks its run" : "only setState guards it");
    log.clear();
    gates.clear();
    std::vector<quelva::CancelToken> tokens;
    {
      auto bloc = make(EventOrder::latestWins);
      bloc->add({QStringLiteral("a"), true, true, checks});
      waitForLog(QStringLiteral("start a"));
      tokens = bloc->tokens;
      states.reset();
    }
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_TRUE(tokens[0].isCancelled());
    // Resumes a handler whose holder is gone: it must stop at its guard, or
    // at least emit and report nothing (a crash under the sanitizer if not).
    gates[QStringLiteral("a")].open();
    EXPECT_EQ(log.last(), checks ? QStringLiteral("stopped a") : QStringLiteral("went on a"));
  }
}

// Fetches the configuration once per event, with the token of its run.
class FetchBloc final : public Bloc<ProbeState, ProbeEvent> {
 public:
  struct Outcome {
    std::optional<quelva::HttpError::Kind> failure;
    bool finished = false;
  };
  FetchBloc(quelva::HttpClient& client, Outcome& outcome)
      : Bloc(ProbeState{}, EventOrder::inOrder), client_(client), outcome_(outcome) {}

 protected:
  QCoro::Task<void> handle(ProbeEvent, Run run) override {
    Outcome& outcome = outcome_;
    try {
      const quelva::CancelToken token = run.token();
      co_await client_.get(QStringLiteral("/configs"), {}, token);
      if (!run) co_return;
      run.setState(ProbeState{QStringLiteral("fetched")});
    } catch (const quelva::HttpError& error) {
      outcome.failure = error.kind();
    }
    outcome.finished = true;
  }

 private:
  quelva::HttpClient& client_;
  Outcome& outcome_;
};

class BlocHttpTest : public test_support::FakePlatformTest {};

// The token a handler gets is the one its request carries: closing aborts
// the request in flight instead of waiting for the server.
TEST_F(BlocHttpTest, ClosingAbortsTheRequestInFlight) {
  server().overrideRoute("GET", QStringLiteral("/v1/configs"), fake_platform::Override::delayed(30s));
  quelva::HttpClient client{QUrl(apiBaseUrl())};
  FetchBloc::Outcome outcome;
  FetchBloc bloc(client, outcome);
  bloc.add({QStringLiteral("fetch")});
  ASSERT_TRUE(test_support::waitUntil([&] { return server().lastRequest("GET", QStringLiteral("/v1/configs")).has_value(); }));
  bloc.close();
  // Far sooner than the server's 30 s.
  ASSERT_TRUE(test_support::waitUntil([&] { return outcome.finished; }));
  EXPECT_EQ(outcome.failure, quelva::HttpError::Kind::cancel);
  EXPECT_EQ(bloc.state().value, QString());
}

}  // namespace
}  // namespace ravureda
