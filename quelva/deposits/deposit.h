#pragma once
// Money coming into the user's wallet: deposits (gateway or manual top-ups
// with a proof) and the card-payment orders of the SATIM gateway.
#include "quelva/core/model_repository.h"
#include "quelva/core/record.h"

namespace quelva {

QUELVA_ENUM(DepositStatus, pending, completed, failed, cancelled)

// One step of a deposit's life, in the server's order.
struct DepositHistory {
  // Free text, not the status enumeration.
  QString status;
  DateTime timestamp;
  std::optional<QString> note;

  QUELVA_RECORD(DepositHistory, QF(status), QF(timestamp), QF(note))
};

struct Deposit {
  QString id;
  DateTime createdAt;
  DateTime updatedAt;
  std::optional<QString> externalId;
  // The wallet owner.
  QString userId;
  Number amount;
  QString currency;
  // Key of the top-up method.
  std::optional<QString> paymentMethod;
  // Address of the proof image of a manual top-up.
  std::optional<QString> attachment;
  DepositStatus status = DepositStatus::pending;
  std::optional<QString> note;
  JsonObject metadata;
  QList<DepositHistory> history;

  QUELVA_RECORD(Deposit, QF(id), QF(createdAt), QF(updatedAt), QF(externalId), QF(userId), QF(amount), QF(currency),
                QF(paymentMethod), QF(attachment), QF(status).orDefault(), QF(note), QF(metadata).orDefault(),
                QF(history).orDefault())
};

// Written whatever the member holds: every new deposit starts pending.
[[nodiscard]] Json pendingDepositStatusToJson(const DepositStatus& status);

struct DepositCreate {
  // Not set by the wallet.
  std::optional<QString> id;
  // Not set by the wallet.
  std::optional<QString> externalId;
  // The signed-in user.
  QString userId;
  double amount = 0;
  QString currency;
  // The chosen method's id, or a fixed word such as "other" or "slickpay".
  std::optional<QString> paymentMethod;
  // Address of the payment proof of a manual transfer.
  std::optional<QString> attachment;
  DepositStatus status = DepositStatus::pending;
  std::optional<QString> note;
  // The wallet puts "paymentType" ("automatic" or "manual") and
  // "paymentMethod" here.
  JsonObject metadata;

  QUELVA_RECORD(DepositCreate, QF(id), QF(externalId), QF(userId), QF(amount), QF(currency), QF(paymentMethod),
                QF(attachment), QF(status).writeWith(pendingDepositStatusToJson), QF(note),
                QF(metadata).orDefault())
};

// The wallet never updates deposits; raw JSON keeps the generic update callable.
struct DepositUpdate : JsonPayload {};

struct SatimCreateOrderRequest {
  double amount = 0;
  // The wallet sends "DZD".
  QString currency;
  std::optional<QString> depositId;
  // Language of the payment page; the wallet sends "AR".
  QString language;
  std::optional<QString> description;

  QUELVA_RECORD(SatimCreateOrderRequest, QF(amount), QF(currency), QF(depositId), QF(language), QF(description))
};

struct SatimOrderData {
  // The gateway's order id.
  QString orderId;
  // The gateway's secure payment page.
  QString formUrl;
  QString errorCode;
  std::optional<QString> errorMessage;

  QUELVA_RECORD(SatimOrderData, QF(orderId), QF(formUrl), QF(errorCode), QF(errorMessage))
};

struct SatimCreateOrderResponse {
  // Returned as it came when unset; the caller decides what to show.
  bool success = false;
  // The deposit the platform created for this payment.
  JsonObject deposit;
  SatimOrderData satim;

  QUELVA_RECORD(SatimCreateOrderResponse, QF(success), QF(deposit), QF(satim))
};

}  // namespace quelva
