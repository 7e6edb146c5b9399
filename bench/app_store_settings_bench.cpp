// The store settings' long lists: the summary lines of 500 custom order
// statuses that each name 5 next steps. Goal: under one 16 ms frame. Beside
// it the floor: joining the same texts by hand.

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/store_settings/custom_statuses.h"


#include <QHash>

#include <benchmark/benchmark.h>


namespace {

constexpr int kStoreSettingsBenchStatuses = 500;

ravureda::CustomStatuses storeSettingsBenchStatuses() {
  ravureda::CustomStatuses statuses;
  for (int i = 0; i < kStoreSettingsBenchStatuses; ++i) {
    quelva::CustomStatusMapping status;
    status.name = QStringLiteral("Status number %1").arg(i);
    status.code = QStringLiteral("code_%1").arg(i);
    status.status = quelva::OrderStatus::review;
    status.deliveryStatus = quelva::DeliveryStatus::pending;
    for (int k = 1; k <= 5; ++k) status.next.append(QStringLiteral("code_%1").arg((i + k * 97) % kStoreSettingsBenchStatuses));
    statuses.append(status);
  }
  return statuses;
}

void BM_CustomStatusSummaries(benchmark::State& state) {
  const ravureda::CustomStatuses statuses = storeSettingsBenchStatuses();
  // The base tables (Arabic), loaded with the program.
  const ravureda::Translations texts;
  for (auto _ : state) benchmark::DoNotOptimize(ravureda::customStatusSummaries(statuses, texts));
}
BENCHMARK(BM_CustomStatusSummaries)->Unit(benchmark::kMillisecond);

// The floor: the same parts joined, each reference looked up in a hash.
void BM_CustomStatusSummariesFloor(benchmark::State& state) {
  const ravureda::CustomStatuses statuses = storeSettingsBenchStatuses();
  for (auto _ : state) {
    QHash<QString, QString> names;
    for (const quelva::CustomStatusMapping& status : statuses) names.insert(*status.code, status.name);
    for (const quelva::CustomStatusMapping& status : statuses) {
      QStringList labels;
      for (const QString& ref : status.next) labels.append(names.value(ref, ref));
      benchmark::DoNotOptimize(QStringLiteral("Status: review • Delivery: pending • Code: ") + *status.code +
                               QStringLiteral(" • Suggested next: ") + labels.join(QStringLiteral(", ")));
    }
  }
}
BENCHMARK(BM_CustomStatusSummariesFloor)->Unit(benchmark::kMillisecond);

}  // namespace
