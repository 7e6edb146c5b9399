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

CarrierFailure carrierFailureOther(const std::exception_ptr& error, const CarrierFailureRules& rules) {
  QString text;
  switch (rules.other) {
    case CarrierFailureRules::Other::text:
      text = errorText(error);
      break;
    case CarrierFailureRules::Other::quoted:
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
      carrierFailureLogUnexpected(error);
      text = rules.unexpected;
      break;
  }
  return CarrierFailure{carrierFailureApplied(rules.otherLine, text), {}, false, true};
}

CarrierFailure carrierFailureOfRefusal(const quelva::QuelvaValidationException& refused,
                                       const CarrierFailureRules& rules) {
  const LaravelValidationError read = LaravelValidationError::fromValidationException(refused, rules.unexpected);
  if (!rules.everyFieldMessage) return CarrierFailure{read.message(), read.errors(), true, false};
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

QString carrierFailureBodyText(const quelva::Json& value) {
  return value.isString() ? value.toString().trimmed() : value.dumpString();
}

// The line of a refused body by the rules' keys; empty when none is there.
QString carrierFailureBodyLine(const quelva::Json& body, const CarrierFailureRules& rules) {
  if (!body.isObject()) return {};
  for (const CarrierFailureRules::BodyKey key : rules.bodyKeys) {
    switch (key) {
      case CarrierFailureRules::BodyKey::firstFieldError: {
        const quelva::Json errors = body.value(QStringLiteral("errors"));
        if (!errors.isObject() || errors.keys().isEmpty()) break;
        const QString field = errors.keys().first();
        const quelva::Json messages = errors.value(field);
        if (!messages.isArray() || messages.size() == 0) break;
        return carrierFailureApplied(rules.fieldName, field) + QStringLiteral(": ") +
               carrierFailureApplied(rules.tidy, carrierFailureBodyText(messages.at(0)));
      }
      case CarrierFailureRules::BodyKey::message:
      case CarrierFailureRules::BodyKey::error: {
        const quelva::Json text = body.value(key == CarrierFailureRules::BodyKey::message ? QStringLiteral("message")
                                                                                           : QStringLiteral("error"));
        if (text.isString()) return carrierFailureApplied(rules.tidy, text.toString());
        break;
      }
    }
  }
  return {};
}

CarrierFailure carrierFailureOfRequest(const quelva::HttpError& failed, const CarrierFailureRules& rules) {
  if (rules.bodyKeys.isEmpty()) {
    if (std::optional<LaravelValidationError> read = LaravelValidationError::fromRequestError(failed))
      return CarrierFailure{read->message(), read->errors(), true, false};
  } else if (const QString line = carrierFailureBodyLine(failed.body(), rules); !line.isEmpty()) {
    return CarrierFailure{carrierFailureApplied(rules.requestLine, line), {}, true, false};
  }
  // The wait for the answer to a request that went out whole has its own
  // line where the carrier gives one: the carrier may have acted on it.
  QString text;
  if (!rules.receiveTimeout.isEmpty() && quelva::isReceiveTimeout(failed))
    text = rules.receiveTimeout;
  else if (!rules.connectionTimeout.isEmpty() && failed.kind() == quelva::HttpError::Kind::timeout)
    text = rules.connectionTimeout;
  else if (!rules.connectionError.isEmpty() && failed.kind() == quelva::HttpError::Kind::connectionError)
    text = rules.connectionError;
  else
    text = failed.message().value_or(QString());
  if (text.isEmpty()) text = rules.noMessage.isEmpty() ? rules.unexpected : rules.noMessage;
  return CarrierFailure{carrierFailureApplied(rules.requestLine, text), {}, false, false};
}

}  // namespace

CarrierRefusal::CarrierRefusal(LaravelValidationError error)
    : std::runtime_error(error.message().toStdString()), error_(std::move(error)) {}

CarrierFailure readCarrierFailure(const std::exception_ptr& error, const CarrierFailureRules& rules) {
  if (!rules.byKind) return carrierFailureOther(error, rules);
  try {
    std::rethrow_exception(error);
  } catch (const CarrierRefusal& refused) {
    return CarrierFailure{refused.error().message(), refused.error().errors(), true, false};
  } catch (const quelva::ParcelRecordingError& failure) {
    if (rules.notRecorded.isEmpty()) return carrierFailureOther(error, rules);
    // The form keeps the cause's field messages, so that the kept reply is
    // recorded by the next save.
    CarrierFailure shown{rules.notRecorded, {}, true, false};
    if (failure.cause()) {
      const CarrierFailure cause = readCarrierFailure(failure.cause(), rules);
      if (cause.correctable) shown.fields = cause.fields;
    }
    return shown;
  } catch (const quelva::QuelvaValidationException& refused) {
    return carrierFailureOfRefusal(refused, rules);
  } catch (const quelva::HttpError& failed) {
    return carrierFailureOfRequest(failed, rules);
  } catch (const quelva::YalidineApiException& refused) {
    // The carrier's field refusal names the fields to correct.
    if (refused.fieldErrors().isEmpty()) return carrierFailureOther(error, rules);
    LaravelValidationError::FieldErrors fields;
    for (auto it = refused.fieldErrors().cbegin(); it != refused.fieldErrors().cend(); ++it)
      fields.append({it.key(), it.value()});
    return CarrierFailure{refused.message(), fields, true, false};
  } catch (const quelva::StateError&) {
    if (!rules.stateAsText) return carrierFailureOther(error, rules);
    return CarrierFailure{errorText(error), {}, false, false};
  } catch (...) {
    return carrierFailureOther(error, rules);
  }
}

CarrierFailureRules carrierSendFailureRules(const QString& unexpected, const QString& notRecorded) {
  CarrierFailureRules rules;
  rules.notRecorded = notRecorded;
  rules.unexpected = unexpected;
  rules.other = CarrierFailureRules::Other::unexpected;
  return rules;
}

CarrierFailureRules dispatchBulkFailureRules() {
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  CarrierFailureRules rules;
  rules.noMessage = texts.ordersView().dialogs().ecotrack().networkError();
  rules.unexpected = texts.yalidine().dialog().unexpectedError();
  return rules;
}

}  // namespace ravureda
