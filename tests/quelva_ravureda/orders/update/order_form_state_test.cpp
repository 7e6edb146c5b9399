/*
 * Checks how the order form's editable state turns into request bodies and how it looks up save
 * errors. Each test builds a state, in part through initial() from the order of heldOrder(),
 * changes it as typing would, then inspects the JSON of toCreate() or of updateBodyOf(toUpdate()).
 * In an update body a missing key and an explicit null are different outcomes, so the tests ask
 * for the key as well as for its value. The others go through saveError, which holds either a
 * validation exception or a save failure, and through setOrder(), which refreshes the form from a
 * saved order.
 */
#include "quelva_ravureda/src/orders/update/order_form_state.h"

#include "quelva/core/model_repository.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using quelva::QuelvaValidationException;
using quelva::QuelvaViolation;

// The stored values are picked for the tests that use them: "source" shows that editing the note
// leaves the rest of the metadata alone, and the email and the total give setOrder() something to
// empty once the saved order lacks them.
quelva::Order heldOrder() {
  quelva::Order order;
  order.id = QStringLiteral("ord_1");
  order.customerEmail = QStringLiteral("old@example.dz");
  order.manualTotal = quelva::Number(900);
  order.metadata.set(QStringLiteral("source"), QStringLiteral("landing"));
  order.metadata.set(QStringLiteral("note"), QStringLiteral("old note"));
  return order;
}

TEST(OrderFormStateTest, CreateSendsEmptyEmailCountryAndFieldsAsNullAndTheNoteInMetadataOnly) {
  OrderFormState state = OrderFormState::initial(std::nullopt, QStringLiteral("sto_atlas01"));
  state.customerName = QStringLiteral(" Amina ");
  state.internalNote = QStringLiteral("call after 5");
  const quelva::Json json = state.toCreate(QStringLiteral("id24")).toJson();
  EXPECT_TRUE(json.value(QStringLiteral("customerEmail")).isNull());
  EXPECT_TRUE(json.value(QStringLiteral("shippingCountry")).isNull());
  EXPECT_TRUE(json.value(QStringLiteral("customFields")).isNull());
  EXPECT_TRUE(json.value(QStringLiteral("internalNote")).isNull());
  // The blanks around the name have to survive, as toCreate() sends the text as typed. The manual
  // total below is different: there the surrounding blanks do not hinder the number.
  EXPECT_EQ(json.value(QStringLiteral("customerName")).toString(), QStringLiteral(" Amina "));
  EXPECT_EQ(json.value(QStringLiteral("metadata")).value(QStringLiteral("note")).toString(), QStringLiteral("call after 5"));
  EXPECT_EQ(json.value(QStringLiteral("status")).toString(), QStringLiteral("draft"));
}

struct ManualTotalCase {
  const char* name;
  const char* typed;
  // Empty when no number is expected; `cleared` then tells null from absent.
  std::optional<double> sent;  // "manualTotal" of the update body
  bool cleared;                // sent as null
};

class OrderFormManualTotalTest : public ::testing::TestWithParam<ManualTotalCase> {};

TEST_P(OrderFormManualTotalTest, UpdateBody) {
  OrderFormState state = OrderFormState::initial(heldOrder(), QStringLiteral("sto_atlas01"));
  state.manualTotal = QString::fromUtf8(GetParam().typed);
  // state.order is dereferenced here, so the state has to come from an order and not from
  // std::nullopt.
  const quelva::Json json = quelva::updateBodyOf(state.toUpdate(state.order->metadata));
  if (GetParam().sent) {
    EXPECT_DOUBLE_EQ(json.value(QStringLiteral("manualTotal")).toDouble(), *GetParam().sent);
  } else if (GetParam().cleared) {
    // The key must be there before its null means anything: null clears the stored total, a
    // missing key leaves it alone.
    ASSERT_TRUE(json.contains(QStringLiteral("manualTotal")));
    EXPECT_TRUE(json.value(QStringLiteral("manualTotal")).isNull());
  } else {
    EXPECT_FALSE(json.contains(QStringLiteral("manualTotal")));
  }
}

