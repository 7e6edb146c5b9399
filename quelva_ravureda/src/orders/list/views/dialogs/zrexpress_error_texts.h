#pragma once
// Short texts for the merchant from what the platform and the HTTP client
// report about a refused ZR Express parcel, in the language of `texts`.

#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_failure.h"

#include <QString>

namespace ravureda {

class Translations;

// A server error text cleaned of its "message:", "rule:" and "field:"
// parts, parcel indexes and braces, known field paths named by their
// labels, first letter upper-cased; "Failed to send" when nothing is left.
[[nodiscard]] QString formatZrexpressErrorMessage(const QString& message, const Translations& texts);
// The label of a request field path: the exact path, else the first known
// path inside it, else the path itself.
[[nodiscard]] QString translateZrexpressFieldName(const QString& fieldPath, const Translations& texts);
// How a ZR Express send's failure reads, in the language of `texts` (which
// the rules refer to): a refused request by its first field error (labelled),
// message or error, each cleaned as above, the whole line cleaned again;
// else the kind of failure (a time-out waiting for the answer apart from one
// connecting); else the client's message. The platform's refusal gives its first
// message and every field's messages; anything else "Unexpected error: " and
// the failure as the carrier quotes it.
[[nodiscard]] CarrierFailureRules zrexpressFailureRules(const Translations& texts);
// The same in the tables of the moment each reading is made: the rules of a
// failure kept and worded when shown.
[[nodiscard]] CarrierFailureRules zrexpressFailureRules();

}  // namespace ravureda
