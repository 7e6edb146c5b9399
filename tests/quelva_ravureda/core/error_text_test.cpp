// Every kind of failure the screens meet becomes a text of the interface
// language; the platform's and the carriers' own messages pass as they came.

#include "quelva_ravureda/src/core/error_text.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_error.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/yalidine/yalidine_order_create_request.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_ar.h"
#include "quelva_ravureda/src/core/audio/audio_device_error.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <stdexcept>

namespace ravureda {
namespace {

using quelva::HttpError;

// Builds the exception of a failed request without throwing it. Status 0 means no answer came, so
// the response stays empty and the body is dropped. With a status, the response is labelled JSON
// whatever the body holds, so the 404 row sends HTML under a JSON header.
std::exception_ptr failedRequest(HttpError::Kind kind, int status = 0, const QByteArray& body = {}) {
  std::optional<quelva::HttpResponse> response;
  if (status != 0)
    response = quelva::HttpResponse("GET", QUrl("http://127.0.0.1/v1/stores/s1"), status,
                                    {{"content-type", "application/json"}}, body);
  // This English wording travels inside the exception. If errorText passed it on, the 418 row
  // would show Latin letters in its Arabic text and fail.
  const QString message =
      status != 0 ? QStringLiteral("Request failed with status code %1").arg(status) : QStringLiteral("Socket closed");
  return std::make_exception_ptr(HttpError(kind, "GET", QUrl("http://127.0.0.1/v1/stores/s1"), message, response));
}

// One failure and the kind failureReason must give it. The name goes into the trace, so a mismatch
// inside the loop tells which row it belongs to.
struct FailureCase {
  const char* name;
  // A factory, so the exception is built inside the loop, after the row's trace is set.
  std::function<std::exception_ptr()> make;
  FailureKind kind;
};

// Failures whose words come from the translation tables. A row added here must have an Arabic text
// without Latin letters and an English text that differs from the French. Failures that bring
// their own words belong in the next test, where the languages must agree.
std::vector<FailureCase> tableFailures() {
  using K = HttpError::Kind;
  // For some statuses the body decides as well. A 403 with an empty body is accessDenied here,
  // while a 403 with a message is platformMessage in the next test. HTML under 404 and an empty
  // message under 429 count as no message, so the status gives the kind.
  return {
      {"timeout", [] { return failedRequest(K::timeout); }, FailureKind::timeout},
      {"connection", [] { return failedRequest(K::connectionError); }, FailureKind::connection},
      {"cancel", [] { return failedRequest(K::cancel); }, FailureKind::cancelled},
      {"401", [] { return failedRequest(K::badResponse, 401); }, FailureKind::sessionExpired},
      {"403 empty body", [] { return failedRequest(K::badResponse, 403); }, FailureKind::accessDenied},
      {"404 html body", [] { return failedRequest(K::badResponse, 404, "<html>Not Found</html>"); }, FailureKind::notFound},
      {"429", [] { return failedRequest(K::badResponse, 429, R"({"message": ""})"); }, FailureKind::tooManyAttempts},
      // A server fault's own words are a diagnosis, not a message for merchants.
      {"500 with message", [] { return failedRequest(K::badResponse, 500, R"({"message": "SQLSTATE[42S02]"})"); },
       FailureKind::serverError},
      {"418", [] { return failedRequest(K::badResponse, 418); }, FailureKind::requestFailed},
      {"offline", [] { return std::make_exception_ptr(quelva::NetworkException("Network error during authentication verification")); },
       FailureKind::offline},
      {"format", [] { return std::make_exception_ptr(quelva::FormatException("Unexpected end of JSON")); }, FailureKind::badReply},
      {"type", [] { return std::make_exception_ptr(quelva::TypeError("Order.total: expected a number")); }, FailureKind::badReply},
      {"argument", [] { return std::make_exception_ptr(quelva::ArgumentError("Store ID cannot be empty")); },
       FailureKind::invalidValue},
      {"unknown value read",
       [] {
         // The name and the value make the difference: an ArgumentError with a message alone, as
         // in the row before, is invalidValue, while this one is unknownValue.
         return std::make_exception_ptr(quelva::ArgumentError("`42` is not one of the supported values",
                                                              "Product.status", "42"));
       },
       FailureKind::unknownValue},
      {"empty validation", [] { return std::make_exception_ptr(quelva::QuelvaValidationException()); },
       FailureKind::invalidValue},
      // A failure of this program is worded in the tables it is shown in,
      // the failure it names too, not in those of the throw.
      {"this program's, naming another",
       [] {
         // The closure below keeps its own copy of this pointer, so the inner timeout lives as
         // long as the failure that names it. It is worded by errorText with the tables handed in;
         // worded in English, it would put Latin letters into the Arabic sentence.
         const std::exception_ptr cause = failedRequest(K::timeout);
         return std::make_exception_ptr(LocalizedFailure([cause](const Translations& tables) {
           return tables.app().general().import().fetchProductsFailed(errorText(cause, tables));
         }));
       },
       FailureKind::localized},
      {"no microphone", [] { return std::make_exception_ptr(AudioDeviceError(AudioDeviceFailure::noMicrophone)); },
       FailureKind::noMicrophone},
      {"microphone won't open",
       [] { return std::make_exception_ptr(AudioDeviceError(AudioDeviceFailure::microphoneUnavailable)); },
       FailureKind::microphoneUnavailable},
      {"recording file not created",
       [] { return std::make_exception_ptr(AudioDeviceError(AudioDeviceFailure::fileNotCreated)); },
       FailureKind::recordingFileNotCreated},
      {"recording file not written",
       [] { return std::make_exception_ptr(AudioDeviceError(AudioDeviceFailure::fileNotWritten)); },
       FailureKind::recordingFileNotWritten},
      {"program fault", [] { return std::make_exception_ptr(std::logic_error("vector::_M_range_check")); },
       FailureKind::unexpected},
      {"not an exception", [] { return std::make_exception_ptr(42); }, FailureKind::unexpected},
  };
}

// One ASCII letter is enough to match. Digits and punctuation pass, so an Arabic text may still
// show a status such as 418.
bool hasLatinLetters(const QString& text) {
  // Static, so the pattern is built once and not for each row.
  static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
  return latin.match(text).hasMatch();
}

// The lead's check for the Arabic interface: a failure the table knows never
// shows an English word there, and each language has its own text.
TEST(ErrorText, TableFailuresGiveTheTextOfEachLanguageAndNoEnglishInArabic) {
  // The base tables are the Arabic ones; the English and French objects are passed where the base
  // type is expected.
  const Translations ar;
  const TranslationsEn en;
  const TranslationsFr fr;
  for (const FailureCase& c : tableFailures()) {
    SCOPED_TRACE(c.name);
    // The same pointer is classified once and worded three times, so reading a failure must leave
    // it usable for the next reader.
    const std::exception_ptr failure = c.make();
    EXPECT_EQ(failureReason(failure).kind, c.kind);
    const QString arabic = errorText(failure, ar);
    const QString english = errorText(failure, en);
    const QString french = errorText(failure, fr);
    EXPECT_FALSE(arabic.isEmpty());
    EXPECT_FALSE(hasLatinLetters(arabic)) << arabic.toStdString();
    EXPECT_NE(arabic, english);
    EXPECT_NE(english, french) << english.toStdString();
    // These searches matter for the English and French texts, where Latin letters are expected and
    // a leaked class name or address would otherwise go unnoticed.
    for (const QString& text : {arabic, english, french}) {
      EXPECT_FALSE(text.contains(QLatin1String("HttpError"))) << text.toStdString();
      EXPECT_FALSE(text.contains(QLatin1String("http://"))) << text.toStdString();
      EXPECT_FALSE(text.contains(QLatin1String("Exception"))) << text.toStdString();
    }
  }
  EXPECT_EQ(errorText(failedRequest(HttpError::Kind::timeout), en),
            u"Connection timeout. Please check your internet connection.");
  // A status without a kind of its own is still told to the user by its number.
  EXPECT_EQ(errorText(failedRequest(HttpError::Kind::badResponse, 418), fr), u"L'opération a échoué (erreur 418)");
  // The recorder's English words reach only the log.
  const auto noMicrophone = std::make_exception_ptr(AudioDeviceError(AudioDeviceFailure::noMicrophone));
  EXPECT_EQ(errorText(noMicrophone, ar), u"لم يُعثر على أي ميكروفون");
  EXPECT_EQ(errorLogText(noMicrophone), u"no microphone was found");
}

// Texts that arrive ready to show must come out the same under both tables, whatever language they
// are written in.
TEST(ErrorText, OwnMessagesOfThePlatformCarriersAndScreensPassUnchanged) {
  const TranslationsEn en;
  const Translations ar;
  // The messages alone are shown, joined by a line break. The code "required" and the field names
  // stay out of the text, and a missing code does no harm.
  const QList<quelva::QuelvaViolation> violations{{"الاسم مطلوب", QStringLiteral("required"), QStringLiteral("name")},
                                                  {"Slug taken", std::nullopt, QStringLiteral("slug")}};
  const struct {
    const char* name;
    std::exception_ptr failure;
    FailureKind kind;
    // The text expected under both tables. Blanks around a platform message are cut, so "  Store
    // limit reached " becomes "Store limit reached", and the messages of an errors list are joined
    // by line breaks, as in "a\nb".
    QString text;
  } cases[] = {
      {"validation", std::make_exception_ptr(quelva::QuelvaValidationException(violations)), FailureKind::validation,
       QStringLiteral("الاسم مطلوب\nSlug taken")},
      {"403 message", failedRequest(HttpError::Kind::badResponse, 403, R"({"message": "  Store limit reached "})"),
       FailureKind::platformMessage, QStringLiteral("Store limit reached")},
      {"400 errors", failedRequest(HttpError::Kind::badResponse, 400, R"({"errors": [{"message": "a"}, {"message": "b"}]})"),
       FailureKind::platformMessage, QStringLiteral("a\nb")},
      {"yalidine", std::make_exception_ptr(quelva::YalidineApiException(QStringLiteral("Invalid wilaya"), QStringLiteral("o1"))),
       FailureKind::carrier, QStringLiteral("Invalid wilaya")},
      {"delivery", std::make_exception_ptr(quelva::DeliveryException(QStringLiteral("Tracking failed"))), FailureKind::carrier,
       QStringLiteral("Tracking failed")},
      {"state", std::make_exception_ptr(quelva::StateError(QStringLiteral("Already sent"))), FailureKind::carrier,
       QStringLiteral("Already sent")},
      {"localized", std::make_exception_ptr(LocalizedFailure([](const Translations&) { return QStringLiteral("يرجى اختيار الولاية أولاً"); })),
       FailureKind::localized, QStringLiteral("يرجى اختيار الولاية أولاً")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failureReason(c.failure).kind, c.kind);
    EXPECT_EQ(errorText(c.failure, en), c.text);
    EXPECT_EQ(errorText(c.failure, ar), c.text);
  }
}

TEST(ErrorText, LogTextKeepsTheDeveloperFormAndCancellationIsTold) {
  const std::exception_ptr forbidden = failedRequest(HttpError::Kind::badResponse, 403);
  // The log form names the type, the status and the method. The rest is left open, so its ending
  // may change without breaking this check.
  EXPECT_TRUE(errorLogText(forbidden).startsWith(QLatin1String("HttpError(403 GET"))) << errorLogText(forbidden).toStdString();
  EXPECT_TRUE(isCancellation(failedRequest(HttpError::Kind::cancel)));
  EXPECT_FALSE(isCancellation(forbidden));
  // The first violation has no text and the second has, yet the result below is none: the search
  // does not move on to a later message.
  const QList<quelva::QuelvaViolation> violations{{"", std::nullopt, std::nullopt}, {"second", std::nullopt, std::nullopt}};
  EXPECT_EQ(firstValidationMessage(std::make_exception_ptr(quelva::QuelvaValidationException(violations))), std::nullopt);
  const QList<quelva::QuelvaViolation> named{{"first", std::nullopt, std::nullopt}};
  EXPECT_EQ(firstValidationMessage(std::make_exception_ptr(quelva::QuelvaValidationException(named))), u"first");
  // A failure of another type gives none and does not throw, so callers can ask without checking
  // the type first.
  EXPECT_EQ(firstValidationMessage(forbidden), std::nullopt);
}

}  // namespace
}  // namespace ravureda