// The held order starts with a total of 900. Empty text sends null, "  1500.5 " sends 1500.5, and
// both "abc" and three blanks leave the key out. So only truly empty text clears the total, and
// text that is no number never reaches the body.
INSTANTIATE_TEST_SUITE_P(Cases, OrderFormManualTotalTest,
                         ::testing::Values(ManualTotalCase{"empty", "", std::nullopt, true},
                                           ManualTotalCase{"spaced_number", "  1500.5 ", 1500.5, false},
                                           ManualTotalCase{"letters", "abc", std::nullopt, false},
                                           ManualTotalCase{"blanks", "   ", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OrderFormStateTest, UpdateKeepsStoredValuesForEmptyTextsAndReplacesOnlyTheNote) {
  OrderFormState state = OrderFormState::initial(heldOrder(), QStringLiteral("sto_atlas01"));
  state.customerEmail.clear();
  state.internalNote.clear();
  quelva::Json json = quelva::updateBodyOf(state.toUpdate(state.order->metadata));
  // An emptied email or note is left out and not sent as null, unlike the emptied manual total.
  EXPECT_FALSE(json.contains(QStringLiteral("customerEmail")));
  EXPECT_FALSE(json.contains(QStringLiteral("metadata")));
  EXPECT_FALSE(json.contains(QStringLiteral("customFields")));

  state.internalNote = QStringLiteral("new note");
  json = quelva::updateBodyOf(state.toUpdate(state.order->metadata));
  const quelva::Json metadata = json.value(QStringLiteral("metadata"));
  // A changed note sends the metadata with its other entries, so "source" still has its stored
  // value next to the new note.
  EXPECT_EQ(metadata.value(QStringLiteral("source")).toString(), QStringLiteral("landing"));
  EXPECT_EQ(metadata.value(QStringLiteral("note")).toString(), QStringLiteral("new note"));
}

TEST(OrderFormStateTest, ErrorLookupFindsFieldsCustomFieldsByKeyAndByMessage) {
  OrderFormState state;
  // The four violations name their field in four ways: by the form's own field name, by the bare
  // custom key, by "customFields" with the key in the message, and by the message alone. The
  // lookups use "customFields.<key>" for all three custom fields and still have to find each one.
  state.saveError = QuelvaValidationException(
      {QuelvaViolation{QStringLiteral("Bad phone"), std::nullopt, QStringLiteral("customerPhone")},
       QuelvaViolation{QStringLiteral("Too short"), std::nullopt, QStringLiteral("size")},
       QuelvaViolation{QStringLiteral("The color field is required"), std::nullopt, QStringLiteral("customFields")},
       QuelvaViolation{QStringLiteral("the gift field must be text"), std::nullopt, std::nullopt}});
  EXPECT_EQ(state.errorMessageOf(QStringLiteral("customerPhone")), QStringLiteral("Bad phone"));
  EXPECT_EQ(state.errorMessageOf(QStringLiteral("customFields.size")), QStringLiteral("Too short"));
  EXPECT_EQ(state.errorMessageOf(QStringLiteral("customFields.color")), QStringLiteral("The color field is required"));
  EXPECT_EQ(state.errorMessageOf(QStringLiteral("customFields.gift")), QStringLiteral("the gift field must be text"));
  EXPECT_EQ(state.errorMessageOf(QStringLiteral("customerName")), std::nullopt);

  // A failure that is no validation has no fields to point at, so the lookup finds nothing and the
  // text is reached through saveErrorText().
  state.saveError = OrderFormSaveFailure{FailureReason{FailureKind::platformMessage, 500, QStringLiteral("boom"), nullptr}};
  EXPECT_EQ(state.errorMessageOf(QStringLiteral("customerPhone")), std::nullopt);
  EXPECT_EQ(state.saveErrorText(), QStringLiteral("boom"));
}

TEST(OrderFormStateTest, ChangingACustomFieldDropsItsViolationsAndTheLastOneClearsTheError) {
  OrderFormState state;
  state.saveError = QuelvaValidationException(
      {QuelvaViolation{QStringLiteral("Required"), std::nullopt, QStringLiteral("customFields.size")},
       QuelvaViolation{QStringLiteral("Bad phone"), std::nullopt, QStringLiteral("customerPhone")}});
  // Only the violation of "size" goes. The one for the phone is left, so saveError has to stay
  // set.
  state.setCustomField(QStringLiteral("size"), quelva::Json(QStringLiteral("XL")));
  ASSERT_TRUE(state.saveError.has_value());
  EXPECT_EQ(state.errorMessageOf(QStringLiteral("customFields.size")), std::nullopt);
  EXPECT_EQ(state.errorMessageOf(QStringLiteral("customerPhone")), QStringLiteral("Bad phone"));

  // This time the sole violation uses the bare key "size". Once it is dropped none is left, and
  // saveError itself is emptied.
  state.saveError = QuelvaValidationException(
      {QuelvaViolation{QStringLiteral("Required"), std::nullopt, QStringLiteral("size")}});
  // A null value removes the key from customFields; "size" still held "XL" from the call above.
  state.setCustomField(QStringLiteral("size"), quelva::Json());
  EXPECT_FALSE(state.saveError.has_value());
  EXPECT_FALSE(state.customFields.contains(QStringLiteral("size")));
}

TEST(OrderFormStateTest, SetOrderKeepsTypedTextsTheOrderLacksButFollowsItsPhoneAndEmail) {
  OrderFormState state = OrderFormState::initial(heldOrder(), QStringLiteral("sto_atlas01"));
  state.customerName = QStringLiteral("typed");
  state.customerPhone = QStringLiteral("0550");
  quelva::Order saved = heldOrder();
  saved.customerEmail.reset();
  saved.manualTotal.reset();
  // The saved order has no name, phone, email or total, yet the four are treated in two ways: the
  // typed name stays, while the typed phone "0550", the old email and the old total all become
  // empty.
  state.setOrder(saved);
  EXPECT_EQ(state.customerName, QStringLiteral("typed"));
  EXPECT_EQ(state.customerPhone, QString());
  EXPECT_EQ(state.customerEmail, QString());
  EXPECT_EQ(state.manualTotal, QString());
  EXPECT_EQ(state.internalNote, QStringLiteral("old note"));
}

}  // namespace
}  // namespace ravureda
