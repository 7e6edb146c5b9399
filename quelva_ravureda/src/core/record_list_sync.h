#pragma once
// Brings the rows of a record list model in step with a newer list, with the
// smallest change a view can animate: rows updated in place when the keys
// stay, a few rows removed and inserted, or one reset. The orders' day
// groups and the products table share it; each says how many changes it
// plays and how long a list may be while it plays them.

#include "quelva_ravureda/src/core/record_list_model.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <memory>
#include <utility>

namespace ravureda {

// Whether a row shows the same as its target. Records held shared compare
// by pointer first: a list of thousands that shares all but one record
// compares one record's fields, not every row's.
template <typename T>
[[nodiscard]] bool sameRecordListRow(const T& shown, const T& target) {
  return shown == target;
}
template <typename T>
[[nodiscard]] bool sameRecordListRow(const std::shared_ptr<const T>& shown, const std::shared_ptr<const T>& target) {
  return shown == target || (shown && target && *shown == *target);
}

enum class RecordListSync {
  unchanged,
  // Same keys in the same places; changed rows told one by one.
  updated,
  // A few rows removed and inserted (at most the limit's changes).
  animated,
  // One reset: many changes, every row gone, or rows that moved.
  replaced,
  // A long list's rows removed and inserted in runs, without a reset: the
  // rows that stay keep their places relative to each other.
  edited,
};

// What the animated path tells the rows' effects. A row that goes stays in
// the model while it leaves (the owner removes it once its effect is over)
// and is not counted among the rows shown.
class RecordListMotion {
 public:
  virtual ~RecordListMotion() = default;
  // Whether any row is leaving: when none is, a long list's rows are not
  // asked one by one.
  [[nodiscard]] virtual bool hasLeaving() const = 0;
  [[nodiscard]] virtual bool isLeaving(const QString& key) const = 0;
  virtual void rowLeaving(const QString& key) = 0;
  // A leaving row is among the rows shown again.
  virtual void rowBack(const QString& key) = 0;
  virtual void rowInserted(const QString& key) = 0;
};

struct RecordListSyncLimits {
  // More removals and insertions together than this are not animated.
  int maxAnimatedChanges = 20;
  // Lists longer than this (before or after) are not animated.
  int maxAnimatedRows = std::numeric_limits<int>::max();
};

// Without `motion` rows that go leave the model at once.
template <typename T>
RecordListSync syncRecordList(RecordListModel<T>& model, const QList<T>& target,
                              const std::function<QString(const T&)>& keyOf, RecordListSyncLimits limits,
                              RecordListMotion* motion = nullptr) {
  QStringList targetKeys;
  targetKeys.reserve(target.size());
  for (const T& record : target) targetKeys.append(keyOf(record));
  const int rows = model.rowCount();
  // Only the animated form has rows that leave.
  const bool leaving = motion && motion->hasLeaving();
  QSet<QString> targetSet;
  if (leaving) targetSet = QSet<QString>(targetKeys.begin(), targetKeys.end());
  // The model's rows that are shown: all but those leaving.
  QList<int> shown;
  shown.reserve(rows);
  for (int row = 0; row < rows; ++row) {
    if (leaving && motion->isLeaving(model.idAt(row))) {
      if (!targetSet.contains(model.idAt(row))) continue;
      motion->rowBack(model.idAt(row));
    }
    shown.append(row);
  }
  const auto updateChanged = [&] {
    bool changed = false;
    for (qsizetype i = 0; i < shown.size(); ++i) {
      if (sameRecordListRow(model.recordAt(shown[i]), target[i])) continue;
      model.update(target[i]);
      changed = true;
    }
    return changed;
  };
  const auto shownFollowTarget = [&] {
    if (shown.size() != target.size()) return false;
    for (qsizetype i = 0; i < shown.size(); ++i)
      if (model.idAt(shown[i]) != targetKeys[i]) return false;
    return true;
  };

  if (shownFollowTarget()) return updateChanged() ? RecordListSync::updated : RecordListSync::unchanged;

  const bool small = shown.size() <= limits.maxAnimatedRows && target.size() <= limits.maxAnimatedRows;
  if (small && !shown.isEmpty() && !target.isEmpty()) {
    if (targetSet.isEmpty()) targetSet = QSet<QString>(targetKeys.begin(), targetKeys.end());
    QStringList removed;
    for (const int row : std::as_const(shown))
      if (!targetSet.contains(model.idAt(row))) removed.append(model.idAt(row));
    QList<int> added;
    for (int i = 0; i < target.size(); ++i)
      if (!model.contains(targetKeys[i])) added.append(i);
    if (removed.size() + added.size() <= limits.maxAnimatedChanges) {
      for (const QString& key : removed) {
        if (motion)
          motion->rowLeaving(key);
        else
          model.removeById(key);
      }
      // By increasing position: each new row goes right after the row that
      // comes before it in the target, past any row that is leaving there.
      for (const int i : added) {
        model.upsert(target[i], i == 0 ? 0 : model.rowOfId(targetKeys[i - 1]) + 1);
        if (motion) motion->rowInserted(targetKeys[i]);
      }
      shown.clear();
      for (int row = 0; row < model.rowCount(); ++row)
        if (!motion || !motion->isLeaving(model.idAt(row))) shown.append(row);
      // Rows that only moved are neither removed nor inserted; the rows
      // shown follow the target all the same.
      if (shownFollowTarget()) {
        updateChanged();
        return RecordListSync::animated;
      }
    }
  }
  model.setRecords(target);
  return RecordListSync::replaced;
}

}  // namespace ravureda
