/*
 * Turns a caught exception into text in two steps that can run at different times. failureReason
 * rethrows the exception and sorts it by type into a FailureReason, and failureText words that
 * reason from the tables it is given, so a kept reason can be worded again in another language.
 * errorText runs both steps at once. errorLogText and firstValidationMessage rethrow the exception
 * themselves, because they need details of it that a FailureReason does not carry.
 */
#include "quelva_ravureda/src/core/error_text.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_error.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/yalidine/yalidine_order_create_request.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/src/core/audio/audio_device_error.h"

#include <QStringList>

namespace ravureda {

namespace {

// The platform's own words in an error reply: {"message": "..."} or the
// validation shape {"errors": [{"message": ...}, ...]}.
QString platformReplyText(const quelva::HttpError& error) {
  const quelva::Json body = error.body();
  if (!body.isObject()) return {};
  const quelva::Json message = body.value(QStringLiteral("message"));
  // A top-level message wins over the list, and a blank one counts as absent: {"message": " ",
  // "errors": [{"message": "A"}, {"message": "B"}]} gives "A" and "B" on two lines.
  if (message.isString() && !message.toString().trimmed().isEmpty()) return message.toString().trimmed();
  const quelva::Json errors = body.value(QStringLiteral("errors"));
  QStringList messages;
  // The array test sits in the loop condition, so a body without such an array runs no turn and
  // gives an empty text. The caller takes that as "no words of its own" and goes on to the status.
  for (qsizetype i = 0; errors.isArray() && i < errors.size(); ++i) {
    const quelva::Json text = errors.at(i).value(QStringLiteral("message"));
    if (text.isString() && !text.toString().trimmed().isEmpty()) messages.append(text.toString().trimmed());
  }
  return messages.join(QLatin1Char('\n'));
}

// The order of the checks decides the result. A 404 whose body has a message becomes
// platformMessage and keeps 404 as its status; the same 404 with an empty body becomes notFound.
FailureReason httpFailureReason(const quelva::HttpError& error) {
  using Kind = quelva::HttpError::Kind;
  switch (error.kind()) {
    case Kind::timeout: return {FailureKind::timeout, 0, {}};
    case Kind::connectionError: return {FailureKind::connection, 0, {}};
    case Kind::cancel: return {FailureKind::cancelled, 0, {}};
    case Kind::unknown: return {FailureKind::unexpected, error.statusCode(), {}};
    case Kind::badResponse: break;
  }
  // Only badResponse gets here. The 402 check must stay above the reading of the body, or a 402
  // with a message would become platformMessage.
  const int status = error.statusCode();
  if (status == 402) return {FailureKind::lowBalance, status, {}};
  // A server fault's body is the server's diagnosis, not a message for merchants.
  if (status < 500) {
    const QString own = platformReplyText(error);
    if (!own.isEmpty()) return {FailureKind::platformMessage, status, own};
  }
  if (status == 401) return {FailureKind::sessionExpired, status, {}};
  if (status == 403) return {FailureKind::accessDenied, status, {}};
  if (status == 404) return {FailureKind::notFound, status, {}};
  if (status == 429) return {FailureKind::tooManyAttempts, status, {}};
  if (status >= 500) return {FailureKind::serverError, status, {}};
  // What is left has no kind of its own, such as a 409 without a message. The status must be kept,
  // since failureText puts the number into the text.
  return {FailureKind::requestFailed, status, {}};
}

FailureKind audioDeviceFailureKind(AudioDeviceFailure failure) {
  switch (failure) {
    case AudioDeviceFailure::noMicrophone: return FailureKind::noMicrophone;
    case AudioDeviceFailure::microphoneUnavailable: return FailureKind::microphoneUnavailable;
    case AudioDeviceFailure::fileNotCreated: return FailureKind::recordingFileNotCreated;
    case AudioDeviceFailure::fileNotWritten: return FailureKind::recordingFileNotWritten;
  }
  // Reached only by a value outside the cases above. The switch has no default, so a compiler that
  // checks enum switches can point out an enumerator added later.
  return FailureKind::unexpected;
}

// A blank text would show the merchant an empty message, so it becomes unexpected, which has a
// text in the tables. A text that is kept is not trimmed.
FailureReason ownTextOr(FailureKind kind, const QString& text) {
  if (text.trimmed().isEmpty()) return {FailureKind::unexpected, 0, {}};
  return {kind, 0, text};
}

}  // namespace

// A null pointer gives the default reason, unexpected with status 0. Handlers are tried from top
// to bottom, so a clause for a base class must stand below those for its derived classes.
FailureReason failureReason(std::exception_ptr error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const quelva::QuelvaValidationException& e) {
    const QString joined = e.messages().join(QLatin1Char('\n'));
    // The trim is only for the test: two empty messages join to a lone line break, which counts as
    // blank and gives invalidValue, while "A" and "B" are kept as two lines.
    return joined.trimmed().isEmpty() ? FailureReason{FailureKind::invalidValue, 0, {}}
                                      : FailureReason{FailureKind::validation, 0, joined};
  } catch (const quelva::HttpError& e) {
    return httpFailureReason(e);
  } catch (const quelva::NetworkException&) {
    return {FailureKind::offline, 0, {}};
  } catch (const quelva::FormatException&) {
    return {FailureKind::badReply, 0, {}};
  } catch (const quelva::ArgumentError& e) {
    // A value read from a record (an unknown status) is named.
    if (!e.value().isEmpty()) return {FailureKind::unknownValue, 0, e.value()};
    return {FailureKind::invalidValue, 0, {}};
  } catch (const quelva::YalidineApiException& e) {
    return ownTextOr(FailureKind::carrier, e.message());
  } catch (const quelva::DeliveryException& e) {
    return ownTextOr(FailureKind::carrier, e.message());
  } catch (const quelva::StateError& e) {
    return ownTextOr(FailureKind::carrier, e.message());
  } catch (const LocalizedFailure& e) {
    FailureReason reason = ownTextOr(FailureKind::localized, e.text());
    // ownTextOr may have changed the kind to unexpected, which needs no wording. Reasons compare
    // the wording by pointer, so two separately thrown failures differ even when their texts are
    // equal.
    if (reason.kind == FailureKind::localized) reason.wording = e.wording();
    return reason;
  } catch (const AudioDeviceError& e) {
    return {audioDeviceFailureKind(e.kind), 0, {}};
  } catch (...) {
    return {};
  }
}

