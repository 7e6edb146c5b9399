#pragma once
// The maps of the template records: text keys in the order they came, since
// the page switch lists the pages that way and the writer gives them back as
// read. They are small (a handful of pages, sections or slots), so a list of
// pairs looked up in order serves better than a hash beside a list.
//
// Two maps are equal when they hold the same keys with equal values in any
// order, and their hash agrees with that: a template read back from a store
// whose keys another client reordered is the same template.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

namespace ravureda {

template <typename T>
class OrderedMap {
 public:
  using Entry = QPair<QString, T>;
  using const_iterator = typename QList<Entry>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) insert(entry.first, entry.second);
  }

  [[nodiscard]] qsizetype size() const noexcept { return entries_.size(); }
  [[nodiscard]] bool isEmpty() const noexcept { return entries_.isEmpty(); }
  [[nodiscard]] bool contains(const QString& key) const { return indexOf(key) >= 0; }
  [[nodiscard]] QStringList keys() const {
    QStringList out;
    out.reserve(entries_.size());
    for (const Entry& entry : entries_) out.append(entry.first);
    return out;
  }
  // Null when the key is absent.
  [[nodiscard]] const T* find(const QString& key) const {
    const qsizetype at = indexOf(key);
    return at < 0 ? nullptr : &entries_.at(at).second;
  }
  [[nodiscard]] std::optional<T> value(const QString& key) const {
    const T* found = find(key);
    return found ? std::optional<T>(*found) : std::nullopt;
  }
  [[nodiscard]] const Entry& entryAt(qsizetype index) const { return entries_.at(index); }

  // A new key goes last; an existing one keeps its place.
  void insert(const QString& key, T value) {
    const qsizetype at = indexOf(key);
    if (at < 0)
      entries_.append(Entry(key, std::move(value)));
    else
      entries_[at].second = std::move(value);
  }
  void remove(const QString& key) {
    const qsizetype at = indexOf(key);
    if (at >= 0) entries_.removeAt(at);
  }

  [[nodiscard]] const_iterator begin() const { return entries_.cbegin(); }
  [[nodiscard]] const_iterator end() const { return entries_.cend(); }

  friend bool operator==(const OrderedMap& a, const OrderedMap& b) {
    if (a.entries_.size() != b.entries_.size()) return false;
    for (const Entry& entry : a.entries_) {
      const T* other = b.find(entry.first);
      if (!other || !(entry.second == *other)) return false;
    }
    return true;
  }
  friend bool operator!=(const OrderedMap& a, const OrderedMap& b) { return !(a == b); }

 private:
  [[nodiscard]] qsizetype indexOf(const QString& key) const {
    for (qsizetype i = 0; i < entries_.size(); ++i)
      if (entries_.at(i).first == key) return i;
    return -1;
  }

  QList<Entry> entries_;
};

// Order-blind: the entries' hashes are summed.
template <typename T, typename HashValue>
[[nodiscard]] std::size_t orderedMapHash(const OrderedMap<T>& map, HashValue hashValue, std::size_t seed = 0) {
  std::size_t sum = 0;
  for (const auto& entry : map) sum += qHash(entry.first) * 31u + hashValue(entry.second);
  return seed ^ (sum + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace ravureda
