#pragma once
#include "quelva/core/record.h"

namespace quelva {

// A store's orders in the period asked for, in total and by status.
struct StoreOrdersSummary {
  qint64 total = 0;
  qint64 draft = 0;
  qint64 pending = 0;
  qint64 review = 0;
  qint64 processing = 0;
  qint64 accepted = 0;
  qint64 completed = 0;
  qint64 cancelled = 0;

  QUELVA_RECORD(StoreOrdersSummary, QF(total), QF(draft), QF(pending), QF(review), QF(processing), QF(accepted),
                QF(completed), QF(cancelled))
};

struct StoreSummary {
  StoreOrdersSummary orders;

  QUELVA_RECORD(StoreSummary, QF(orders))
};

}  // namespace quelva
