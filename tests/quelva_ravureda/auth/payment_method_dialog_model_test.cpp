// The top-up dialog's rules over a configuration: the entry in effect, the
// currency, the limits and their check, the titles, the cards and the steps.

#include "quelva_ravureda/src/auth/payment_method_dialog_model.h"

#include "quelva/core/json.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_payment_method_dialog.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

// Goes through the JSON parser, so the order of the entries and the way a number is written come
// from the text, and the tests rely on both.
quelva::PaymentConfig topUpConfig(const char* json) {
  return quelva::PaymentConfig::fromJson(quelva::Json::parse(QString::fromUtf8(json)));
}

// The expected sentences are in Arabic, so the language is set before each test. The guard is a
// member and is built before SetUp runs, so it can hold the language from before the change.
class PaymentMethodDialogModelTest : public ::testing::Test {
 protected:
  void SetUp() override { test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar)); }
  // Puts back the language the test set.
  test_support::KeptGlobalStates kept_;
};

TEST_F(PaymentMethodDialogModelTest, LimitsOfTheEntryInEffect) {
  PaymentMethodDialogModel model;
  // Type and method are left at their defaults, which select the automatic "paypal" entry.
  model.payments = topUpConfig(R"({"automatic":{"paypal":{"name":"PayPal","active":true,"minAmount":500,
                                    "maxAmount":1000}},"manual":{}})");
  EXPECT_EQ(model.amountLimits(), "المبلغ بين 500 و 1000 دينار");
  struct Case {
    const char* text;
    // No message means that the amount is accepted.
    std::optional<const char*> message;
  };
  // Both limits are inclusive: 500 and 1000 pass, while 499.5 and 1000.5, half a unit outside, are
  // refused.
  for (const Case c : {Case{"499.5", "المبلغ يجب أن يكون 500 دينار جزائري على الأقل"}, Case{"1000", std::nullopt},
                       Case{"500", std::nullopt}, Case{"1000.5", "المبلغ يجب أن يكون 1000 دينار جزائري على الأكثر"}}) {
    const std::optional<QString> got = model.validateAmount(QString::fromLatin1(c.text));
    if (c.message)
      EXPECT_EQ(got, QString::fromUtf8(*c.message)) << c.text;
    else
      EXPECT_FALSE(got) << c.text;
  }
  // The two basic messages come from the tables.
  const auto& validation = LocaleSettings::instance().currentTranslations().paymentMethodDialog().validation();
  // An empty field and an unreadable number have different messages.
  EXPECT_EQ(model.validateAmount(QString()), validation.amountRequired());
  EXPECT_EQ(model.validateAmount(QStringLiteral("12a")), validation.invalidNumber());
  // Many number parsers would read this as 1000, which is within the limits, but the exponent form
  // is refused.
  EXPECT_EQ(model.validateAmount(QStringLiteral("1e3")), validation.invalidNumber());
  // Written as the configuration gives them.
  model.payments = topUpConfig(R"({"automatic":{"paypal":{"minAmount":500.0}},"manual":{}})");
  // With a minimum alone the sentence changes from "between" to "at least", and 500.0 keeps its
  // decimal.
  EXPECT_EQ(model.amountLimits(), "المبلغ 500.0 دينار على الأقل");
  EXPECT_EQ(model.validateAmount(QStringLiteral("20")), "المبلغ يجب أن يكون 500.0 دينار جزائري على الأقل");
  // Without limits only a number of at least 0 passes.
  model.payments.reset();
  // With no configuration at all, a plain request for the amount takes the place of the limits.
  EXPECT_EQ(model.amountLimits(), "أدخل المبلغ المراد شحنه");
  EXPECT_FALSE(model.validateAmount(QStringLiteral("0")));
  // Zero acts as the lower limit here, so a negative amount gets the "at least" message and not
  // the one for an invalid number.
  EXPECT_EQ(model.validateAmount(QStringLiteral("-1")), "المبلغ يجب أن يكون 0 دينار جزائري على الأقل");
}

