#pragma once
// Short texts for the merchant from what the platform and the HTTP client
// report about a refused ZR Express parcel, in the language of `texts`.

#include <QString>

namespace quelva {
class HttpError;
}

namespace ravureda {

class Translations;

// A server error text cleaned of its "message:", "rule:" and "field:"
// parts, parcel indexes and braces, known field paths named by their
// labels, first letter upper-cased; "Failed to send" when nothing is left.
[[nodiscard]] QString formatZrexpressErrorMessage(const QString& message, const Translations& texts);
// The label of a request field path: the exact path, else the first known
// path inside it, else the path itself.
[[nodiscard]] QString translateZrexpressFieldName(const QString& fieldPath, const Translations& texts);
// One line for a failed request: the reply's first field error, message or
// error; else the kind of failure; else the client's message.
[[nodiscard]] QString zrexpressHttpErrorMessage(const quelva::HttpError& error, const Translations& texts);

}  // namespace ravureda
