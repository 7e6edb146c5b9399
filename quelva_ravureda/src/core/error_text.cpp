#include "quelva_ravureda/src/core/error_text.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_error.h"
#include "quelva/core/quelva_validation_exception.h"

namespace ravureda {

QString errorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const quelva::QuelvaValidationException& e) {
    return e.messages().join(QStringLiteral("\n"));
  } catch (const quelva::HttpError& e) {
    return e.toString();
  } catch (const quelva::FormatException& e) {
    return e.message();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

}  // namespace ravureda
