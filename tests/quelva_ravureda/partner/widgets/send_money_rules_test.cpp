// The pure rules of the wallet transfers: the receive-code payload, the kind
// of a typed recipient, the masks, the amount field, the wallet's floor and
// the refusal messages.

#include "quelva_ravureda/src/partner/widgets/send_money_rules.h"

#include "quelva/core/format_error.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/partner/widgets/qr_code_payload.h"
#include "quelva_ravureda/src/partner/widgets/qr_scanner_widget.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

// The text is compared character by character, so the key order version, type, data and the
// absence of spaces are part of the format. Reading is more lenient: white space around the object
// is ignored.
TEST(QrCodePayloadTest, WritesCompactJsonInKeyOrderAndReadsItBack) {
  EXPECT_EQ(QRCodePayload::uid(QStringLiteral("abc")).toJsonText(), R"({"version":1,"type":"uid","data":"abc"})");
  EXPECT_EQ(QRCodePayload::store(QStringLiteral("sto_1")).toJsonText(), R"({"version":1,"type":"store","data":"sto_1"})");
  const QRCodePayload abc = QRCodePayload::uid(QStringLiteral("abc"));
  EXPECT_EQ(QRCodePayload::fromJsonString(QStringLiteral("  {\"version\":1,\"type\":\"uid\",\"data\":\"abc\"}\n")), abc);
  // Any number (its integer part), any type, an empty id: the caller decides.
  const auto loose = QRCodePayload::fromJsonString(QStringLiteral(R"({"version":2.9,"type":"anything","data":"","x":1})"));
  // Asserted before the optional is read below. The version 2.9 becomes 2, and the unknown key x
  // is passed over.
  ASSERT_TRUE(loose);
  EXPECT_EQ(loose->version, 2);
  EXPECT_EQ(loose->type, "anything");
  EXPECT_EQ(loose->data, "");
  // fromJsonString answers with nothing instead of throwing, whether the text is no JSON, no
  // object, lacks a key or holds a wrong type. 1e400 is well-formed JSON but too large for a
  // double, so it is refused as well.
  for (const char* refused : {R"({"version":"1","type":"uid","data":"abc"})", R"({"type":"uid","data":"abc"})", "{}",
                              "{not json}", "[1]", "https://pay.example/abc", R"({"version":1,"type":"uid","data":7})",
                              R"({"version":1e400,"type":"uid","data":"a"})", ""})
    EXPECT_FALSE(QRCodePayload::fromJsonString(QString::fromUtf8(refused))) << refused;
  // fromJson reports the same fault by throwing, with a message that names the field and both
  // types.
  try {
    (void)QRCodePayload::fromJson(quelva::Json::parse(QStringLiteral(R"({"version":"1","type":"uid","data":"abc"})")));
    // Reached when nothing was thrown; without it the test would pass although the version was
    // accepted.
    ADD_FAILURE() << "a text version must be refused";
  } catch (const quelva::TypeError& error) {
    EXPECT_EQ(error.message().toStdString(), "QRCodePayload.version: expected a number, got a string");
  }
}

TEST(QrScannerTextsTest, ReadErrorsTellWrongFormatOrTheErrorItself) {
  // The locale is global, so the guard comes before the change and puts the earlier state back at
  // the end.
  const test_support::KeptGlobalStates kept;
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  // This exact text is replaced by a translated reason, while the camera's message below is
  // attached as it came.
  EXPECT_EQ(QRScannerWidget::readErrorText(QStringLiteral("Invalid QR code format")),
            "خطأ في قراءة الرمز: تنسيق غير صحيح");
  EXPECT_EQ(QRScannerWidget::readErrorText(QStringLiteral("Camera is busy")), "خطأ في قراءة الرمز: Camera is busy");
}

// Separators are ignored before the digits are judged: 0555-12 34 56 has ten digits and is a
// phone. 0812345678 also has ten but starts with 08, and 05551234567 has eleven, so both count as
// ids. A dot after the @ makes the difference between the email a@b. and the id a@b.
TEST(SendMoneyRulesTest, KindsOfTypedRecipients) {
  struct Case {
    const char* text;
    UserInputType kind;
  };
  for (const Case c : {Case{"0555-12 34 56", UserInputType::phone}, Case{"021234567", UserInputType::phone},
                       Case{"(0661) 98-76-54", UserInputType::phone}, Case{"0812345678", UserInputType::id},
                       Case{"05551234567", UserInputType::id}, Case{"+213555123456", UserInputType::unknown},
                       Case{"a@b.", UserInputType::email}, Case{"a@b", UserInputType::id},
                       Case{"ab12cd34", UserInputType::id}, Case{"  ", UserInputType::unknown},
                       Case{"٠٥٥٥١٢٣٤٥٦", UserInputType::unknown}, Case{"usr_merchant01", UserInputType::id}})
    EXPECT_EQ(detectUserInputType(QString::fromUtf8(c.text)), c.kind) << c.text;
}

