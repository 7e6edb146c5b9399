// The store settings' long lists: the custom statuses page of 500 custom
// order statuses that each name 5 next steps (a summary line each), and the
// members page of a store with 500 members, built and shown until the event
// loop is quiet. Goal: under one 16 ms frame each. Beside them, in the same
// iterations, the floors: the same texts joined by hand into a plain list
// widget, and a plain list widget of the same 500 names, made and shown.

#include "bench/bench_quiet.h"
#include "bench/settings_bench_stores.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/store_settings/custom_statuses.h"
#include "quelva_ravureda/src/store_settings/sections/custom_statuses_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/members_settings_view.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QListWidget>

#include <cstdlib>
#include <utility>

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

// The sample store with the 500 statuses.
quelva::Store statusesBenchStore() {
  QFile file(QStringLiteral(FAKE_PLATFORM_DATA_DIR) + QStringLiteral("/stores.json"));
  if (!file.open(QIODevice::ReadOnly)) std::abort();
  quelva::Store store = quelva::Store::fromJson(quelva::Json::parse(file.readAll()).at(0));
  quelva::StoreConfigs configs = store.configs.value_or(quelva::StoreConfigs{});
  configs.customStatusMappings = storeSettingsBenchStatuses();
  store.configs = configs;
  return store;
}

// The custom statuses page made and shown until the event loop is quiet,
// each row with its summary line; the floor: the same parts joined by
// hand, each reference looked up in a hash, into a plain list widget of
// lines of one height, made and shown.
void BM_CustomStatusesPage500(benchmark::State& state) {
  static SettingsBenchStores bench(statusesBenchStore());
  const ravureda::CustomStatuses statuses = storeSettingsBenchStatuses();
  const auto lines = [&statuses] {
    QHash<QString, QString> names;
    for (const quelva::CustomStatusMapping& status : statuses) names.insert(*status.code, status.name);
    QStringList joined;
    for (const quelva::CustomStatusMapping& status : statuses) {
      QStringList labels;
      for (const QString& ref : status.next) labels.append(names.value(ref, ref));
      joined.append(status.name + QLatin1Char('\n') + QStringLiteral("Status: review • Delivery: pending • Code: ") +
                    *status.code + QStringLiteral(" • Suggested next: ") + labels.join(QStringLiteral(", ")));
    }
    return joined;
  };
  timeSettingsPageBesideList(
      state,
      [](QWidget* parent) {
        return new ravureda::CustomStatusesSettingsView(ravureda::SettingsPageServices{&bench.holder, nullptr, nullptr, {}},
                                                        QStringLiteral("sto_atlas01"), parent);
      },
      lines, true);
}
BENCHMARK(BM_CustomStatusesPage500)->Unit(benchmark::kMillisecond);

constexpr int kStoreSettingsBenchMembers = 500;

// The sample store with 500 members of every role; the signed-in user owns
// it, so every row has its edit and delete buttons.
quelva::Store membersBenchStore() {
  QFile file(QStringLiteral(FAKE_PLATFORM_DATA_DIR) + QStringLiteral("/stores.json"));
  if (!file.open(QIODevice::ReadOnly)) std::abort();
  quelva::Json store = quelva::Json::parse(file.readAll()).at(0);
  static const char* const roles[] = {"editor", "confermer", "viewer"};
  quelva::Json members = quelva::Json::object();
  for (int i = 0; i < kStoreSettingsBenchMembers; ++i) {
    const QString id = QStringLiteral("usr_member%1").arg(i, 4, 10, QChar(u'0'));
    quelva::Json member = quelva::Json::object();
    member.set(QStringLiteral("userId"), id);
    member.set(QStringLiteral("name"), QStringLiteral("Member %1").arg(i));
    member.set(QStringLiteral("role"), QString::fromLatin1(roles[i % 3]));
    member.set(QStringLiteral("createdAt"), QStringLiteral("2025-09-11T10:00:00.000Z"));
    member.set(QStringLiteral("active"), true);
    member.set(QStringLiteral("metadata"), quelva::Json::object());
    members.set(id, member);
  }
  store.set(QStringLiteral("members"), members);
  return quelva::Store::fromJson(store);
}

SettingsBenchStores& membersBenchHolder() {
  static SettingsBenchStores holder(membersBenchStore());
  return holder;
}

ravureda::SettingsPageServices membersBenchServices() {
  SettingsBenchStores& bench = membersBenchHolder();
  ravureda::SettingsPageServices services{&bench.holder, nullptr, nullptr, {}};
  const QString owner = bench.holder.state().store->userId;
  services.signedInUserId = [owner] { return std::optional<QString>(owner); };
  services.repository = &bench.stores;
  return services;
}

// The route's page made and shown until the event loop is quiet; the
// floor beside it: the same 500 names in a plain list widget, made and
// shown.
void BM_MembersPageBuild500(benchmark::State& state) {
  membersBenchServices();
  const quelva::Store store = membersBenchStore();
  const auto names = [&store] {
    QStringList shown;
    for (const quelva::StoreMember& member : store.members) shown.append(member.name);
    return shown;
  };
  timeSettingsPageBesideList(
      state,
      [](QWidget* parent) {
        return new ravureda::MembersSettingsView(membersBenchServices(), QStringLiteral("sto_atlas01"), parent);
      },
      names);
}
BENCHMARK(BM_MembersPageBuild500)->Unit(benchmark::kMillisecond);

}  // namespace
