#include "quelva/core/model_repository.h"

namespace quelva {

Json toUpdateJson(const Json& json, const QStringList& setToNull) {
  Json body = Json::object();
  if (!json.isObject()) return body;
  for (const auto& [key, value] : json.raw().items()) {
    const QString name = QString::fromStdString(key);
    if (!value.is_null() || setToNull.contains(name)) body.set(name, Json(value));
  }
  return body;
}

void rethrowConvertingValidation(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpError& httpError) {
    if (httpError.statusCode() == 422) throw QuelvaValidationException::fromJson(httpError.body());
    throw;
  }
}

}  // namespace quelva
