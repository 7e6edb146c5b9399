/*
 * Both maps are filled from the store once, at construction; afterwards record() answers from
 * memory alone, and each mark updates memory before the store.
 */
#include "quelva_ravureda/src/remote_config/popup_history.h"

#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/remote_config/remote_config_preferences.h"

#include "quelva_ravureda/src/core/app_log.h"

#include <QCoreApplication>
#include <QDebug>

namespace ravureda {

using remote_config_preferences::kPopupInteracted;
using remote_config_preferences::kPopupLastShown;

PopupHistory::PopupHistory(PreferencesStore& store) : store_(store) {
  // An entry that cannot be read is left out of its map, so record() then answers as if that event
  // had never happened.
  for (const QString& id : store_.suffixesOf(kPopupLastShown))
    if (const auto value = store_.get(kPopupLastShown.with(id))) lastShown_.insert(id, *value);
  for (const QString& id : store_.suffixesOf(kPopupInteracted))
    if (const auto value = store_.get(kPopupInteracted.with(id))) interacted_.insert(id, *value);
}

PopupRecord PopupHistory::record(const QString& popupId) const {
  PopupRecord record;
  // A popup never shown keeps lastShownMs empty, which the strategies treat differently from any
  // real time, even 0.
  if (const auto it = lastShown_.constFind(popupId); it != lastShown_.constEnd()) record.lastShownMs = it.value();
  record.interacted = interacted_.value(popupId, false);
  return record;
}

namespace {
// The callback keeps `what` as a bare pointer, so it must outlive the call; both callers pass
// string literals.
void warnUnsaved(const PreferencesStore& store, const char* what) {
  store.onWriteFailure(QCoreApplication::instance(), [what](const QString& reason) {
    qCWarning(lcApp).noquote() << "ConfigHandler: could not save the popup" << what << ":" << reason;
  });
}
}  // namespace

void PopupHistory::markShown(const QString& popupId, qint64 nowMs) {
  lastShown_.insert(popupId, nowMs);
  store_.set(kPopupLastShown.with(popupId), nowMs);
  warnUnsaved(store_, "showing");
}

void PopupHistory::markInteracted(const QString& popupId) {
  interacted_.insert(popupId, true);
  store_.set(kPopupInteracted.with(popupId), true);
  warnUnsaved(store_, "interaction");
}

}  // namespace ravureda
