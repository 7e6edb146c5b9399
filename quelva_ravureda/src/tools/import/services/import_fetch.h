#pragma once
// The failure of an importer's fetch, as the merchant reads it.
#include "quelva/core/format_error.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <exception>

namespace ravureda {

// A shop address typed by the merchant that cannot be read as a URI.
class ImportAddressError : public quelva::FormatException {
 public:
  using FormatException::FormatException;
};

// "Failed to fetch products: " and the cause's text, in the current language.
// An address that is no URI is named as such, not as a bad reply.
[[noreturn]] void throwImportFetchFailure(std::exception_ptr cause);

}  // namespace ravureda
