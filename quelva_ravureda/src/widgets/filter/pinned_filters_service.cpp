/*
 * Stores two sets of pins as JSON array texts in the preferences store, one key for each set.
 * Loading and saving go through a shared pair of helpers that turn failures into a log line, so a
 * std::exception raised while reading does not reach the caller. The service keeps no copy of the
 * pins: a load reads the store again, and a save writes the complete set.
 */
#include "quelva_ravureda/src/widgets/filter/pinned_filters_service.h"

#include "quelva/core/json.h"
#include "quelva_ravureda/src/widgets/filter/filter_preferences.h"
#include "quelva_ravureda/src/widgets/filter_builder/filter_models.h"

#include <QCoreApplication>
#include <QDebug>

#include <exception>

namespace ravureda {

namespace {

QSet<QString> loadPinSet(const PreferencesStore& store, const PreferenceKey<QString>& key, const char* failureText) {
  try {
    const std::optional<QString> text = store.get(key);
    // A key with no stored text means no pins and is no failure, so nothing is logged.
    if (!text) return {};
    const quelva::Json json = quelva::Json::parse(*text);
    if (!json.isArray()) throw std::runtime_error("expected a JSON array, got " + std::string(json.kindName()));
    QSet<QString> pins;
    // An element repeated in the array ends up once in the set.
    for (qsizetype i = 0; i < json.size(); ++i) pins.insert(filterValueText(json.at(i)));
    return pins;
  } catch (const std::exception& error) {
    qWarning().noquote() << QString::fromUtf8(failureText) + QString::fromUtf8(error.what());
    return {};
  }
}

void savePinSet(PreferencesStore& store, const PreferenceKey<QString>& key, const QSet<QString>& pins,
                const char* failureText) {
  quelva::Json list = quelva::Json::array();
  for (const auto& pin : pins) list.append(pin);
  store.set(key, list.dumpString());
  // The service has no widget of its own: the application stands for it.
  store.onWriteFailure(QCoreApplication::instance(), [failureText](const QString& reason) {
    // The pointer is captured, not the text, and may be used after this call has returned. The
    // callers pass string literals, which live that long.
    qWarning().noquote() << QString::fromUtf8(failureText) + reason;
  });
}

}  // namespace

PinnedFilters PinnedFiltersService::loadAll() const {
  PinnedFilters out;
  out.pinnedFilters = loadPinnedFilters();
  out.pinnedSavedFilters = loadPinnedSavedFilters();
  return out;
}

QSet<QString> PinnedFiltersService::loadPinnedFilters() const {
  return loadPinSet(*store_, filter_preferences::kPinnedFilters, "❌ Failed to load pinned filters: ");
}

QSet<QString> PinnedFiltersService::loadPinnedSavedFilters() const {
  return loadPinSet(*store_, filter_preferences::kPinnedSavedFilters, "❌ Failed to load pinned saved filters: ");
}

void PinnedFiltersService::saveAll(const QSet<QString>& pinnedFilters, const QSet<QString>& pinnedSavedFilters) const {
  savePinnedFilters(pinnedFilters);
  savePinnedSavedFilters(pinnedSavedFilters);
}

void PinnedFiltersService::savePinnedFilters(const QSet<QString>& pins) const {
  savePinSet(*store_, filter_preferences::kPinnedFilters, pins, "❌ Failed to save pinned filters: ");
}

void PinnedFiltersService::savePinnedSavedFilters(const QSet<QString>& pins) const {
  savePinSet(*store_, filter_preferences::kPinnedSavedFilters, pins, "❌ Failed to save pinned saved filters: ");
}

}  // namespace ravureda
