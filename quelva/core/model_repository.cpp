#include "quelva/core/model_repository.h"

#include "quelva/core/record.h"

namespace quelva {

Json toUpdateJson(const Json& json, const QStringList& setToNull) {
  return record::toUpdateJson(json, setToNull);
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
