#pragma once
// How every bulk send dialog sums up its orders: the one place that counts
// what became of them and words it, for the message after a run, the count
// lines and the counters inside the dialogs.
//
// The rule: an order is sent (a skipped one was sent before), refused (by
// the carrier or by the checks before it left: no parcel exists), or to
// check: its send had no clear answer, so the carrier may hold a parcel, or
// the carrier holds one that the order does not show yet. An order to check
// is never counted as failed, since sending it again could make a second
// parcel; whenever one is left, the line says how many, in the words below.
// Every bulk send derives from CarrierBulkSend, whose run ends here: a
// carrier gives only its own words (summaryWords), and its dialog's lines
// and counters read carrierBulkOutcomesOf.

#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_rows.h"

#include <QString>

#include <functional>

namespace ravureda {

class CarrierBulkSend;
struct CarrierBulkRow;
struct CarrierBulkRunTally;

struct CarrierBulkOutcomes {
  int sent = 0;
  int refused = 0;
  int toCheck = 0;
  // The orders counted: the dialog's rows, or the orders one run took.
  int total = 0;

  bool operator==(const CarrierBulkOutcomes&) const = default;
};

// A failed row whose send had no clear answer, or whose parcel is not
// recorded.
[[nodiscard]] bool carrierBulkRowToCheck(const CarrierBulkRow& row);

// The dialog's rows as they stand.
[[nodiscard]] CarrierBulkOutcomes carrierBulkOutcomesOf(const CarrierBulkSend& send);
// The dialog's rows after a run, from its tally (read also once the dialog
// has closed).
[[nodiscard]] CarrierBulkOutcomes carrierBulkRowOutcomes(const CarrierBulkRunTally& run);
// The orders the run itself took.
[[nodiscard]] CarrierBulkOutcomes carrierBulkRunOutcomes(const CarrierBulkRunTally& run);

// `line` (a carrier's own count line, its failures being the refused
// orders) followed by the orders to check when there are any.
[[nodiscard]] QString carrierBulkLineWithToCheck(const QString& line, const CarrierBulkOutcomes& outcomes);

// What a carrier says after a run; the summary adds the orders to check.
struct CarrierBulkSummaryWords {
  // Whose counts: the dialog's rows after the run, or the run's own orders.
  enum class Counts { rows, run };
  Counts counts = Counts::rows;
  // Every order counted was sent.
  std::function<QString(const CarrierBulkOutcomes&)> allSent;
  // Some were refused (or, where `allRowsCount`, not sent); also the line
  // the orders to check follow.
  std::function<QString(const CarrierBulkOutcomes&)> withRefusals;
  // How a run with refusals is told; a run with orders to check is an error.
  DispatchBulkNotice::Kind refusalsKind = DispatchBulkNotice::Kind::error;
  // All sent means every order counted, not only those a run took.
  bool allRowsCount = false;
  // The run sent, refused and left nothing: this line (an information), or
  // no message when none.
  std::function<QString()> nothingSent;
};

// The message after a run.
[[nodiscard]] DispatchBulkNotice carrierBulkSummary(const CarrierBulkSummaryWords& words, const CarrierBulkRunTally& run);

}  // namespace ravureda
