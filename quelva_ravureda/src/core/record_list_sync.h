#pragma once
// Brings the rows of a record list model in step with a newer list, with the
// smallest change a view can animate: rows updated in place when the keys
// stay, a few rows removed and inserted. More changes than are played are
// made in runs (the rows that go removed, the new ones inserted, the changed
// ones updated; the rows between them untouched), and only rows that moved,
// or a list emptied or filled from nothing, take one reset. The orders' day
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
#include <optional>
#include <utility>
#include <vector>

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

// Records held shared: a holder shares the records it did not change, so
// another pointer is most likely another record.
template <typename T>
inline constexpr bool kRecordListShared = false;
template <typename T>
inline constexpr bool kRecordListShared<std::shared_ptr<const T>> = true;

// Whether a row may show other than its target: for records held shared,
// another pointer; for others, another value.
template <typename T>
[[nodiscard]] bool recordListRowMayDiffer(const T& shown, const T& target) {
  if constexpr (kRecordListShared<T>)
    return shown != target;
  else
    return !sameRecordListRow(shown, target);
}

// Of the rows whose records may differ (rows[k] shows target[from[k]]),
// keeps those that do. Past a few rows, records held shared are taken as
// changed without comparing their fields: comparing a batch of a thousand
// products field by field costs more than telling their rows (one signal
// per run, a repaint of the rows in sight).
template <typename T>
void keepChangedRecordListRows(const RecordListModel<T>& model, const QList<T>& target, std::vector<int>& rows,
                               std::vector<qsizetype>& from) {
  constexpr size_t kComparedRows = 64;
  if constexpr (!kRecordListShared<T>) return;
  if (rows.size() > kComparedRows) return;
  size_t kept = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    if (sameRecordListRow(model.recordAt(rows[k]), target[from[k]])) continue;
    rows[kept] = rows[k];
    from[kept] = from[k];
    ++kept;
  }
  rows.resize(kept);
  from.resize(kept);
}

