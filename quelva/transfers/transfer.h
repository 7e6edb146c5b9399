#pragma once
// Money moving between accounts of the platform's wallet.
#include "quelva/core/model_repository.h"
#include "quelva/core/record.h"

namespace quelva {

// Values in code case; on the wire they travel in snake case
// ("user_transfer"), read strictly through transferTypeFromJson.
QUELVA_ENUM(TransferType, deposit, userTransfer, aiGeneration, refund, adjustment)

[[nodiscard]] TransferType transferTypeFromJson(const Json::Raw& value);
[[nodiscard]] Json transferTypeToJson(const TransferType& type);

struct Transfer {
  QString id;
  DateTime createdAt;
  // The account the money leaves.
  QString debitAccountId;
  // The account the money enters.
  QString creditAccountId;
  Number amount;
  TransferType type = TransferType::deposit;
  std::optional<QString> referenceId;
  std::optional<QString> description;
  JsonObject metadata;

  QUELVA_RECORD(Transfer, QF(id), QF(createdAt), QF(debitAccountId), QF(creditAccountId), QF(amount),
                QF(type).readWith(transferTypeFromJson).writeWith(transferTypeToJson), QF(referenceId),
                QF(description), QF(metadata).orDefault())
};

}  // namespace quelva
