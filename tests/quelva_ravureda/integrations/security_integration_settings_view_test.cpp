// The order protection page against the test double: its first frame and
// the values it takes from the store once, the general switch that moves
// only once the platform holds the change (and ignores presses meanwhile),
// the orders section's record with its cooldowns in seconds, and the checks
// and failures that send nothing or keep the page as it was.

#include "quelva_ravureda/src/integrations/security/security_integration_settings_view.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/integrations/security/security_integration_settings_controller.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "tests/quelva_ravureda/integrations/integration_hub_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using fake_platform::Json;
using integrations_testing::kAtlas;
using test_support::waitUntil;

class SecuritySettingsPageTest : public integrations_testing::IntegrationHubTest {
 protected:
  void showSecurityPage() {
    view = new SecurityIntegrationSettingsView(*holder, kAtlas, &window);
    window.layout()->addWidget(view);
    window.show();
  }
  ToggleSwitch* toggle(const char* name) { return view->findChild<ToggleSwitch*>(QString::fromLatin1(name)); }
  FormTextField* count(const char* name) { return view->findChild<FormTextField*>(QString::fromLatin1(name)); }
  QComboBox* unit(const char* name) { return view->findChild<QComboBox*>(QString::fromLatin1(name) + QStringLiteral("Unit")); }
  QPushButton* saveButton() { return view->findChild<QPushButton*>(QStringLiteral("securitySaveOrders")); }
  bool hydrated() { return view->controller().state().hydrated; }
  void pickUnit(const char* name, int index) {
    QComboBox* box = unit(name);
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  void typeCount(const char* name, const QString& text) {
    QLineEdit* edit = count(name)->edit();
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  QList<fake_platform::Request> puts() { return server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas); }

  SecurityIntegrationSettingsView* view = nullptr;
};

// A store without a record: one frame of the initial values, then a day and
// three days with every switch off and the orders section shut; switching
// security on sends a new record keyed by the store, and the switch moves
// once the platform holds it.
TEST_F(SecuritySettingsPageTest, StoreWithoutRecordStartsOffAndTheSwitchCreatesTheRecord) {
  openStore(kAtlas, [](Json& store) { store["integrations"].erase("security"); });
  showSecurityPage();
  EXPECT_FALSE(hydrated());
  EXPECT_EQ(count("securityIpCount")->text(), QStringLiteral("24"));
  EXPECT_EQ(unit("securityIpCount")->currentIndex(), 2);
  EXPECT_EQ(count("securityPhoneCount")->text(), QStringLiteral("3"));
  ASSERT_TRUE(waitUntil([&] { return hydrated(); }));
  EXPECT_EQ(count("securityIpCount")->text(), QStringLiteral("1"));
  EXPECT_EQ(unit("securityIpCount")->currentIndex(), 3);
  EXPECT_EQ(count("securityPhoneCount")->text(), QStringLiteral("3"));
  EXPECT_EQ(unit("securityPhoneCount")->currentIndex(), 3);
  for (const char* name : {"securityEnableSwitch", "securityStorefrontSwitch", "securityServerSwitch",
                           "securityBlockDirectSwitch", "securityAdsOnlySwitch"})
    EXPECT_FALSE(toggle(name)->isChecked()) << name;
  for (const char* name : {"securityStorefrontSwitch", "securityServerSwitch", "securityBlockDirectSwitch"})
    EXPECT_FALSE(toggle(name)->isEnabled()) << name;
  EXPECT_FALSE(count("securityIpCount")->isEnabled());
  EXPECT_FALSE(saveButton()->isEnabled());

  // Slow enough to press again while it runs: the second press is ignored.
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:id"), fake_platform::Override::delayed(std::chrono::milliseconds(300), 1));
  common_views_test::pressOnScreen(toggle("securityEnableSwitch"));
  EXPECT_FALSE(toggle("securityEnableSwitch")->isChecked());
  EXPECT_FALSE(toggle("securityEnableSwitch")->isEnabled());
  view->controller().saveSecurityToggle(false);
  ASSERT_TRUE(waitUntil([&] { return toggle("securityEnableSwitch")->isChecked(); }));
  EXPECT_TRUE(waitUntil(
      [] { return common_views_test::shownSnackText() == QStringLiteral("Security enabled successfully"); }));
  ASSERT_EQ(puts().size(), 1);
  EXPECT_EQ(Json::parse(puts().last().body.toStdString())["integrations"]["security"],
            (Json{{"key", "sto_atlas01"},
                  {"active", true},
                  {"ordersRateLimit", nullptr},
                  {"ordersRateLimitDuration", nullptr},
                  {"hideProducts", nullptr},
                  {"orders", nullptr},
                  {"metadata", Json::object()}}));
  EXPECT_TRUE(toggle("securityStorefrontSwitch")->isEnabled());
  EXPECT_FALSE(toggle("securityBlockDirectSwitch")->isEnabled());
}

// The sample record: 90000 seconds show as 25 hours; the saved section
// sends its cooldowns in seconds and keeps the record's key; with server
// protection off an emptied cooldown goes as null, and the cooldown left as
// it was read stays as stored.
TEST_F(SecuritySettingsPageTest, OrdersSectionSendsItsCooldownsInSeconds) {
  openStore(kAtlas, [](Json& store) { store["integrations"]["security"]["active"] = true; });
  showSecurityPage();
  ASSERT_TRUE(waitUntil([&] { return hydrated(); }));
  EXPECT_EQ(count("securityIpCount")->text(), QStringLiteral("25"));
  EXPECT_EQ(unit("securityIpCount")->currentIndex(), 2);
  EXPECT_TRUE(toggle("securityServerSwitch")->isChecked());
  EXPECT_TRUE(toggle("securityAdsOnlySwitch")->isChecked());

  typeCount("securityIpCount", QStringLiteral("2"));
  pickUnit("securityIpCount", 1);
  typeCount("securityPhoneCount", QStringLiteral("2"));
  pickUnit("securityPhoneCount", 3);
  common_views_test::pressOnScreen(toggle("securityBlockDirectSwitch"));
  common_views_test::pressOnScreen(saveButton());
  ASSERT_TRUE(waitUntil([&] { return !puts().isEmpty() && !view->controller().state().saving; }));
  const Json sent = Json::parse(puts().last().body.toStdString())["integrations"]["security"];
  EXPECT_EQ(sent["key"], "sto_atlas01");
  EXPECT_EQ(sent["orders"], (Json{{"frontend", {{"active", true}}},
                                  {"backend",
                                   {{"active", true},
                                    {"phoneTtl", 172800},
                                    {"ipTtl", 120},
                                    {"blockDirectOrders", true},
                                    {"adsOnlyMode", true}}}}));
  EXPECT_TRUE(
      waitUntil([] { return common_views_test::shownSnackText() == QStringLiteral("Orders protection saved"); }));

  common_views_test::pressOnScreen(toggle("securityServerSwitch"));
  EXPECT_FALSE(count("securityIpCount")->isEnabled());
  count("securityIpCount")->edit()->clear();
  view->controller().setIpCount(QString());
  common_views_test::pressOnScreen(saveButton());
  ASSERT_TRUE(waitUntil([&] { return puts().size() == 2 && !view->controller().state().saving; }));
  const Json off = Json::parse(puts().last().body.toStdString())["integrations"]["security"]["orders"]["backend"];
  EXPECT_FALSE(off["active"].get<bool>());
  EXPECT_TRUE(off["ipTtl"].is_null());
  EXPECT_EQ(off["phoneTtl"], 172800);
}

// A count whose seconds do not fit counts as no number: the message under
// the field and nothing sent. A refused update says so and keeps the switch.
TEST_F(SecuritySettingsPageTest, OverflowingCountAndRefusedUpdateSendNothingOrKeepThePage) {
  openStore(kAtlas, [](Json& store) { store["integrations"]["security"]["active"] = true; });
  showSecurityPage();
  ASSERT_TRUE(waitUntil([&] { return hydrated(); }));
  typeCount("securityPhoneCount", QStringLiteral("99999999999999999999"));
  pickUnit("securityPhoneCount", 3);
  common_views_test::pressOnScreen(saveButton());
  test_support::drainEvents();
  EXPECT_EQ(count("securityPhoneCount")->message(), QStringLiteral("Enter a value greater than zero"));
  EXPECT_TRUE(puts().isEmpty());

  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:id"),
                         fake_platform::Override::reply(500, Json{{"message", "Storage is down"}}, 1));
  common_views_test::pressOnScreen(toggle("securityEnableSwitch"));
  ASSERT_TRUE(waitUntil([] {
    return common_views_test::shownSnackText().startsWith(QStringLiteral("Couldn't update security settings\n"));
  }));
  EXPECT_TRUE(common_views_test::shownSnackText().contains(QStringLiteral("Server error. Please try again later.")));
  EXPECT_TRUE(toggle("securityEnableSwitch")->isChecked());
  EXPECT_TRUE(toggle("securityEnableSwitch")->isEnabled());
  EXPECT_TRUE(holder->state().store->integrations.security->active);
}

}  // namespace
}  // namespace ravureda
