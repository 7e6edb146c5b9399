// The sign-up asks for a referral code first only when the remote
// configuration's referral programme is on and its entry asks for it.

#include "quelva/configs/config_repository.h"
#include "quelva/core/http_client.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/src/auth/signup_form.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

struct ReferralCase {
  const char* name;
  const char* entry;  // the "referralProgram" entry; empty: none
  bool asks;
};

// OnNotAsked and OffButAsked each switch off one of the two conditions, so a rule that reads only
// one of them fails a row. OnFlagAbsent pins a missing flag to the same answer as false.
const ReferralCase kReferralCases[] = {
    {"OnAndAsked", R"({"active": true, "rules": "", "enableSignupPopup": true})", true},
    {"OnNotAsked", R"({"active": true, "rules": "", "enableSignupPopup": false})", false},
    {"OnFlagAbsent", R"({"active": true, "rules": ""})", false},
    {"OffButAsked", R"({"active": false, "rules": "", "enableSignupPopup": true})", false},
    {"NoEntry", "", false},
};

class ReferralRuleCase : public test_support::FakePlatformTest, public ::testing::WithParamInterface<ReferralCase> {};

TEST_P(ReferralRuleCase, FollowsTheProgrammeAndItsFlag) {
  quelva::HttpClient client{QUrl(apiBaseUrl())};
  quelva::ConfigRepository configs(client);
  EXPECT_FALSE(shouldShowReferralSignupPopup(configs));  // nothing before the configuration

  // The double's own reply serves as the base, so the cases differ only in the referral entry. It
  // has to be read before the override below replaces the route.
  quelva::Json body = quelva::Json(test_support::runTask(client.get(QStringLiteral("/configs"))).data());
  quelva::Json features = body.value(QStringLiteral("features"));
  quelva::Json kept = quelva::Json::object();
  // An entry the double sends by itself is left out; otherwise NoEntry could still carry one.
  for (const QString& key : features.keys())
    if (key != u"referralProgram") kept.set(key, features.value(key));
  // The first character of an empty string is its terminator, so NoEntry sets nothing. The pointer
  // itself must not be null.
  if (*GetParam().entry) kept.set(QStringLiteral("referralProgram"), quelva::Json::parse(QByteArray(GetParam().entry)));
  body.set(QStringLiteral("features"), kept);
  server().overrideRoute("GET", QStringLiteral("/v1/configs"), fake_platform::Override::reply(200, body.dump()));
  (void)test_support::runTask(configs.fetch());
  EXPECT_EQ(shouldShowReferralSignupPopup(configs), GetParam().asks);
}

// GoogleTest builds the test names from these, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Entries, ReferralRuleCase, ::testing::ValuesIn(kReferralCases),
                         [](const ::testing::TestParamInfo<ReferralCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravureda
