#pragma once
// The merchant's pins of the smart filter bars: which quick filters and
// which saved filters stay on the bar as chips even when not in use. Kept
// on this machine only, never sent to the server.
//
// A key that cannot be read (the store failing, text that is not a JSON
// array) loads as no pins and is logged; the other key is unaffected. A
// failed save is logged and changes nothing on screen.

#include <QSet>
#include <QString>
#include <QStringList>

namespace ravureda {

class PreferencesStore;

struct PinnedFilters {
  QSet<QString> pinnedFilters;
  QSet<QString> pinnedSavedFilters;
  bool operator==(const PinnedFilters&) const = default;
};

class PinnedFiltersService {
 public:
  explicit PinnedFiltersService(PreferencesStore& store) : store_(&store) {}

  // Quick-filter pins first, then the saved-filter pins.
  [[nodiscard]] PinnedFilters loadAll() const;
  [[nodiscard]] QSet<QString> loadPinnedFilters() const;
  [[nodiscard]] QSet<QString> loadPinnedSavedFilters() const;

  void saveAll(const QSet<QString>& pinnedFilters, const QSet<QString>& pinnedSavedFilters) const;
  void savePinnedFilters(const QSet<QString>& pins) const;
  void savePinnedSavedFilters(const QSet<QString>& pins) const;

 private:
  PreferencesStore* store_;
};

}  // namespace ravureda
