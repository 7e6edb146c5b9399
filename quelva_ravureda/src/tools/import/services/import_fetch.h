#pragma once
// The failure of an importer's fetch, as the merchant reads it.
#include "quelva/core/format_error.h"
#include "quelva_ravureda/src/core/error_text.h"

#include "quelva/core/json_object.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <exception>
#include <functional>

namespace ravureda {

// A shop address typed by the merchant that cannot be read as a URI.
class ImportAddressError : public quelva::FormatException {
 public:
  using FormatException::FormatException;
};

// A shop address that breaks the importer's own rule (a Foorweb address
// without its sub-domain): its text is the merchant's, and a fetch that it
// stops names it as the format failure it is.
class ImportFormatFailure : public LocalizedFailure {
 public:
  using LocalizedFailure::LocalizedFailure;
};

// "Failed to fetch products: " and the cause's text, worded when shown.
// An address that is no URI is named as such, not as a bad reply.
[[noreturn]] void throwImportFetchFailure(std::exception_ptr cause);

// The records of an import action's reply, in reply order: `request` names
// the shop (which may fail) and sends the request; one product that does not
// read fails the whole fetch. Every failure becomes throwImportFetchFailure's.
template <typename Record>
QCoro::Task<QList<Record>> fetchImportRecords(std::function<QCoro::Task<QList<quelva::JsonObject>>()> request) {
  QList<Record> records;
  try {
    auto reply = request();
    const QList<quelva::JsonObject> objects = co_await std::move(reply);
    records.reserve(objects.size());
    for (const quelva::JsonObject& object : objects) records.append(Record::fromJson(object));
  } catch (...) {
    throwImportFetchFailure(std::current_exception());
  }
  co_return records;
}

}  // namespace ravureda
