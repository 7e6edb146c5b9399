#pragma once
// A record's list or map of entries that keeps the entries its strict reader
// refuses. Such an entry (a value of a type or kind this program does not
// know, a missing id, a null) is left out of the container and kept beside it
// as it came, with what the reader said of it; the writer gives it back
// unchanged, at its place in a list or under its key in a map. One entry
// this program cannot read then neither makes the whole record unreadable
// nor is lost when the record is written back.
//
// The containers are the plain QList and QMap with the kept entries beside
// them: code that reads or edits the readable entries uses them as it would
// the plain ones. Assigning a plain container drops the kept entries; edit in
// place to keep them.

#include "quelva/core/json.h"
#include "quelva/core/list_response.h"

#include <QList>
#include <QMap>
#include <QString>

#include <utility>

namespace quelva {

struct KeptEntry {
  QString key;          // its key in a map
  qsizetype index = 0;  // its place in a list, among all the entries read
  Json json;            // the entry as it came
  // What names the entry and why the reader refused it, as a list names a
  // record it could not read.
  UnreadableRecord record;

  friend bool operator==(const KeptEntry& a, const KeptEntry& b) {
    return a.key == b.key && a.index == b.index && a.json == b.json;
  }
};

template <typename T>
struct KeepingList : QList<T> {
  using QList<T>::QList;
  KeepingList() = default;
  KeepingList(const QList<T>& list) : QList<T>(list) {}
  KeepingList(QList<T>&& list) : QList<T>(std::move(list)) {}

  QList<KeptEntry> unreadable;  // in the order they came

  friend bool operator==(const KeepingList& a, const KeepingList& b) {
    return static_cast<const QList<T>&>(a) == static_cast<const QList<T>&>(b) && a.unreadable == b.unreadable;
  }
};

template <typename T>
struct KeepingMap : QMap<QString, T> {
  using QMap<QString, T>::QMap;
  KeepingMap() = default;
  KeepingMap(const QMap<QString, T>& map) : QMap<QString, T>(map) {}
  KeepingMap(QMap<QString, T>&& map) : QMap<QString, T>(std::move(map)) {}

  QList<KeptEntry> unreadable;  // in the order they came

  friend bool operator==(const KeepingMap& a, const KeepingMap& b) {
    return static_cast<const QMap<QString, T>&>(a) == static_cast<const QMap<QString, T>&>(b) &&
           a.unreadable == b.unreadable;
  }
};

// The records of the kept entries, for the rows that name them.
template <typename Container>
[[nodiscard]] QList<UnreadableRecord> unreadableRecords(const Container& container) {
  QList<UnreadableRecord> out;
  out.reserve(container.unreadable.size());
  for (const KeptEntry& entry : container.unreadable) out.append(entry.record);
  return out;
}

}  // namespace quelva
