#pragma once
// What a bulk send gives back, and how a refused row becomes the text shown
// next to its order in the bulk dialogs.

#include "quelva/core/json_object.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace quelva {

// The generic failure text, the same in every language.
inline const QString kDeliverySendFailed = QStringLiteral("فشل الإرسال");
// Why the client skipped an order without sending it.
inline const QString kAlreadySentReason = QStringLiteral("already_sent");

// A parcel the carrier created whose recording on its order failed: the
// carrier's row, kept so that the recording alone can be done again. Sending
// the parcel again would create a second one at the carrier.
struct UnrecordedParcel {
  QString orderId;
  Json reply;
  // The recording's failure, for the developer log and the merchant.
  QString error;
  // The carrier that holds the parcel (its word, as a dispatch's "service").
  QString carrier;

  bool operator==(const UnrecordedParcel&) const = default;
};

struct DeliveryBulkSendApiResult {
  QList<JsonObject> created;
  QList<JsonObject> failed;
  // The client's own skipped rows first, then the platform's.
  QList<JsonObject> skipped;
  // Created rows whose order update failed; they are in `created` too.
  QList<UnrecordedParcel> unrecorded;

  bool operator==(const DeliveryBulkSendApiResult&) const = default;
};

struct DeliveryBulkFailedItem {
  QString message;
  std::optional<QString> error;
  // None when the row names no field.
  std::optional<QMap<QString, QStringList>> fieldErrors;
  // Read only when a message is built.
  std::optional<Json> details;

  // The message, else the error, else the (empty) message.
  [[nodiscard]] QString effectiveMessage() const;

  // None for a value that is no object, or an empty object.
  [[nodiscard]] static std::optional<DeliveryBulkFailedItem> tryParse(const Json& value);

  bool operator==(const DeliveryBulkFailedItem&) const = default;
};

// Never none: the empty object gives the generic failure.
[[nodiscard]] DeliveryBulkFailedItem deliveryBulkFailedItemFromMap(const JsonObject& row);

// One or more lines joined by line feeds, each line once: the main message,
// then either the field errors (by field name) or what the details say.
[[nodiscard]] QString deliveryBulkFailedUserMessage(const DeliveryBulkFailedItem& item);

// The object entries of a reply list, in order; other entries are dropped.
[[nodiscard]] QList<JsonObject> objectRows(const Json& list);

}  // namespace quelva
