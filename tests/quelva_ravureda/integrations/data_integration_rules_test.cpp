// The rules under the data integration forms, without a window: how a
// stored cooldown is shown and a typed one is sent (long digit strings and
// overflowing products count as no number), and what a custom field dialog
// makes of its texts.

#include "quelva_ravureda/src/integrations/dialogs/custom_fields_dialog_content.h"
#include "quelva_ravureda/src/integrations/security/security_durations.h"
#include "quelva_ravureda/src/integrations/security/security_integration_settings_controller.h"

#include "quelva/integrations/security_integration.h"
#include "quelva_ravureda/i18n/strings.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using U = DurationUnit;

// Seconds show in the largest unit that divides them without remainder: 90000 is 25 * 3600 but no
// whole number of days, so it reads 25 hours, while 172800 is 2 * 86400 and reads 2 days. The
// fallback steps in only for an absent value. A stored 0 or a negative count is not absent and
// shows as 0 hours.
TEST(SecurityDurations, StoredSecondsShowInTheLargestExactUnit) {
  struct Case {
    std::optional<qint64> seconds;
    qint64 fallback;
    DurationDisplay shown;
  };
  const Case cases[] = {
      {90000, 86400, {QStringLiteral("25"), U::hours}},  {3660, 86400, {QStringLiteral("61"), U::minutes}},
      {61, 86400, {QStringLiteral("61"), U::seconds}},   {172800, 86400, {QStringLiteral("2"), U::days}},
      {0, 86400, {QStringLiteral("0"), U::hours}},       {-30, 86400, {QStringLiteral("0"), U::hours}},
      {std::nullopt, 86400, {QStringLiteral("1"), U::days}}, {std::nullopt, 259200, {QStringLiteral("3"), U::days}},
  };
  for (const Case& c : cases) {
    // An absent value is traced as -1, which no row of the table uses as a stored count, so a
    // failing row without a record can't be mistaken for the -30 one.
    SCOPED_TRACE(c.seconds.value_or(-1));
    EXPECT_EQ(durationDisplay(c.seconds, c.fallback), c.shown);
  }
  EXPECT_EQ(durationUnitText(U::hours), QStringLiteral("_DurationUnit.hours"));
  EXPECT_EQ(durationUnitText(U::seconds), QStringLiteral("_DurationUnit.seconds"));
}

