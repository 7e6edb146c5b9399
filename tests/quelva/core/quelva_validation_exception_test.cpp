/*
 * Checks how a validation error body becomes an exception value and how that value is read,
 * printed, compared and written back. Well-formed bodies go through fromJson and keep their
 * violations in the order received, which decides both the message list and the answer of a field
 * look-up. Malformed bodies must fail with FormatException instead of giving a partly filled
 * value.
 */
#include "quelva/core/quelva_validation_exception.h"

#include "quelva/core/format_error.h"

#include <gtest/gtest.h>

using quelva::FormatException;
using quelva::Json;
using quelva::QuelvaValidationException;
using quelva::QuelvaViolation;

namespace {

QuelvaValidationException readValidation(const char* text) {
  return QuelvaValidationException::fromJson(Json::parse(QByteArray(text)));
}

// Two violations share a field, so a look-up has to choose, and the first one wins. The third has
// a null field and no rule at all, and both read as nullopt. The outer message is not part of the
// result.
constexpr const char* kTwoOnEmail = R"({"errors":[
  {"message":"Email is taken","rule":"unique","field":"email"},
  {"message":"Email is too long","rule":"maxLength","field":"email"},
  {"message":"Try later","field":null}], "message":"ignored"})";

TEST(QuelvaValidationException, ReadsViolationsInOrderAndLooksUpFields) {
  const auto e = readValidation(kTwoOnEmail);
  ASSERT_EQ(e.errors().size(), 3);
  EXPECT_EQ(e.errors()[0], (QuelvaViolation{"Email is taken", QStringLiteral("unique"), QStringLiteral("email")}));
  EXPECT_EQ(e.errors()[2], (QuelvaViolation{"Try later", std::nullopt, std::nullopt}));
  EXPECT_EQ(e.messages(), (QStringList{"Email is taken", "Email is too long", "Try later"}));
  EXPECT_EQ(e.getFieldMessage(QStringLiteral("email")), QStringLiteral("Email is taken"));
  // Exact comparison; a violation without a field is never found.
  EXPECT_FALSE(e.getFieldMessage(QStringLiteral("Email")));
  // A null QString is a text that matches no field here, not a way to ask for violations whose
  // field is absent.
  EXPECT_FALSE(e.getFieldMessage(QString()));
}

TEST(QuelvaValidationException, TextForms) {
  EXPECT_EQ(readValidation(R"({"errors":[]})").toString(), QStringLiteral("QuelvaValidationException(errors: [])"));
  EXPECT_EQ(readValidation(R"({"errors":[{"message":"a"},{"message":"b","rule":"r","field":"f"}]})").toString(),
            QStringLiteral("QuelvaValidationException(errors: [QuelvaViolation(message: a, rule: null, field: null), "
                           "QuelvaViolation(message: b, rule: r, field: f)])"));
  EXPECT_STREQ(quelva::NetworkException(QStringLiteral("offline")).what(), "NetworkException: offline");
}

TEST(QuelvaValidationException, EqualityHashAndRoundTrip) {
  const auto a = readValidation(kTwoOnEmail);
  const auto b = readValidation(kTwoOnEmail);
  EXPECT_EQ(a, b);
  EXPECT_EQ(qHash(a), qHash(b));

  auto swapped = a.errors();
  // The violations stay the same and only their order changes, which is enough to make the
  // exceptions unequal.
  swapped.swapItemsAt(0, 1);
  EXPECT_NE(a, QuelvaValidationException(swapped));

  const Json written = a.toJson();
  EXPECT_EQ(QuelvaValidationException::fromJson(written), a);
  // Absent rule and field come back as null members.
  const Json last = written.value(QStringLiteral("errors")).at(2);
  // Checking contains as well as isNull shows that the key is really written, not just read as
  // null for want of it.
  EXPECT_TRUE(last.contains(QStringLiteral("rule")) && last.value(QStringLiteral("rule")).isNull());
  EXPECT_TRUE(last.contains(QStringLiteral("field")) && last.value(QStringLiteral("field")).isNull());
}

struct BadBody {
  const char* name;
  const char* text;
};

// Each body is a test of its own, named after its name member, so a failure points to the broken
// shape.
class ValidationBodyRejected : public ::testing::TestWithParam<BadBody> {};

TEST_P(ValidationBodyRejected, WithAFormatError) { EXPECT_THROW(readValidation(GetParam().text), FormatException); }

// The bodies go wrong one level at a time: the root, the errors member, an element of the list,
// then a member of that element. A missing message is refused, while a missing field was accepted
// above; a field of the wrong kind is refused all the same.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ValidationBodyRejected,
    ::testing::Values(BadBody{"NotAnObject", R"(["a"])"}, BadBody{"NoErrors", R"({"message":"Invalid"})"},
                      BadBody{"ErrorsNotList", R"({"errors":{"email":"taken"}})"},
                      BadBody{"ElementNotObject", R"({"errors":["taken"]})"},
                      BadBody{"MessageMissing", R"({"errors":[{"field":"email"}]})"},
                      BadBody{"MessageNotText", R"({"errors":[{"message":3}]})"},
                      BadBody{"FieldNotText", R"({"errors":[{"message":"m","field":1}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
