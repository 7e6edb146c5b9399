/*
 * Builds an HTTP error from each table row, hands it to rethrowAsValidation under the row's policy
 * and checks what comes out. The catch clause reached tells the outcome, which is compared with
 * the row's; that clause then checks the violations, or the status and body, where the outcome has
 * them. A separate test passes in an exception that is not an HttpError and expects its type to
 * survive.
 */
#include "quelva/core/validation_conversion.h"

#include "quelva/core/format_error.h"
#include "quelva/core/quelva_validation_exception.h"

#include <gtest/gtest.h>

using quelva::HttpError;
using quelva::HttpResponse;
using quelva::QuelvaValidationException;
using quelva::QuelvaViolation;
using quelva::ValidationPolicy;

namespace {

// Validation stands for a QuelvaValidationException and PassesOn for an HttpError; the last two
// stand for quelva::TypeError and quelva::FormatException.
enum class ConversionOutcome { Validation, PassesOn, TypeError, FormatError };

// The field given here is where an error that names none ends up: the bare message "Already
// invited" is expected as a violation on email, without a rule.
ValidationPolicy lenientOnEmail() { return ValidationPolicy::lenientOnField(QStringLiteral("email")); }

struct ConversionRow {
  const char* name;
  // Rows that write {} take the default policy: status 422 is read for violations, while the same
  // body under 400 passes on.
  ValidationPolicy policy;
  // 0: no reply at all.
  int status;
  // Given to the response as raw bytes, so that a row can hold text that is not JSON. Rows with
  // status 0 have no response to put it in.
  QByteArray body;
  ConversionOutcome outcome;
  // Compared in order, and only when a validation exception is caught; rows with another outcome
  // leave it empty.
  QList<QuelvaViolation> violations;
};

class ValidationConversion : public ::testing::TestWithParam<ConversionRow> {};

TEST_P(ValidationConversion, GivesTheRowsOutcome) {
  const ConversionRow& row = GetParam();
  const QUrl url(QStringLiteral("http://127.0.0.1/v1/things"));
  // Status 0 makes a connection error with a message and no response. The check on statusCode()
  // below also covers these rows, so an error without a reply must report 0.
  const HttpError error =
      row.status == 0
          ? HttpError(HttpError::Kind::connectionError, "POST", url, QStringLiteral("refused"))
          : HttpError(HttpError::Kind::badResponse, "POST", url, std::nullopt,
                      HttpResponse("POST", url, row.status, {{"Content-Type", "application/json"}}, row.body));
  try {
    quelva::rethrowAsValidation(std::make_exception_ptr(error), row.policy);
  } catch (const QuelvaValidationException& e) {
    EXPECT_EQ(row.outcome, ConversionOutcome::Validation);
    EXPECT_EQ(e.errors(), row.violations);
  } catch (const HttpError& e) {
    EXPECT_EQ(row.outcome, ConversionOutcome::PassesOn) << e.what();
    EXPECT_EQ(e.statusCode(), row.status);
    // Connection errors have no response, so the body is compared only where there is one.
    if (e.response()) { EXPECT_EQ(e.response()->body(), row.body) << "the body reaches the caller as it came"; }
  } catch (const quelva::TypeError& e) {
    EXPECT_EQ(row.outcome, ConversionOutcome::TypeError) << e.what();
  } catch (const quelva::FormatException& e) {
    EXPECT_EQ(row.outcome, ConversionOutcome::FormatError) << e.what();
  }
}

// Many rows under different policies share this body, and kNameViolation is its expected reading,
// so the two must change together.
const QByteArray kNameRequired = R"({"errors":[{"message":"Name is required","rule":"required","field":"name"}]})";
const QuelvaViolation kNameViolation{"Name is required", QStringLiteral("required"), QStringLiteral("name")};

// The form of "errors" decides as much as the status does. An object keyed by field passes on
// under all three policies, while a list is read. A plain string in that list is a FormatError by
// default, but under the lenient policy "taken" becomes a message on no field, and
// {"field":"email"} gets the message "Request failed". A body that is not a JSON object is a
// TypeError for the first two policies and passes on for the lenient one.
INSTANTIATE_TEST_SUITE_P(
    Policies, ValidationConversion,
    ::testing::Values(
        ConversionRow{"Only422Reads422", {}, 422, kNameRequired, ConversionOutcome::Validation, {kNameViolation}},
        ConversionRow{"Only422PassesOther4xx", {}, 400, kNameRequired, ConversionOutcome::PassesOn, {}},
        ConversionRow{"Only422PassesWithoutReply", {}, 0, {}, ConversionOutcome::PassesOn, {}},
        ConversionRow{"Only422BodyNotObject", {}, 422, "[1]", ConversionOutcome::TypeError, {}},
        ConversionRow{"Only422BodyNotJson", {}, 422, "<html>", ConversionOutcome::TypeError, {}},
        ConversionRow{"Only422LaravelFormPassesOn", {}, 422,
                      R"({"message":"The given data was invalid.","errors":{"name":["Name is required"]}})",
                      ConversionOutcome::PassesOn, {}},
        ConversionRow{"Only422BareMessagePassesOn", {}, 422, R"({"message":"No"})", ConversionOutcome::PassesOn, {}},
        ConversionRow{"Only422ErrorsNeitherListNorObject", {}, 422, R"({"message":"No","errors":"name"})",
                      ConversionOutcome::FormatError, {}},
        ConversionRow{"Only422ElementNotObject", {}, 422, R"({"errors":["name"]})", ConversionOutcome::FormatError, {}},
        ConversionRow{"Only422WithoutErrorsOrMessage", {}, 422, R"({"code":7})", ConversionOutcome::FormatError, {}},
        ConversionRow{"ClientErrorsLaravelFormPassesOn", ValidationPolicy::clientErrorsWithMessage(), 422,
                      R"({"message":"Invalid","errors":{"email":["taken"]}})", ConversionOutcome::PassesOn, {}},
        ConversionRow{"LenientLaravelFormPassesOn", lenientOnEmail(), 422, R"({"errors":{"email":"taken"}})",
                      ConversionOutcome::PassesOn, {}},
        ConversionRow{"ClientErrorsRead403", ValidationPolicy::clientErrorsWithMessage(), 403, kNameRequired,
                      ConversionOutcome::Validation, {kNameViolation}},
        ConversionRow{"ClientErrorsBareMessageOnNoField", ValidationPolicy::clientErrorsWithMessage(), 401,
                      R"({"message":"Invalid credentials"})", ConversionOutcome::Validation,
                      {{"Invalid credentials", std::nullopt, std::nullopt}}},
        ConversionRow{"ClientErrorsPass500", ValidationPolicy::clientErrorsWithMessage(), 500, kNameRequired,
                      ConversionOutcome::PassesOn, {}},
        ConversionRow{"ClientErrorsBodyNotObject", ValidationPolicy::clientErrorsWithMessage(), 400, R"("no")",
                      ConversionOutcome::TypeError, {}},
        ConversionRow{"LenientReads422Strictly", lenientOnEmail(), 422, kNameRequired, ConversionOutcome::Validation,
                      {kNameViolation}},
        ConversionRow{"LenientBareMessageOnItsField", lenientOnEmail(), 400, R"({"message":"Already invited"})",
                      ConversionOutcome::Validation, {{"Already invited", std::nullopt, QStringLiteral("email")}}},
        ConversionRow{"LenientErrorsAsFarAsTheyGo", lenientOnEmail(), 403, R"({"errors":[{"field":"email"},"taken"]})",
                      ConversionOutcome::Validation,
                      {{"Request failed", std::nullopt, QStringLiteral("email")}, {"taken", std::nullopt, std::nullopt}}},
        ConversionRow{"LenientNothingToShowPassesOn", lenientOnEmail(), 409, R"({"message":""})", ConversionOutcome::PassesOn,
                      {}},
        ConversionRow{"LenientBodyNotObjectPassesOn", lenientOnEmail(), 400, "oops", ConversionOutcome::PassesOn, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// EXPECT_THROW looks at the exception's type alone; the text "disk full" is not compared.
TEST(ValidationConversion, OtherErrorsPassUnchanged) {
  EXPECT_THROW(quelva::rethrowAsValidation(std::make_exception_ptr(std::runtime_error("disk full"))),
               std::runtime_error);
}

}  // namespace
