/*
 * Sorts the orders of a bulk send into sent, refused and to check, and words the result.
 * carrierBulkOutcomesOf counts the live rows, while two other readings take the same groups from a
 * finished run's tally. carrierBulkSummary picks one of those two by the carrier's words and gives
 * one notice, or an empty one.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_summary.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"

namespace ravureda {

bool carrierBulkRowToCheck(const CarrierBulkRow& row) {
  return row.status == CarrierBulkStatus::failed && (row.outcomeUnknown || row.unrecorded);
}

CarrierBulkOutcomes carrierBulkOutcomesOf(const CarrierBulkSend& send) {
  CarrierBulkOutcomes outcomes;
  outcomes.total = static_cast<int>(send.rows().size());
  for (const CarrierBulkRow& row : send.rows()) {
    // A row in another status joins no group but stays in the total, so the groups can add up to
    // less.
    if (row.status == CarrierBulkStatus::success || row.status == CarrierBulkStatus::skipped)
      ++outcomes.sent;
    else if (carrierBulkRowToCheck(row))
      ++outcomes.toCheck;
    else if (row.status == CarrierBulkStatus::failed)
      ++outcomes.refused;
  }
  return outcomes;
}

CarrierBulkOutcomes carrierBulkRowOutcomes(const CarrierBulkRunTally& run) {
  return {run.sent + run.skipped, run.failedRows - run.toCheckRows, run.toCheckRows, run.rows};
}

CarrierBulkOutcomes carrierBulkRunOutcomes(const CarrierBulkRunTally& run) {
  // Unrecorded orders come out of the created ones, unknown ones out of the failed: created 8,
  // unrecorded 1, failed 3, unknown 2 give 7 sent, 1 refused, 3 to check.
  return {run.created - run.unrecorded, run.failed - run.unknown, run.unknown + run.unrecorded, run.packages};
}

QString carrierBulkLineWithToCheck(const QString& line, const CarrierBulkOutcomes& outcomes) {
  if (outcomes.toCheck == 0) return line;
  return LocaleSettings::instance().currentTranslations().ordersView().dialogs().bulk().withToCheck(
      line, QString::number(outcomes.toCheck));
}

DispatchBulkNotice carrierBulkSummary(const CarrierBulkSummaryWords& words, const CarrierBulkRunTally& run) {
  if (!words.allSent) return {};
  const CarrierBulkOutcomes outcomes =
      words.counts == CarrierBulkSummaryWords::Counts::rows ? carrierBulkRowOutcomes(run) : carrierBulkRunOutcomes(run);
  // With 10 in total, 7 sent and 1 refused, 2 are unsent: withRefusals words the run even when
  // nothing was refused.
  const bool unsent = words.allRowsCount && outcomes.sent + outcomes.refused + outcomes.toCheck < outcomes.total;
  // Tested before the refusals, so that refusalsKind cannot soften it.
  if (outcomes.toCheck > 0)
    return {DispatchBulkNotice::Kind::error, carrierBulkLineWithToCheck(words.withRefusals(outcomes), outcomes)};
  if (outcomes.refused > 0 || unsent) return {words.refusalsKind, words.withRefusals(outcomes)};
  if (outcomes.sent == 0)
    return words.nothingSent ? DispatchBulkNotice{DispatchBulkNotice::Kind::info, words.nothingSent()}
                             : DispatchBulkNotice{};
  return {DispatchBulkNotice::Kind::success, words.allSent(outcomes)};
}

}  // namespace ravureda
