// The dispatch ledger kept between runs: what one platform client's ledger
// knows, the next one's reads (a new program over the same data folder),
// and a kept document that cannot be read or written costs nothing but the
// keeping.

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

TEST_F(KeptDispatchLedgerTest, WhatOneRunKnowsTheNextReads) {
  DispatchLedger& first = DispatchLedger::current();
  first.noteSending({QStringLiteral("ord_a"), QStringLiteral("ord_b"), QStringLiteral("ord_c"), QStringLiteral("ord_d")});
  first.noteOutcomeUnknown({QStringLiteral("ord_b")});
  first.noteUnrecorded(UnrecordedParcel{QStringLiteral("ord_c"), Json::parse(QByteArray(R"({"tracking":"T-1"})")),
                                        QStringLiteral("Server error")});
  first.noteAnswered({QStringLiteral("ord_d")});
  const int writes = keeper->writes;
  EXPECT_GE(writes, 4) << "every change is kept at once";

  restart();
  const DispatchLedger& next = DispatchLedger::current();
  // A send under way when the program ended: nobody knows how it ended.
  EXPECT_EQ(next.standing(QStringLiteral("ord_a")), DispatchStanding::outcomeUnknown);
  EXPECT_EQ(next.standing(QStringLiteral("ord_b")), DispatchStanding::outcomeUnknown);
  ASSERT_EQ(next.standing(QStringLiteral("ord_c")), DispatchStanding::unrecorded);
  const std::optional<UnrecordedParcel> parcel = next.unrecorded(QStringLiteral("ord_c"));
  ASSERT_TRUE(parcel);
  EXPECT_EQ(parcel->reply.value(QStringLiteral("tracking")), Json(QStringLiteral("T-1")));
  EXPECT_EQ(parcel->error, QStringLiteral("Server error"));
  EXPECT_EQ(next.standing(QStringLiteral("ord_d")), DispatchStanding::clear);
  EXPECT_EQ(keeper->writes, writes) << "reading writes nothing";

  // Settled entries end, and stay ended after the next restart.
  DispatchLedger::current().clear(QStringLiteral("ord_a"));
  DispatchLedger::current().clear(QStringLiteral("ord_c"));
  restart();
  EXPECT_EQ(DispatchLedger::current().standing(QStringLiteral("ord_a")), DispatchStanding::clear);
  EXPECT_EQ(DispatchLedger::current().standing(QStringLiteral("ord_b")), DispatchStanding::outcomeUnknown);
  EXPECT_EQ(DispatchLedger::current().standing(QStringLiteral("ord_c")), DispatchStanding::clear);
}

// A document that cannot be read starts an empty ledger; one that cannot
// be written leaves the ledger working in memory.
TEST_F(KeptDispatchLedgerTest, AKeptDocumentThatFailsCostsOnlyTheKeeping) {
  for (const QByteArray& bad : {QByteArray("{not json"), QByteArray(R"({"orders": [1, 2]})"),
                                QByteArray(R"({"orders": {"ord_a": {"standing": "elsewhere"}, "ord_b": 7}})")}) {
    keeper->document = bad;
    restart();
    EXPECT_EQ(DispatchLedger::current().standing(QStringLiteral("ord_a")), DispatchStanding::clear) << bad.toStdString();
    EXPECT_EQ(DispatchLedger::current().standing(QStringLiteral("ord_b")), DispatchStanding::clear) << bad.toStdString();
  }
  keeper->document.reset();
  keeper->failsReading = true;
  restart();
  EXPECT_EQ(DispatchLedger::current().standing(QStringLiteral("ord_a")), DispatchStanding::clear);

  keeper->failsReading = false;
  keeper->failsWriting = true;
  DispatchLedger::current().noteSending({QStringLiteral("ord_a")});
  DispatchLedger::current().noteOutcomeUnknown({QStringLiteral("ord_a")});
  EXPECT_EQ(DispatchLedger::current().standing(QStringLiteral("ord_a")), DispatchStanding::outcomeUnknown);
}

}  // namespace
