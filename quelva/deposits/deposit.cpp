/*
 * Compiles the record functions of deposits and SATIM orders.
 */
#include "quelva/deposits/deposit.h"

#include "quelva/core/record_codec.h"

namespace quelva {

// The argument is ignored: a DepositCreate holding completed is still written as pending.
Json pendingDepositStatusToJson(const DepositStatus&) { return Json(enumText(DepositStatus::pending)); }

QUELVA_DEFINE_RECORD(DepositHistory)
QUELVA_DEFINE_RECORD(Deposit)
QUELVA_DEFINE_RECORD(DepositCreate)
QUELVA_DEFINE_RECORD(SatimCreateOrderRequest)
QUELVA_DEFINE_RECORD(SatimOrderData)
QUELVA_DEFINE_RECORD(SatimCreateOrderResponse)

}  // namespace quelva