// Mohamed has seven letters: four are shown, then 7 - 4 = 3 stars, then the last two. Shorter
// names show less: Sara gives two letters, 4 - 2 = 2 stars and the last letter, and Yo is hidden
// completely. The outer spaces of Karim are not counted.
TEST(SendMoneyRulesTest, MasksShowTheEndsOnly) {
  struct Case {
    std::optional<const char*> text;
    const char* masked;
  };
  for (const Case c : {Case{"Mohamed", "Moha***ed"}, Case{"Sara", "Sa**a"}, Case{"Ali", "Al*i"}, Case{"Yo", "**"},
                       Case{" Karim ", "Kari*im"}, Case{"", "**"}, Case{std::nullopt, "**"}}) {
    // A missing name stays nullopt and is not turned into an empty one, so both inputs are tried;
    // both give two stars.
    const std::optional<QString> name = c.text ? std::optional<QString>(QString::fromUtf8(*c.text)) : std::nullopt;
    EXPECT_EQ(maskName(name), QString::fromUtf8(c.masked)) << c.text.value_or("none");
  }
  // Only the part before the @ is masked. A text with two @ or none is not taken for an address
  // and comes back unchanged.
  EXPECT_EQ(maskEmail(QStringLiteral("abcdef@x.dz")), "abcd**ef@x.dz");
  EXPECT_EQ(maskEmail(QStringLiteral("ab@x.dz")), "**@x.dz");
  EXPECT_EQ(maskEmail(QStringLiteral("a@b@c")), "a@b@c");
  EXPECT_EQ(maskEmail(QStringLiteral("nobody")), "nobody");
  EXPECT_EQ(maskPhone(QStringLiteral("0555 12 34 56")), "0555******56");
  EXPECT_EQ(maskPhone(QString()), "**");
}

TEST(SendMoneyRulesTest, AmountFieldAndWalletFloor) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // What is kept is the longest beginning that reads as an amount: digits, then a dot with at most
  // two decimals. 12a3 therefore stops at 12, and .5 keeps nothing because it does not begin with
  // a digit.
  for (const Case c : {Case{"12.345", "12.34"}, Case{"12.", "12."}, Case{"007", "007"}, Case{".5", ""},
                       Case{"-3", ""}, Case{"1,5", "1"}, Case{"12a3", "12"}, Case{"", ""}})
    EXPECT_EQ(filterAmountText(QString::fromLatin1(c.typed)), QString::fromLatin1(c.kept)) << c.typed;
  // The floor of 500 is taken off: 12450 - 500 = 11950. For 120 the result would be negative and
  // is held at 0.
  EXPECT_EQ(availableAmount(12450), 11950);
  EXPECT_EQ(availableAmount(500), 0);
  EXPECT_EQ(availableAmount(120), 0);
}

TEST(SendMoneyRulesTest, RefusalsReadTheFirstMatchingRow) {
  const test_support::KeptGlobalStates kept;
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  struct Case {
    const char* text;
    const char* shown;
  };
  // The rows look for their words anywhere in the text. No available amount is passed here, so the
  // limit is shown as a dash. A text without a matching row is shown itself, with each "Exception:
  // " removed, which leaves the space after "Server down".
  for (const Case c :
       {Case{"QuelvaViolation(message: User not found, rule: null, field: null)", "User not found"},
        Case{"Recipient is blocked", "User not found"},
        Case{"Insufficient funds", "Insufficient balance"},
        Case{"The sender must have at least 500 DZD", "You must keep at least 500 DZD in your account to send money"},
        Case{"Amount exceeds allowed maximum", "Amount exceeds the allowed limit. You can send up to — DZD"},
        Case{"Transfer amount exceeds the daily limit", "Amount exceeds the allowed limit. You can send up to — DZD"},
        Case{"Cannot transfer to yourself", "You cannot send money to yourself"},
        // The first row wins: "Recipient" before "Insufficient".
        Case{"Recipient has Insufficient rights", "User not found"},
        // Case-sensitive.
        Case{"insufficient", "insufficient"},
        Case{"Exception: Server down Exception: ", "Server down "}})
    EXPECT_EQ(mapTransferError(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
}

}  // namespace
}  // namespace ravureda