// A count is sent only if its product with the unit's length fits a signed 64-bit number.
// 106751991167300 * 86400 is 9223372036854720000, just under the limit of 9223372036854775807; one
// more day passes it and gives no value instead of a wrapped one.
TEST(SecurityDurations, TypedCountsBecomeSecondsOnlyWhenTheyFit) {
  struct Case {
    const char* text;
    DurationUnit unit;
    std::optional<qint64> seconds;
  };
  // Blanks around a count are dropped, so " 4 " gives 4 * 3600 = 14400. Empty, zero, negative and
  // fractional texts all come back as no value, so a caller can't tell them apart by the result.
  const Case cases[] = {
      {"2", U::minutes, 120},
      {"3", U::days, 259200},
      {" 4 ", U::hours, 14400},
      {"", U::days, std::nullopt},
      {"0", U::days, std::nullopt},
      {"-1", U::seconds, std::nullopt},
      {"1.5", U::hours, std::nullopt},
      {"99999999999999999999", U::days, std::nullopt},  // no 64-bit number
      {"106751991167301", U::days, std::nullopt},       // fits alone, not in seconds
      {"106751991167300", U::days, 106751991167300LL * 86400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(durationInSeconds(QString::fromLatin1(c.text), c.unit), c.seconds);
  }
}

// The switch is asked first: with protection off even an empty text passes. With it on, a text of
// blanks counts as empty and gets its own message.
TEST(SecurityDurations, ValidationSpeaksOnlyWhileServerProtectionIsOn) {
  const TranslationsEn en;
  EXPECT_EQ(validateDuration(QString(), U::days, false, en), std::nullopt);
  EXPECT_EQ(validateDuration(QStringLiteral("  "), U::days, true, en), QStringLiteral("Please enter a duration"));
  // Zero, a non-number and a number too long for 64 bits fail for different reasons but share one
  // message.
  for (const char* text : {"0", "x", "99999999999999999999"})
    EXPECT_EQ(validateDuration(QString::fromLatin1(text), U::days, true, en),
              QStringLiteral("Enter a value greater than zero"))
        << text;
  EXPECT_EQ(validateDuration(QStringLiteral("7"), U::days, true, en), std::nullopt);
}

// The page's values from a record and back: the switches and cooldowns of
// the record, the defaults without one, and the saved record keeping what
// the page does not edit.
TEST(SecuritySettingsRecords, PageValuesComeFromTheRecordAndKeepWhatItDoesNotEdit) {
  // Without a record each switch is off, yet the counts are filled: 1 day for the address and 3
  // days for the phone, the same 86400 and 259200 seconds that serve as fallbacks in the duration
  // test.
  const SecuritySettingsState none = securitySettingsFromRecord(std::nullopt);
  EXPECT_FALSE(none.securityActive || none.serverProtection || none.storefrontProtection || none.adsOnlyMode ||
               none.blockDirectOrders);
  EXPECT_EQ(std::pair(none.ipCount, none.ipUnit), std::pair(QStringLiteral("1"), U::days));
  EXPECT_EQ(std::pair(none.phoneCount, none.phoneUnit), std::pair(QStringLiteral("3"), U::days));

  // The record sets fields the page state has no part in, such as the rate limit and the metadata,
  // so that a save which rebuilt the record from the page alone would lose them and fail below.
  quelva::SecurityIntegration stored;
  stored.key = QStringLiteral("k1");
  stored.active = true;
  stored.ordersRateLimit = 5;
  stored.hideProducts = true;
  stored.metadata.set(QStringLiteral("kept"), quelva::Json(1));
  quelva::SecurityIntegrationBackendProtection backend;
  backend.active = true;
  backend.ipTtl = 3660;
  quelva::SecurityIntegrationOrdersProtection orders;
  orders.backend = backend;
  stored.orders = orders;
  SecuritySettingsState page = securitySettingsFromRecord(stored);
  EXPECT_TRUE(page.serverProtection);
  EXPECT_EQ(std::pair(page.ipCount, page.ipUnit), std::pair(QStringLiteral("61"), U::minutes));

  // An emptied count removes the stored 3660 seconds instead of keeping them; 2 hours become 2 *
  // 3600 = 7200.
  page.ipCount.clear();
  page.phoneCount = QStringLiteral("2");
  page.phoneUnit = U::hours;
  // The store's id passed here is only for a record that has no key yet; the stored "k1" stays.
  const quelva::SecurityIntegration saved = securityRecordWithOrders(stored, QStringLiteral("store"), page);
  EXPECT_EQ(saved.key, QStringLiteral("k1"));
  EXPECT_EQ(saved.ordersRateLimit, 5);
  EXPECT_EQ(saved.hideProducts, true);
  EXPECT_EQ(saved.metadata, stored.metadata);
  ASSERT_TRUE(saved.orders && saved.orders->backend);
  EXPECT_EQ(saved.orders->backend->ipTtl, std::nullopt);
  EXPECT_EQ(saved.orders->backend->phoneTtl, 7200);
  // The storefront protection, off as the record gives it, stays unset.
  EXPECT_FALSE(saved.orders->frontend);

  // With nothing stored, the passed id becomes the key, and the order protections stay unset until
  // the page saves them.
  const quelva::SecurityIntegration created = securityRecordWithActive(std::nullopt, QStringLiteral("store"), true);
  EXPECT_EQ(created.key, QStringLiteral("store"));
  EXPECT_TRUE(created.active);
  EXPECT_FALSE(created.orders);
}

// The add dialog's field: the name as typed, counts read as whole numbers
// or absent, empty texts absent; the edit keeps what it does not show.
TEST(CustomFieldRules, DialogTextsBecomeTheFieldAsTheFormTypedThem) {
  // The number texts are read leniently: "abc" becomes an absent count, not an error, and " 3 "
  // becomes 3. The name is not trimmed.
  CustomFieldDraft draft;
  draft.name = QStringLiteral("  Size ");
  draft.type = quelva::CustomFieldType::text;
  draft.multiple = true;
  draft.minCount = QStringLiteral("abc");
  draft.maxCount = QStringLiteral(" 3 ");
  draft.placeholder = QStringLiteral("S, M or L");
  const quelva::CustomField added = newCustomField(draft, QStringLiteral("id1"), 2);
  EXPECT_EQ(added.label, QStringLiteral("  Size "));
  EXPECT_EQ(added.minCount, std::nullopt);
  EXPECT_EQ(added.maxCount, 3);
  EXPECT_EQ(added.placeholder, QStringLiteral("S, M or L"));
  EXPECT_EQ(added.helpText, std::nullopt);
  EXPECT_EQ(added.regexPattern, std::nullopt);
  EXPECT_EQ(added.order, 2);
  EXPECT_TRUE(added.active);
  EXPECT_TRUE(added.defaultValue.isNull());
  EXPECT_EQ(added.metadata, quelva::JsonObject());

  // Order 7 and the switched-off state differ from what a new field gets here, so an edit that
  // built the field afresh would be caught.
  quelva::CustomField stored = added;
  stored.defaultValue = quelva::Json(QStringLiteral("M"));
  stored.order = 7;
  stored.active = false;
  CustomFieldDraft edit = customFieldDraftOf(stored);
  EXPECT_EQ(edit.maxCount, QStringLiteral("3"));
  // An emptied text in an edit means "remove the value", not "leave it as it was".
  edit.placeholder.clear();
  edit.maxCount.clear();
  const quelva::CustomField edited = editedCustomField(stored, edit);
  EXPECT_EQ(edited.placeholder, std::nullopt);
  EXPECT_EQ(edited.maxCount, std::nullopt);
  EXPECT_EQ(edited.defaultValue, quelva::Json(QStringLiteral("M")));
  EXPECT_EQ(edited.order, 7);
  EXPECT_FALSE(edited.active);
  EXPECT_EQ(edited.id, QStringLiteral("id1"));
}

}  // namespace
}  // namespace ravureda