QString failureText(const FailureReason& reason, const Translations& texts) {
  const auto& failures = texts.app().failures();
  switch (reason.kind) {
    case FailureKind::validation:
    case FailureKind::platformMessage:
    case FailureKind::carrier: return reason.ownText;
    // A localized reason without a wording falls back to the text it was read with, which stays in
    // that language.
    case FailureKind::localized: return reason.wording ? (*reason.wording)(texts) : reason.ownText;
    case FailureKind::timeout: return failures.timeout();
    case FailureKind::connection: return failures.connection();
    case FailureKind::offline: return failures.offline();
    case FailureKind::cancelled: return failures.cancelled();
    case FailureKind::sessionExpired: return failures.sessionExpired();
    case FailureKind::accessDenied: return failures.accessDenied();
    case FailureKind::notFound: return failures.notFound();
    case FailureKind::tooManyAttempts: return failures.tooManyAttempts();
    case FailureKind::lowBalance: return failures.lowBalance();
    case FailureKind::serverError: return failures.serverError();
    case FailureKind::requestFailed: return failures.requestFailed(QString::number(reason.status));
    case FailureKind::badReply: return failures.badReply();
    case FailureKind::invalidValue: return failures.invalidValue();
    case FailureKind::unknownValue: {
      // The value comes from data: isolated in direction (first-strong
      // isolate to its pop), as the widgets show data.
      const QString value = QChar(0x2068) + reason.ownText + QChar(0x2069);
      return failures.unknownValue(value);
    }
    case FailureKind::noMicrophone: return failures.noMicrophone();
    case FailureKind::microphoneUnavailable: return failures.microphoneUnavailable();
    case FailureKind::recordingFileNotCreated: return failures.recordingFileNotCreated();
    case FailureKind::recordingFileNotWritten: return failures.recordingFileNotWritten();
    case FailureKind::unexpected: break;
  }
  // Serves unexpected and also a value outside the enum, so every reason gets a text.
  return failures.unexpected();
}

// The base class is initialised before the member, so the wording is called here before it is
// moved from; it must not be empty, or this call throws. The text is stored as UTF-8, which
// errorLogText relies on when it reads what().
LocalizedFailure::LocalizedFailure(FailureWording wording)
    : std::runtime_error(wording(LocaleSettings::instance().currentTranslations()).toStdString()),
      wording_(std::make_shared<const FailureWording>(std::move(wording))) {}

QString LocalizedFailure::text() const { return text(LocaleSettings::instance().currentTranslations()); }

QString errorText(std::exception_ptr error) {
  return errorText(error, LocaleSettings::instance().currentTranslations());
}

QString errorText(std::exception_ptr error, const Translations& texts) {
  return failureText(failureReason(error), texts);
}

QString errorLogText(std::exception_ptr error) {
  if (!error) return QStringLiteral("no error");
  try {
    std::rethrow_exception(error);
  } catch (const quelva::QuelvaValidationException& e) {
    return e.toString();
  } catch (const quelva::HttpError& e) {
    return e.toString();
  } catch (const quelva::FormatException& e) {
    // Types without a clause of their own, LocalizedFailure among them, end in the std::exception
    // clause below, which must stay after the specific ones.
    return e.message();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

std::optional<QString> firstValidationMessage(std::exception_ptr error) {
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const quelva::QuelvaValidationException& e) {
    const QStringList messages = e.messages();
    // The message is returned as it came, untrimmed.
    if (!messages.isEmpty() && !messages.front().isEmpty()) return messages.front();
  } catch (...) {
  }
  return std::nullopt;
}

// Only an HttpError of kind cancel is sorted as cancelled; a null pointer gives false.
bool isCancellation(std::exception_ptr error) { return failureReason(error).kind == FailureKind::cancelled; }

}  // namespace ravureda
