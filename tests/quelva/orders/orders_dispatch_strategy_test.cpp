/*
 * Checks the JSON form of the order dispatch strategy, a union told apart by its type key. A row
 * is read, written and compared as exact text, and the written text must then read back to an
 * equal strategy. Objects that do not fit are expected to throw.
 */
#include "quelva/orders/orders_dispatch_strategy.h"

#include "quelva/core/json_raw.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;

OrdersDispatchStrategy readStrategy(const char* text) { return ordersDispatchStrategyFromJson(Json::parse(QByteArray(text))); }

struct Row {
  const char* name;
  const char* in;
  const char* out;
  // Null skips the check of the text form.
  const char* text;
};

class StrategyRoundTrip : public ::testing::TestWithParam<Row> {};

TEST_P(StrategyRoundTrip, ReadsWritesAndShows) {
  const OrdersDispatchStrategy strategy = readStrategy(GetParam().in);
  EXPECT_EQ(ordersDispatchStrategyToJson(strategy).raw().dump(), GetParam().out);
  if (GetParam().text) { EXPECT_EQ(ordersDispatchStrategyToString(strategy), QString::fromUtf8(GetParam().text)); }
  EXPECT_EQ(readStrategy(GetParam().out), strategy);
}

// Weights lose their fraction, 2.7 becoming 2. Missing weights read as an empty map, whereas a
// priority without confirmerIds is refused in BadObjectsFail.
INSTANTIATE_TEST_SUITE_P(
    Rows, StrategyRoundTrip,
    ::testing::Values(
        Row{"RoundRobinDefaults", R"({"type":"roundRobin"})",
            R"({"lastAssignedConfirmerId":null,"sortBy":"name","type":"roundRobin"})",
            "OrdersDispatchStrategy.roundRobin(lastAssignedConfirmerId: null, sortBy: name)"},
        Row{"WeightsTruncated", R"({"type":"weightedRandom","weights":{"u1":2.7,"u2":1}})",
            R"({"weights":{"u1":2,"u2":1},"type":"weightedRandom"})", nullptr},
        Row{"NoWeights", R"({"type":"weightedRandom"})", R"({"weights":{},"type":"weightedRandom"})", nullptr},
        Row{"EmptyPriority", R"({"type":"priority","confirmerIds":[]})", R"({"confirmerIds":[],"type":"priority"})",
            nullptr},
        Row{"Random", R"({"type":"random"})", R"({"type":"random"})", "OrdersDispatchStrategy.random()"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StrategyTest, BadObjectsFail) {
  for (const char* bad : {R"({"type":"Random"})", "{}", R"({"type":"priority"})",
                          R"({"type":"weightedRandom","weights":{"u":"2"}})"})
    EXPECT_THROW((void)readStrategy(bad), FormatException) << bad;
  // The loop above needs a FormatException for this same input, so the TypeError must count as one
  // too. The quoted type shows that case matters: random is valid, Random is not.
  try {
    (void)readStrategy(R"({"type":"Random"})");
  } catch (const TypeError& e) {
    EXPECT_EQ(e.message(), R"(OrdersDispatchStrategy.type: Invalid union type "Random"!)");
  }
}

}  // namespace