TEST_F(PaymentMethodDialogModelTest, CurrenciesShownAndSent) {
  PaymentMethodDialogModel model;
  model.payments = topUpConfig(R"({"automatic":{},"manual":{"wise":{"name":"Wise","active":true,"currency":"GBP"},
                                    "euro":{"name":"Euro","active":true,"currency":"EUR","maxAmount":50}}})");
  model.type = PaymentType::manual;
  model.manualMethod = QStringLiteral("wise");
  // The shown currency and the sent code are separate: for GBP the dialog shows the dinar while
  // the code stays GBP.
  EXPECT_EQ(model.currency(), "دينار");
  EXPECT_EQ(model.currencyCode(), "GBP");
  model.manualMethod = QStringLiteral("euro");
  EXPECT_EQ(model.currency(), "€");
  EXPECT_EQ(model.amountLimits(), "المبلغ 50 € على الأكثر");
  // The refusal spells the currency out as a word, where the line of limits uses the sign.
  EXPECT_EQ(model.validateAmount(QStringLiteral("51")), "المبلغ يجب أن يكون 50 يورو على الأكثر");
  EXPECT_EQ(PaymentMethodDialogModel::currencySymbol(QStringLiteral("USD")), "دولار");
  // A code without a symbol of its own is given back as it is.
  EXPECT_EQ(PaymentMethodDialogModel::currencySymbol(QStringLiteral("USDT")), "USDT");
}

TEST_F(PaymentMethodDialogModelTest, DefaultsWithoutTheirEntriesAndCardsInConfigurationOrder) {
  PaymentMethodDialogModel model;
  // The configuration leaves "paypal" out on purpose, mixes active with inactive entries, and
  // lists redotpay before binance so that sorting by name would show.
  model.payments = topUpConfig(R"({"automatic":{"stripe":{"name":"Stripe","active":true},
      "bitpay":{"name":"BitPay","active":true},"slickpay":{"name":"CCP","active":true},
      "chargily":{"name":"Chargily","active":false}},
      "manual":{"redotpay":{"name":"RedotPay","active":true},"binance":{"name":"Binance","active":true},
      "myfin":{"name":"MyFin","active":false}}})");
  // No "paypal" entry: the default stays, with its fallbacks.
  EXPECT_EQ(model.entry(), nullptr);
  EXPECT_EQ(model.paymentMethodTitle(), "طريقة دفع تلقائية");
  EXPECT_EQ(model.currency(), "دينار");
  // "bitpay" is active but gets no card, "slickpay" appears as ccp, and the inactive "chargily" is
  // left out.
  EXPECT_EQ(model.automaticCards(), (QList<PaymentMethod>{PaymentMethod::stripe, PaymentMethod::ccp}));
  EXPECT_EQ(model.manualCards(), (QStringList{"redotpay", "binance"}));
  // No manual method has been chosen at this point, so the title and the credentials have no entry
  // to draw on.
  model.type = PaymentType::manual;
  EXPECT_EQ(model.manualMethodTitle(), "طريقة دفع يدوية");
  EXPECT_TRUE(model.manualMethodCredentials().isEmpty());
  // An inactive entry is not listed but applies when it is the one chosen.
  model.type = PaymentType::automatic;
  model.method = PaymentMethod::chargily;
  EXPECT_EQ(model.paymentMethodTitle(), "Chargily");
}

TEST_F(PaymentMethodDialogModelTest, StepsOfBothRoads) {
  PaymentMethodDialogModel model;
  model.payments = topUpConfig(R"({"automatic":{"paypal":{"minAmount":100}},"manual":{}})");
  // The first step goes on without looking at the amount. False means that proceed() leaves
  // nothing for the caller to do, whether it moved on or refused.
  EXPECT_FALSE(model.proceed({}));
  EXPECT_EQ(model.step, PaymentStep::two);
  EXPECT_FALSE(model.proceed(QStringLiteral("50")));
  EXPECT_EQ(model.step, PaymentStep::two) << "a refused amount stays in step 2";
  // 150 is above the minimum of 100, and the automatic road goes on to the half step.
  EXPECT_FALSE(model.proceed(QStringLiteral("150")));
  EXPECT_EQ(model.step, PaymentStep::twoAndHalf);
  EXPECT_TRUE(model.proceed(QStringLiteral("150"))) << "the final action's turn";
  model.back();
  EXPECT_EQ(model.step, PaymentStep::two);
  // The same amount from the same step now leads to step three, because the type decides the road.
  model.type = PaymentType::manual;
  EXPECT_FALSE(model.proceed(QStringLiteral("150")));
  EXPECT_EQ(model.step, PaymentStep::three);
  // Going back from three leads to two and then to one; the half step is not visited on the manual
  // road.
  model.back();
  model.back();
  EXPECT_EQ(model.step, PaymentStep::one);
}

}  // namespace
}  // namespace ravureda
