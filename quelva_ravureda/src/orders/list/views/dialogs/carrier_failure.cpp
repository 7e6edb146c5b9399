/*
 * Turns a caught exception into the text and field messages a form or row shows, following the
 * carrier's rules. Both public readers and the kept line go through carrierFailureRead, which
 * rethrows the exception to sort it by type and passes it to the helper for a refusal, a failed
 * request or any other failure. The readers differ in logging: only the first reading may log.
 * CarrierLine and CarrierFields keep either words as they came or a function that words them when
 * shown.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_failure.h"

#include "quelva/core/http_error.h"
#include "quelva/core/json.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/yalidine/yalidine_order_create_request.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_yalidine.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QDebug>

#include <algorithm>

namespace ravureda {
namespace {

QString carrierFailureApplied(const std::function<QString(const QString&)>& change, const QString& text) {
  return change ? change(text) : text;
}

// Whether a failure none of the rules read is logged: once, when it is read
// first, never at each wording of a kept line.
enum class CarrierFailureLog { once, quiet };

// Rethrows the stored exception to reach its type. The Yalidine handler stands before the general
// one because handlers are tried in order, and it logs toString() instead of what().
void carrierFailureLogUnexpected(const std::exception_ptr& error) {
  QString text;
  try {
    std::rethrow_exception(error);
  } catch (const quelva::YalidineApiException& failure) {
    text = failure.toString();
  } catch (const std::exception& failure) {
    text = QString::fromUtf8(failure.what());
  } catch (...) {
    text = QStringLiteral("unknown failure");
  }
  qDebug().noquote() << QStringLiteral("Unexpected error: ") + text;
}

// Words a failure by rules.other. Whichever style is chosen, the line passes through otherLine and
// the result is marked unexpected and not correctable, with no fields.
CarrierFailure carrierFailureOther(const std::exception_ptr& error, const CarrierFailureRules& rules,
                                   CarrierFailureLog logged) {
  QString text;
  switch (rules.other) {
    case CarrierFailureRules::Other::text:
      text = errorText(error);
      break;
    case CarrierFailureRules::Other::quoted:
      // Just these two types have a quoted form; another type falls back to the ordinary error
      // text.
      try {
        std::rethrow_exception(error);
      } catch (const quelva::DeliveryException& failure) {
        text = failure.toString();
      } catch (const quelva::StateError& failure) {
        text = failure.toString();
      } catch (...) {
        text = errorText(error);
      }
      break;
    case CarrierFailureRules::Other::unexpected:
      // A kept line is read again at later wordings, and logging then would repeat the same
      // failure.
      if (logged == CarrierFailureLog::once) carrierFailureLogUnexpected(error);
      text = carrierWords(rules.unexpected);
      break;
  }
  return CarrierFailure{carrierFailureApplied(rules.otherLine, text), {}, false, true};
}

CarrierFailure carrierFailureOfRefusal(const quelva::QuelvaValidationException& refused,
                                       const CarrierFailureRules& rules) {
  // The unexpected wording is passed along as the text for a refusal without a message.
  const LaravelValidationError read = LaravelValidationError::fromValidationException(refused, carrierWords(rules.unexpected));
  if (!rules.everyFieldMessage) return CarrierFailure{read.message(), read.errors(), true, false};
  // Groups the messages by field, in the order the fields first appear: phone A, name B, phone C
  // give phone [A, C] and name [B]. A violation without a field is left out here.
  LaravelValidationError::FieldErrors fields;
  for (const quelva::QuelvaViolation& violation : refused.errors()) {
    if (!violation.field || violation.field->isEmpty()) continue;
    auto at = std::find_if(fields.begin(), fields.end(), [&](const auto& entry) { return entry.first == *violation.field; });
    if (at == fields.end())
      fields.append({*violation.field, {violation.message}});
    else
      at->second << violation.message;
  }
  return CarrierFailure{read.message(), fields, true, false};
}

// A value that is not a string is shown as its JSON text, so a message of an odd shape still gives
// a line.
QString carrierFailureBodyText(const quelva::Json& value) {
  return value.isString() ? value.toString().trimmed() : value.dumpString();
}

// The line of a refused body by the rules' keys; empty when none is there.
QString carrierFailureBodyLine(const quelva::Json& body, const CarrierFailureRules& rules) {
  // An empty result tells the caller to word the failed request by its kind instead.
  if (!body.isObject()) return {};
  for (const CarrierFailureRules::BodyKey key : rules.bodyKeys) {
    switch (key) {
      case CarrierFailureRules::BodyKey::firstFieldError: {
        const quelva::Json errors = body.value(QStringLiteral("errors"));
        // This break leaves the switch, not the loop, so the next key of the rules is tried.
        if (!errors.isObject() || errors.keys().isEmpty()) break;
        const QString field = errors.keys().first();
        const quelva::Json messages = errors.value(field);
        if (!messages.isArray() || messages.size() == 0) break;
        // With neither fieldName nor tidy set, an errors member of {"phone": ["Too short "]} reads
        // "phone: Too short".
        return carrierFailureApplied(rules.fieldName, field) + QStringLiteral(": ") +
               carrierFailureApplied(rules.tidy, carrierFailureBodyText(messages.at(0)));
      }
      case CarrierFailureRules::BodyKey::message:
      case CarrierFailureRules::BodyKey::error: {
        const quelva::Json text = body.value(key == CarrierFailureRules::BodyKey::message ? QStringLiteral("message")
                                                                                           : QStringLiteral("error"));
        // A string found here ends the search, even an empty one; a value of another type lets the
        // next key be tried.
        if (text.isString()) return carrierFailureApplied(rules.tidy, text.toString());
        break;
      }
    }
  }
  return {};
}

// The body is tried first: a line found there makes the failure correctable. Otherwise the line
// comes from the kind of failure and the form has nothing to correct.
CarrierFailure carrierFailureOfRequest(const quelva::HttpError& failed, const CarrierFailureRules& rules) {
  // Without keys the body is read as the platform's refusal, which can carry field messages; the
  // keyed reading gives one line and no fields.
  if (rules.bodyKeys.isEmpty()) {
    if (std::optional<LaravelValidationError> read = LaravelValidationError::fromRequestError(failed))
      return CarrierFailure{read->message(), read->errors(), true, false};
  } else if (const QString line = carrierFailureBodyLine(failed.body(), rules); !line.isEmpty()) {
    return CarrierFailure{carrierFailureApplied(rules.requestLine, line), {}, true, false};
  }
  // The wait for the answer to a request that went out whole has its own
  // line where the carrier gives one: the carrier may have acted on it.
  QString text;
  // The receive time-out is tested before the general one, so its more exact line wins; a carrier
  // without that line falls through to the tests below.
  if (rules.receiveTimeout && quelva::isReceiveTimeout(failed))
    text = rules.receiveTimeout();
  else if (rules.connectionTimeout && failed.kind() == quelva::HttpError::Kind::timeout)
    text = rules.connectionTimeout();
  else if (rules.connectionError && failed.kind() == quelva::HttpError::Kind::connectionError)
    text = rules.connectionError();
  else
    text = failed.message().value_or(QString());
  // The client may give no message or an empty one; noMessage then words it, and unexpected where
  // the rules have no noMessage.
  if (text.isEmpty()) text = carrierWords(rules.noMessage ? rules.noMessage : rules.unexpected);
  return CarrierFailure{carrierFailureApplied(rules.requestLine, text), {}, false, false};
}

// Declared here because the public readers below call it before its definition.
CarrierFailure carrierFailureRead(const std::exception_ptr& error, const CarrierFailureRules& rules,
                                  CarrierFailureLog logged);

}  // namespace

// what() keeps the message as it read at construction, while error() reads the refusal again. The
// base is initialized before error_, so the refusal is read before it is moved away.
CarrierRefusal::CarrierRefusal(KeptRefusal error)
    : std::runtime_error(error.read().value_or(LaravelValidationError({}, {})).message().toStdString()),
      error_(std::move(error)) {}

LaravelValidationError CarrierRefusal::error() const {
  return error_.read().value_or(LaravelValidationError({}, {}));
}

CarrierFailure readCarrierFailure(const std::exception_ptr& error, const CarrierFailureRules& rules) {
  return carrierFailureRead(error, rules, CarrierFailureLog::once);
}

CarrierFailure rereadCarrierFailure(const std::exception_ptr& error, const CarrierFailureRules& rules) {
  return carrierFailureRead(error, rules, CarrierFailureLog::quiet);
}

// The line owns copies of the exception pointer and the rules, so it can be worded long after the
// catch block that read the failure has ended.
CarrierLine carrierFailureLine(std::exception_ptr error, CarrierFailureRules rules) {
  return CarrierLine::wordedBy([error = std::move(error), rules = std::move(rules)] {
    return carrierFailureRead(error, rules, CarrierFailureLog::quiet).text;
  });
}

CarrierLine CarrierLine::asCame(QString words) {
  return CarrierLine(FailureReason{FailureKind::carrier, 0, std::move(words), nullptr});
}

CarrierLine CarrierLine::wordedBy(CarrierWording wording) {
  // An empty function cannot be called, so it becomes an empty line that came, and isWorded() is
  // false for it.
  if (!wording) return asCame(QString());
  // Its texts read the tables of the moment: text() words it in them.
  auto worded = std::make_shared<const FailureWording>(
      [wording = std::move(wording)](const Translations&) { return wording(); });
  return CarrierLine(FailureReason{FailureKind::localized, 0, {}, std::move(worded)});
}

// Words that came are returned untouched. Ours are worded at the first read and again when the
// current tables are another object than at the last read; in between the kept text is returned.
QString CarrierLine::text() const {
  if (reason_.kind == FailureKind::carrier) return reason_.ownText;
  const Translations& tables = LocaleSettings::instance().currentTranslations();
  // The address of the tables is the cache key. It starts null, so the first read words the text.
  if (wordedIn_ != &tables) {
    worded_ = failureText(reason_, tables);
    wordedIn_ = &tables;
  }
  return worded_;
}

// Leaves came_ empty: errors() asks the wording when there is one, and an empty wording gives no
// fields.
CarrierFields CarrierFields::wordedBy(Wording wording) {
  CarrierFields fields;
  fields.wording_ = std::move(wording);
  return fields;
}

namespace {

// Sorts the failure by type and hands what the rules do not cover to carrierFailureOther, which
// gets the same exception pointer and can rethrow it inside a handler.
CarrierFailure carrierFailureRead(const std::exception_ptr& error, const CarrierFailureRules& rules,
                                  CarrierFailureLog logged) {
  // Skips the sorting altogether, so even a refusal with field messages gives one line and no
  // fields.
  if (!rules.byKind) return carrierFailureOther(error, rules, logged);
  try {
    std::rethrow_exception(error);
  } catch (const CarrierRefusal& refused) {
    const LaravelValidationError read = refused.error();
    return CarrierFailure{read.message(), read.errors(), true, false};
  } catch (const quelva::ParcelRecordingError& failure) {
    if (!rules.notRecorded) return carrierFailureOther(error, rules, logged);
    // The form keeps the cause's field messages, so that the kept reply is
    // recorded by the next save.
    CarrierFailure shown{rules.notRecorded(), {}, true, false};
    // The cause is read by the same rules, but just its field messages are used, and only if it is
    // correctable; the summary stays notRecorded. In the logging read, a cause that falls to the
    // unexpected wording is logged too.
    if (failure.cause()) {
      const CarrierFailure cause = carrierFailureRead(failure.cause(), rules, logged);
      if (cause.correctable) shown.fields = cause.fields;
    }
    return shown;
  } catch (const quelva::QuelvaValidationException& refused) {
    return carrierFailureOfRefusal(refused, rules);
  } catch (const quelva::HttpError& failed) {
    return carrierFailureOfRequest(failed, rules);
  } catch (const quelva::YalidineApiException& refused) {
    // The carrier's field refusal names the fields to correct.
    if (refused.fieldErrors().isEmpty()) return carrierFailureOther(error, rules, logged);
    LaravelValidationError::FieldErrors fields;
    for (auto it = refused.fieldErrors().cbegin(); it != refused.fieldErrors().cend(); ++it)
      fields.append({it.key(), it.value()});
    return CarrierFailure{refused.message(), fields, true, false};
  } catch (const quelva::StateError&) {
    // Not correctable, but not marked unexpected either, and otherLine does not wrap it.
    if (!rules.stateAsText) return carrierFailureOther(error, rules, logged);
    return CarrierFailure{errorText(error), {}, false, false};
  } catch (...) {
    return carrierFailureOther(error, rules, logged);
  }
}

}  // namespace

CarrierFailureRules carrierSendFailureRules(const QString& unexpected, const QString& notRecorded) {
  CarrierFailureRules rules;
  // An empty text leaves the rule unset, since a set wording counts as present whatever it
  // returns; a recording failure then reads as unexpected and is logged.
  if (!notRecorded.isEmpty()) rules.notRecorded = [notRecorded] { return notRecorded; };
  rules.unexpected = [unexpected] { return unexpected; };
  rules.other = CarrierFailureRules::Other::unexpected;
  return rules;
}

// Other failures keep the default style, their own text, and are not logged. The two wordings look
// up the tables at each call, so a kept line follows a change of language.
CarrierFailureRules dispatchBulkFailureRules() {
  CarrierFailureRules rules;
  rules.noMessage = [] {
    return LocaleSettings::instance().currentTranslations().ordersView().dialogs().ecotrack().networkError();
  };
  // Used here for a platform refusal without a message; a failed request without one takes
  // noMessage.
  rules.unexpected = [] { return LocaleSettings::instance().currentTranslations().yalidine().dialog().unexpectedError(); };
  return rules;
}

}  // namespace ravureda
