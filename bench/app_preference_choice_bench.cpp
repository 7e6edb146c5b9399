// What keeping a choice (the interface's language) costs the thread that
// makes it: PreferencesStore::set, whose file is written on a worker, beside
// the same change written into the same file on the calling thread, as a
// QSettings write and sync do it (what the window waited for when the store
// wrote at once). Each pass changes the value; the file is caught up outside
// the timing, so every pass starts from a quiet file.

#include "quelva_ravureda/src/core/preferences_store.h"

#include <benchmark/benchmark.h>

#include <QFuture>
#include <QSettings>
#include <QTemporaryDir>

namespace {

const ravureda::PreferenceKey<QString> kLocale{QStringLiteral("locale")};

QString nextLocale(std::int64_t pass) { return pass % 2 ? QStringLiteral("ar") : QStringLiteral("en"); }

// A file of a used program: some dozens of other choices beside the language.
void fillLikeAUsedProgram(const QString& path) {
  QSettings file(path, QSettings::IniFormat);
  for (int i = 0; i < 60; ++i) file.setValue(QStringLiteral("popup_last_shown_%1").arg(i), qint64(1'765'000'000'000) + i);
}

void BM_ChoiceKeptByTheStore(benchmark::State& state) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("prefs.ini"));
  fillLikeAUsedProgram(path);
  ravureda::PreferencesStore store(path);
  std::int64_t pass = 0;
  for (auto _ : state) {
    store.set(kLocale, nextLocale(++pass));
    state.PauseTiming();
    store.written().waitForFinished();
    state.ResumeTiming();
  }
}

void BM_ChoiceWrittenOnTheCallingThread(benchmark::State& state) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("prefs.ini"));
  fillLikeAUsedProgram(path);
  QSettings file(path, QSettings::IniFormat);
  std::int64_t pass = 0;
  for (auto _ : state) {
    file.setValue(QStringLiteral("locale"), nextLocale(++pass));
    file.sync();
  }
  if (file.status() != QSettings::NoError) state.SkipWithError("the file was not written");
}

// A fixed count: the catching up between passes is not timed, and would make
// an open count run for minutes.
BENCHMARK(BM_ChoiceKeptByTheStore)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(500);
BENCHMARK(BM_ChoiceWrittenOnTheCallingThread)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(500);

}  // namespace
