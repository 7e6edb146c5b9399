#pragma once
// What the popups remember across runs: when each popup was last shown and
// whether its image was tapped, kept in memory and under the popup's keys in
// the preferences store. Records are never removed.

#include "quelva_ravureda/src/remote_config/popup_rules.h"

#include <QHash>
#include <QString>

namespace ravureda {

class PreferencesStore;

class PopupHistory final {
 public:
  // Reads every popup key of `store`, which outlives the history. Keys whose
  // value does not read as their type are skipped.
  explicit PopupHistory(PreferencesStore& store);

  [[nodiscard]] PopupRecord record(const QString& popupId) const;

  // Both change memory, then the store; a file that cannot take the change
  // is logged, and the change stays in memory, so the rest of the run still
  // honours it.
  void markShown(const QString& popupId, qint64 nowMs);
  void markInteracted(const QString& popupId);

 private:
  PreferencesStore& store_;
  QHash<QString, qint64> lastShown_;
  QHash<QString, bool> interacted_;
};

}  // namespace ravureda