enum class RecordListSync {
  unchanged,
  // Same keys in the same places; changed rows told one by one.
  updated,
  // A few rows removed and inserted (at most the limit's changes).
  animated,
  // One reset: every row gone, a list filled from nothing, or rows that
  // moved.
  replaced,
  // More rows removed and inserted than are played, in runs, without a
  // reset: the rows that stay keep their places relative to each other.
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

// The model's row of each key of `targetKeys` (-1 for a new one), walking
// the model's rows along: a key is looked up by id only where the two lists
// part. False when a row that stays would have to move, or a key comes
// twice: only a reset shows those.
template <typename T>
[[nodiscard]] bool recordListRowsInOrder(const RecordListModel<T>& model, const QStringList& targetKeys,
                                         std::vector<int>& rowOfTarget) {
  const int rows = model.rowCount();
  rowOfTarget.assign(static_cast<size_t>(targetKeys.size()), -1);
  // The first row of the model not passed yet.
  int next = 0;
  QSet<QString> fresh;
  for (qsizetype i = 0; i < targetKeys.size(); ++i) {
    const QString& key = targetKeys[i];
    if (next < rows && model.idAt(next) == key) {
      rowOfTarget[static_cast<size_t>(i)] = next++;
      continue;
    }
    const int row = model.rowOfId(key);
    if (row < 0) {
      if (fresh.contains(key)) return false;
      fresh.insert(key);
      continue;
    }
    if (row < next) return false;
    rowOfTarget[static_cast<size_t>(i)] = row;
    next = row + 1;
  }
  return true;
}

// The model's row of each target record by one walk down both lists, when
// records are held shared and one list holds the other's records in the
// same order (a search keystroke narrows or widens the list): no key is
// built, hashed or looked up. Narrowed: every target record is a model
// row's; widened: every model row's record is in the target, and the target's
// others are new rows. False when neither holds. Only for targets whose keys
// are unique (a holder's list of one record per key): a widened target's
// new record then has no row's key.
template <typename T>
[[nodiscard]] bool recordListRowsWalked(const RecordListModel<T>& model, const QList<T>& target,
                                        std::vector<int>& rowOfTarget) {
  if constexpr (!kRecordListShared<T>) {
    return false;
  } else {
    const int rows = model.rowCount();
    const qsizetype count = target.size();
    rowOfTarget.assign(static_cast<size_t>(count), -1);
    if (count <= rows) {
      int row = 0;
      qsizetype i = 0;
      for (; i < count; ++i) {
        while (row < rows && model.recordAt(row) != target[i]) ++row;
        if (row == rows) break;
        rowOfTarget[static_cast<size_t>(i)] = row++;
      }
      if (i == count) return true;
    }
    if (count < rows) return false;
    std::fill(rowOfTarget.begin(), rowOfTarget.end(), -1);
    qsizetype i = 0;
    for (int row = 0; row < rows; ++row) {
      while (i < count && model.recordAt(row) != target[i]) ++i;
      if (i == count) return false;
      rowOfTarget[static_cast<size_t>(i++)] = row;
    }
    return true;
  }
}

// The runs of rows whose `stays` is 0, from the bottom up, so that taking
// one out renumbers only rows below it that stay: `go(first, count)` for
// each. Whether there was any.
template <typename Go>
bool forEachRunThatGoes(const std::vector<char>& stays, Go&& go) {
  bool any = false;
  for (int row = static_cast<int>(stays.size()) - 1; row >= 0;) {
    if (stays[static_cast<size_t>(row)]) {
      --row;
      continue;
    }
    int first = row;
    while (first > 0 && !stays[static_cast<size_t>(first - 1)]) --first;
    go(first, row - first + 1);
    any = true;
    row = first - 1;
  }
  return any;
}

// The model brought to `target` (whose keys are `targetKeys`) in runs: the
// rows that changed updated where they stand, the rows that go removed in
// runs from the bottom up (each run moves only the rows below it up to the
// last edit), the new rows inserted in runs from the top down. Rows that
// neither change nor go are not touched. None when rows would have to move
// (or the target repeats a key); the model is then as it was. With
// `uniqueKeys` (the owner keeps one record per key) a target that narrows
// or widens the rows is matched by one walk (recordListRowsWalked).
template <typename T>
std::optional<RecordListSync> editRecordList(RecordListModel<T>& model, const QList<T>& target,
                                             const QStringList& targetKeys, bool uniqueKeys = false) {
  std::vector<int> rowOfTarget;
  if (!(uniqueKeys && recordListRowsWalked(model, target, rowOfTarget)) &&
      !recordListRowsInOrder(model, targetKeys, rowOfTarget))
    return std::nullopt;
  const int rows = model.rowCount();
  std::vector<char> stays(static_cast<size_t>(rows), 0);
  std::vector<int> changedRows;
  std::vector<qsizetype> changedFrom;
  bool inserts = false;
  for (qsizetype i = 0; i < target.size(); ++i) {
    const int row = rowOfTarget[static_cast<size_t>(i)];
    if (row < 0) {
      inserts = true;
      continue;
    }
    stays[static_cast<size_t>(row)] = 1;
    if (!recordListRowMayDiffer(model.recordAt(row), target[i])) continue;
    changedRows.push_back(row);
    changedFrom.push_back(i);
  }
  keepChangedRecordListRows(model, target, changedRows, changedFrom);
  model.updateRows(changedRows, [&](size_t k) -> const T& { return target[changedFrom[k]]; });
  const bool removes = forEachRunThatGoes(stays, [&](int first, int count) { model.removeRowRange(first, count); });
  if (inserts) {
    int at = 0;
    for (qsizetype i = 0; i < target.size();) {
      if (rowOfTarget[static_cast<size_t>(i)] >= 0) {
        ++at;
        ++i;
        continue;
      }
      const qsizetype from = i;
      while (i < target.size() && rowOfTarget[static_cast<size_t>(i)] < 0) ++i;
      model.insertRecords(at, target.mid(from, i - from));
      at += static_cast<int>(i - from);
    }
  }
  if (removes || inserts) return RecordListSync::edited;
  return changedRows.empty() ? RecordListSync::unchanged : RecordListSync::updated;
}

// Without `motion` rows that go leave the model at once.
template <typename T>
RecordListSync syncRecordList(RecordListModel<T>& model, QList<T> handed,
                              const std::function<QString(const T&)>& keyOf, RecordListSyncLimits limits,
                              RecordListMotion* motion = nullptr) {
  // Read through a const view: a writable access to a shared list copies it.
  const QList<T>& target = handed;
  // Filled from nothing: one reset, no key compared (a list handed over
  // is taken as it is, none of its records copied).
  if (model.rowCount() == 0 && !target.isEmpty()) {
    model.setRecords(std::move(handed));
    return RecordListSync::replaced;
  }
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
  // The rows shown follow the target: the changed ones take their records
  // where they stand, without a look-up by key.
  const auto updateChanged = [&] {
    std::vector<int> changedRows;
    std::vector<qsizetype> changedFrom;
    for (qsizetype i = 0; i < shown.size(); ++i) {
      if (!recordListRowMayDiffer(model.recordAt(shown[i]), target[i])) continue;
      changedRows.push_back(shown[i]);
      changedFrom.push_back(i);
    }
    keepChangedRecordListRows(model, target, changedRows, changedFrom);
    model.updateRows(changedRows, [&](size_t k) -> const T& { return target[changedFrom[k]]; });
    return !changedRows.empty();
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
  // Emptied or filled from nothing, a reset says it at once; so it does
  // while rows are leaving, whose effects the owner stops on a reset (a
  // row that left the model under its effect, and came back, would leave
  // again when the effect ends).
  if (model.rowCount() > 0 && !target.isEmpty() && !(motion && motion->hasLeaving()))
    if (const std::optional<RecordListSync> edited = editRecordList(model, target, targetKeys)) return *edited;
  model.setRecords(std::move(handed));
  return RecordListSync::replaced;
}

}  // namespace ravureda
