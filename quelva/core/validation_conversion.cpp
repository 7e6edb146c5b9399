#include "quelva/core/validation_conversion.h"

#include "quelva/core/format_error.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/quelva_validation_exception.h"

namespace quelva {

namespace {

// A JSON value as one line of text: a string as itself, anything else as JSON.
QString validationTextForm(const Json& value) { return value.isString() ? value.toString() : value.dumpString(); }

QList<QuelvaViolation> lenientViolations(const Json& errors) {
  QList<QuelvaViolation> violations;
  for (const auto& raw : errors.raw()) {
    const Json element(raw);
    if (!element.isObject()) {
      violations.append({validationTextForm(element), std::nullopt, std::nullopt});
      continue;
    }
    const Json message = element.value(QStringLiteral("message"));
    const Json field = element.value(QStringLiteral("field"));
    violations.append({message.isNull() ? QStringLiteral("Request failed") : validationTextForm(message), std::nullopt,
                       field.isNull() ? std::nullopt : std::optional<QString>(validationTextForm(field))});
  }
  return violations;
}

// A refusal in the Laravel form, {"message", "errors": {field: [messages]}},
// or a bare "message" that the policy does not take as a violation: no list
// of violations to read, so the HTTP error passes with its body for the
// caller's own reading instead of a format error that would lose it.
bool keepsLaravelRefusal(const ValidationPolicy& policy, const Json& body) {
  if (!body.isObject()) return false;
  const Json errors = body.value(QStringLiteral("errors"));
  if (errors.isObject()) return true;
  return !policy.bareMessage && !body.contains(QStringLiteral("errors")) &&
         body.value(QStringLiteral("message")).isString();
}

bool policyConverts(const ValidationPolicy& policy, const HttpError& error) {
  if (!error.response()) return false;
  const int status = error.statusCode();
  if (policy.statuses == ValidationPolicy::Statuses::only422) return status == 422;
  return status >= 400 && status <= 499;
}

}  // namespace

void rethrowAsValidation(std::exception_ptr error, const ValidationPolicy& policy) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpError& httpError) {
    if (!policyConverts(policy, httpError)) throw;
    const Json body = httpError.body();
    const Json message = body.value(QStringLiteral("message"));
    if (keepsLaravelRefusal(policy, body)) throw;
    if (policy.lenient) {
      if (!body.isObject()) throw;
      const Json errors = body.value(QStringLiteral("errors"));
      if (httpError.statusCode() == 422 && !errors.isNull()) throw QuelvaValidationException::fromJson(body);
      if (errors.isArray() && errors.size() > 0) throw QuelvaValidationException(lenientViolations(errors));
      if (policy.bareMessage && !message.isNull() && !validationTextForm(message).isEmpty())
        throw QuelvaValidationException(
            {QuelvaViolation{validationTextForm(message), std::nullopt, policy.messageField}});
      throw;
    }
    if (!body.isObject())
      throw TypeError(QStringLiteral("A rejected request's body must be an object, got %1").arg(body.kindName()));
    // A refusal that names no field still reaches the form as one message.
    if (policy.bareMessage && !body.contains(QStringLiteral("errors")) && message.isString())
      throw QuelvaValidationException({QuelvaViolation{message.toString(), std::nullopt, policy.messageField}});
    throw QuelvaValidationException::fromJson(body);
  }
}

QCoro::Task<HttpResponse> convertingValidation(QCoro::Task<HttpResponse> request, ValidationPolicy policy) {
  std::optional<HttpResponse> reply;
  try {
    reply.emplace(co_await std::move(request));
  } catch (...) {
    rethrowAsValidation(std::current_exception(), policy);
  }
  HttpResponse out = std::move(*reply);
  co_return out;
}

}  // namespace quelva
