// The contacts settings page over a store with 500 contact methods: the page
// built and shown until the event loop is quiet, and the rows drawn again
// when the stores holder brings a changed store. Both must fit one 16 ms
// frame. Beside them, in the same iterations, the floor: a QListWidget of
// the same 500 lines, made and shown, and its lines given the changed
// store's.

#include "bench/bench_quiet.h"
#include "bench/settings_bench_stores.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/store_settings/sections/contacts_settings_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

constexpr int kContactsBenchEntries = 500;

// The sample store with 500 contacts of every type; `round` changes the
// first value, so that each store differs from the last.
quelva::Store contactsBenchStore(int round) {
  QFile file(QStringLiteral(FAKE_PLATFORM_DATA_DIR) + QStringLiteral("/stores.json"));
  if (!file.open(QIODevice::ReadOnly)) std::abort();
  static const quelva::Json stores = quelva::Json::parse(file.readAll());
  quelva::Json store = stores.at(0);
  static const char* const types[] = {"phone", "email", "instagram", "whatsapp", "website", "telegram", "other"};
  quelva::Json contacts = quelva::Json::array();
  for (int i = 0; i < kContactsBenchEntries; ++i) {
    quelva::Json contact = quelva::Json::object();
    contact.set(QStringLiteral("name"), QStringLiteral("Contact %1").arg(i));
    contact.set(QStringLiteral("type"), QString::fromLatin1(types[i % 7]));
    contact.set(QStringLiteral("value"), i == 0 ? QStringLiteral("0550 00 00 %1").arg(round % 100)
                                                : QStringLiteral("0550 %1 %2").arg(i / 100).arg(i % 100));
    quelva::Json metadata = quelva::Json::object();
    metadata.set(QStringLiteral("id"), QStringLiteral("ct%1").arg(i, 6, 10, QChar(u'0')));
    contact.set(QStringLiteral("metadata"), metadata);
    contacts.append(contact);
  }
  store.set(QStringLiteral("contacts"), contacts);
  return quelva::Store::fromJson(store);
}

// Each run's stores holder, holding the first store.
SettingsBenchStores& contactsBenchHolder() {
  static SettingsBenchStores holder(contactsBenchStore(0));
  return holder;
}

ravureda::SettingsPageServices contactsBenchServices() {
  return ravureda::SettingsPageServices{&contactsBenchHolder().holder, nullptr, nullptr, {}};
}

// The route's page made, shown and laid out; the floor: the same 500 lines
// in a plain list widget, made and shown.
void BM_ContactsPageBuild500(benchmark::State& state) {
  contactsBenchServices();
  const quelva::Store store = contactsBenchStore(0);
  const auto lines = [&store] {
    QStringList shown;
    for (const quelva::EmbaddedContact& contact : store.contacts) shown.append(contact.value);
    return shown;
  };
  timeSettingsPageBesideList(
      state,
      [](QWidget* parent) {
        return new ravureda::ContactsSettingsView(contactsBenchServices(), QStringLiteral("sto_atlas01"), parent);
      },
      lines);
}
BENCHMARK(BM_ContactsPageBuild500)->Unit(benchmark::kMillisecond);

// A changed store from the holder: the rows drawn again; the floor's list
// given the changed first line.
void BM_ContactsPageStoreChanged500(benchmark::State& state) {
  SettingsBenchStores& bench = contactsBenchHolder();
  QWidget window;
  window.resize(1000, 800);
  auto* page = new ravureda::ContactsSettingsView(contactsBenchServices(), QStringLiteral("sto_atlas01"), &window);
  page->resize(window.size());
  window.show();
  QListWidget list;
  for (const quelva::EmbaddedContact& contact : contactsBenchStore(0).contacts) list.addItem(contact.value);
  list.resize(1000, 800);
  list.show();
  bench_support::untilQuiet();
  int round = 1;
  quelva::Store next = contactsBenchStore(round);
  bench_support::timeBesideFloor(
      state,
      {[&] { bench.holder.add(ravureda::stores_event::Set{next}); }, {}, [&] { return !bench.holder.isBusy(); }},
      {[&] {
         for (int row = 0; row < list.count(); ++row) list.item(row)->setText(next.contacts.at(row).value);
       },
       [&] { next = contactsBenchStore(++round); },
       {}});
}
BENCHMARK(BM_ContactsPageStoreChanged500)->Unit(benchmark::kMillisecond);

}  // namespace
