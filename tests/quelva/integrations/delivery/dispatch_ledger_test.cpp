// The send journal kept between runs: what one platform client's journal
// knows, the next one's reads (a new program over the same data folder),
// and a kept document that cannot be read or written fails closed.

#include "quelva/core/json.h"
#include "quelva/core/quelva.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "tests/quelva/integrations/delivery/carrier_service_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace quelva;
using test_support::runTask;

// The kept document in memory; it can be made to fail.
class MemoryKeeper final : public DispatchLedgerKeeper {
 public:
  std::optional<QByteArray> read() override {
    if (failsReading) throw std::runtime_error("unreadable");
    return document;
  }
  void write(const QByteArray& bytes) override {
    if (failsWriting) throw std::runtime_error("disk full");
    document = bytes;
    ++writes;
  }
  std::optional<QByteArray> document;
  bool failsReading = false;
  bool failsWriting = false;
  int writes = 0;
};

class KeptDispatchLedgerTest : public test_support::CarrierServiceTest {
 protected:
  void SetUp() override {
    DispatchLedger::setKeeper(keeper);
    CarrierServiceTest::SetUp();
  }
  void TearDown() override {
    CarrierServiceTest::TearDown();
    DispatchLedger::setKeeper(nullptr);
  }
  // A new program: a new platform client, whose ledger starts from the
  // kept document.
  void restart() {
    Quelva::replaceInstanceForTesting();
    runTask(qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
  }

  std::shared_ptr<MemoryKeeper> keeper = std::make_shared<MemoryKeeper>();
};

const QString kYalidine = QStringLiteral("yalidine");

TEST_F(KeptDispatchLedgerTest, WhatOneRunKnowsTheNextReads) {
  DispatchLedger& first = DispatchLedger::current();
  ASSERT_TRUE(first.noteSending(kStore, kYalidine,
                                {QStringLiteral("ord_a"), QStringLiteral("ord_b"), QStringLiteral("ord_c"),
                                 QStringLiteral("ord_d"), QStringLiteral("ord_e")}));
  first.noteOutcomeUnknown({QStringLiteral("ord_b")});
  first.noteUnrecorded(UnrecordedParcel{QStringLiteral("ord_c"), Json::parse(QByteArray(R"({"tracking":"T-1"})")),
                                        QStringLiteral("Server error"), kYalidine});
  // The carrier answered: ord_d refused, ord_e's parcel made and not yet
  // recorded (the program may end right now).
  QHash<QString, Json> parcels;
  parcels.insert(QStringLiteral("ord_e"), Json::parse(QByteArray(R"({"tracking":"T-2"})")));
  first.noteAnswered({QStringLiteral("ord_d"), QStringLiteral("ord_e")}, parcels);
  const int writes = keeper->writes;
  EXPECT_GE(writes, 4) << "every step is kept at once";

  restart();
  const DispatchLedger& next = DispatchLedger::current();
  EXPECT_FALSE(next.damaged());
  // A send under way when the program ended: nobody knows how it ended.
  EXPECT_EQ(next.standing(QStringLiteral("ord_a")), DispatchStanding::outcomeUnknown);
  EXPECT_EQ(next.standing(QStringLiteral("ord_b")), DispatchStanding::outcomeUnknown);
  ASSERT_EQ(next.standing(QStringLiteral("ord_c")), DispatchStanding::unrecorded);
  const std::optional<UnrecordedParcel> parcel = next.unrecorded(QStringLiteral("ord_c"));
  ASSERT_TRUE(parcel);
  EXPECT_EQ(parcel->reply.value(QStringLiteral("tracking")), Json(QStringLiteral("T-1")));
  EXPECT_EQ(parcel->error, QStringLiteral("Server error"));
  EXPECT_EQ(parcel->carrier, kYalidine);
  EXPECT_EQ(next.standing(QStringLiteral("ord_d")), DispatchStanding::clear);
  // Answered and not recorded: the parcel to record, with its carrier.
  const std::optional<UnrecordedParcel> answered = next.unrecorded(QStringLiteral("ord_e"));
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->reply.value(QStringLiteral("tracking")), Json(QStringLiteral("T-2")));
  EXPECT_EQ(next.carrierOf(QStringLiteral("ord_e")), kYalidine);
  EXPECT_EQ(keeper->writes, writes) << "reading writes nothing";

