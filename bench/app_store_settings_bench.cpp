// The store settings' long lists: the summary lines of 500 custom order
// statuses that each name 5 next steps, and the members page drawing a team
// of 500 until the event loop is quiet. Goal: each under one 16 ms frame.
// Beside them the floors: joining the same texts by hand, and a column of
// 500 plain labels.

#include "quelva/core/quelva.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/store_settings/custom_statuses.h"
#include "quelva_ravureda/src/store_settings/sections/members_settings_view.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kStoreSettingsBenchStatuses = 500;
constexpr int kStoreSettingsBenchMembers = 500;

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
  const auto texts = ravureda::buildTranslationsSync(ravureda::AppLocale::en);
  for (auto _ : state) {
    for (const quelva::CustomStatusMapping& status : statuses)
      benchmark::DoNotOptimize(ravureda::customStatusSummary(status, statuses, *texts));
  }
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

quelva::Store storeSettingsBenchTeam() {
  quelva::Store store;
  store.id = QStringLiteral("sto_bench");
  store.userId = QStringLiteral("usr_owner");
  for (int i = 0; i < kStoreSettingsBenchMembers; ++i) {
    quelva::StoreMember member;
    member.userId = QStringLiteral("usr_%1").arg(i, 4, 10, QChar(u'0'));
    member.name = QStringLiteral("Team member %1").arg(i);
    member.role = static_cast<quelva::StoreMemberRole>(i % 3);
    store.members.insert(member.userId, member);
  }
  return store;
}

// The page as a member who cannot manage the team sees it (no invitation
// is asked for): built and drawn until the event loop is quiet.
void BM_MembersPageOf500(benchmark::State& state) {
  ravureda::ReravuzaStoresBloc holder(quelva::qv());
  holder.add(ravureda::stores_event::Set{storeSettingsBenchTeam()});
  while (!holder.state().store) QApplication::processEvents();
  ravureda::IntegrationSaver saver(quelva::qv().stores());
  ravureda::SettingsPageServices services{&holder, &saver, nullptr, [] {}};
  services.signedInUserId = []() -> std::optional<QString> { return QStringLiteral("usr_0007"); };
  services.repository = &quelva::qv().stores();
  for (auto _ : state) {
    auto page = std::make_unique<ravureda::MembersSettingsView>(services, QStringLiteral("sto_bench"));
    page->resize(600, 900);
    page->show();
    QApplication::processEvents();
    state.PauseTiming();
    page.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MembersPageOf500)->Unit(benchmark::kMillisecond);

void BM_MembersPageOf500Floor(benchmark::State& state) {
  for (auto _ : state) {
    auto page = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(page.get());
    for (int i = 0; i < kStoreSettingsBenchMembers; ++i) column->addWidget(new QLabel(QStringLiteral("Team member %1").arg(i)));
    page->resize(600, 900);
    page->show();
    QApplication::processEvents();
    state.PauseTiming();
    page.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MembersPageOf500Floor)->Unit(benchmark::kMillisecond);

}  // namespace