  // Settled entries end, and stay ended after the next restart.
  DispatchLedger::current().clear(QStringLiteral("ord_a"));
  DispatchLedger::current().clear(QStringLiteral("ord_c"));
  restart();
  EXPECT_EQ(DispatchLedger::current().standing(QStringLiteral("ord_a")), DispatchStanding::clear);
  EXPECT_EQ(DispatchLedger::current().standing(QStringLiteral("ord_b")), DispatchStanding::outcomeUnknown);
  EXPECT_EQ(DispatchLedger::current().standing(QStringLiteral("ord_c")), DispatchStanding::clear);
}

// A kept document that cannot be read or parsed, or is of another version,
// damages the journal: told once, and every order asks before it is sent
// until the merchant confirms it, in this run and the next.
TEST_F(KeptDispatchLedgerTest, AJournalThatCannotBeReadFailsClosed) {
  const QByteArray whole = [&] {
    EXPECT_TRUE(DispatchLedger::current().noteSending(kStore, kYalidine, {QStringLiteral("ord_a")}));
    return *keeper->document;
  }();
  struct Bad {
    const char* name;
    std::optional<QByteArray> document;
    bool failsReading = false;
  };
  const QList<Bad> cases = {
      {"truncated", whole.left(whole.size() / 2)},
      {"empty", QByteArray()},
      {"another version", QByteArray(R"({"version": 3, "entries": {}})")},
      {"the earlier form", QByteArray(R"({"orders": {"ord_a": {"standing": "outcomeUnknown"}}})")},
      {"entries of another shape", QByteArray(R"({"version": 2, "entries": [1, 2]})")},
      {"an unknown step", QByteArray(R"({"version": 2, "entries": {"ord_b": {"step": "elsewhere"}}})")},
      {"unreadable", std::nullopt, true},
  };
  for (const Bad& bad : cases) {
    SCOPED_TRACE(bad.name);
    keeper->document = bad.document;
    keeper->failsReading = bad.failsReading;
    restart();
    DispatchLedger& journal = DispatchLedger::current();
    EXPECT_TRUE(journal.damaged());
    EXPECT_TRUE(journal.takeDamageNotice());
    EXPECT_FALSE(journal.takeDamageNotice()) << "told once";
    EXPECT_FALSE(journal.maySend(QStringLiteral("ord_a")));
    EXPECT_FALSE(journal.maySend(QStringLiteral("ord_z"))) << "any order may be concerned";
    // The merchant checked ord_z: it may go, the others still ask.
    keeper->failsReading = false;
    journal.confirmSendAgain(QStringLiteral("ord_z"));
    EXPECT_TRUE(journal.maySend(QStringLiteral("ord_z")));
    EXPECT_FALSE(journal.maySend(QStringLiteral("ord_y")));
    // The next run still asks, and remembers what was confirmed.
    restart();
    EXPECT_TRUE(DispatchLedger::current().damaged());
    EXPECT_TRUE(DispatchLedger::current().maySend(QStringLiteral("ord_z")));
    EXPECT_FALSE(DispatchLedger::current().maySend(QStringLiteral("ord_y")));
  }
}

// The form kept before the journal, with nothing in it (what every run
// that settled its sends left behind): nothing to carry, nothing to ask.
TEST_F(KeptDispatchLedgerTest, AnEmptyDocumentOfTheEarlierFormStartsClean) {
  keeper->document = QByteArray(R"({"orders": {}})");
  restart();
  DispatchLedger& journal = DispatchLedger::current();
  EXPECT_FALSE(journal.damaged());
  EXPECT_FALSE(journal.takeDamageNotice());
  EXPECT_TRUE(journal.maySend(QStringLiteral("ord_a")));
  EXPECT_EQ(journal.standing(QStringLiteral("ord_a")), DispatchStanding::clear);
}

// A step that cannot be written: the request must not leave unless the
// merchant confirmed the order.
TEST_F(KeptDispatchLedgerTest, AStepThatCannotBeWrittenStopsTheSend) {
  keeper->failsWriting = true;
  DispatchLedger& journal = DispatchLedger::current();
  EXPECT_FALSE(journal.noteSending(kStore, kYalidine, {QStringLiteral("ord_a")}));
  EXPECT_TRUE(journal.damaged());
  EXPECT_EQ(journal.standing(QStringLiteral("ord_a")), DispatchStanding::clear) << "nothing went out";
  EXPECT_FALSE(journal.maySend(QStringLiteral("ord_a")));
  journal.confirmSendAgain(QStringLiteral("ord_a"));
  EXPECT_TRUE(journal.noteSending(kStore, kYalidine, {QStringLiteral("ord_a")}));
  journal.noteOutcomeUnknown({QStringLiteral("ord_a")});
  EXPECT_EQ(journal.standing(QStringLiteral("ord_a")), DispatchStanding::outcomeUnknown);
}

}  // namespace
