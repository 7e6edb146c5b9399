#pragma once
// The codecs of the keeping containers (kept_entries.h). Include this beside
// record_codec.h in the .cpp of a record that declares one.
#include "quelva/core/format_error.h"
#include "quelva/core/kept_entries.h"
#include "quelva/core/record_codec.h"

#include <algorithm>

namespace quelva::record {

// The entry `json` refused with `path`, `value` and `problem`; `recordName`
// comes first in the path, as a list names a record's failures.
KeptEntry keptEntry(const Raw& json, const char* recordName, const QString& path, const QString& value,
                    const QString& problem);

// Reads `element` as a T, or keeps it in `kept` as refused.
template <typename T, typename Keep>
bool readKeeping(const Raw& element, T& out, Keep&& keep) {
  const char* name = "";
  if constexpr (Record<T>) name = T::quelvaRecordName();
  try {
    out = Codec<T>::read(element);
    return true;
  } catch (const ReadFailure& failure) {
    keep(keptEntry(element, name, failure.path, {}, failure.problem));
  } catch (const ArgumentError& failure) {
    keep(keptEntry(element, name, failure.path(), failure.value(), failure.message()));
  } catch (const FormatException& failure) {
    keep(keptEntry(element, name, {}, {}, failure.message()));
  }
  return false;
}

template <typename T>
struct Codec<KeepingList<T>> {
  static KeepingList<T> read(const Raw& v) {
    if (!v.is_array()) failKind(v, "an array");
    KeepingList<T> out;
    out.reserve(static_cast<qsizetype>(v.size()));
    qsizetype index = 0;
    for (const Raw& element : v) {
      T entry{};
      if (readKeeping(element, entry, [&](KeptEntry kept) {
            kept.index = index;
            out.unreadable.append(std::move(kept));
          }))
        out.push_back(std::move(entry));
      ++index;
    }
    return out;
  }
  // The kept entries go back at their places (or last, when the list grew
  // shorter), in their order.
  static void write(Raw& out, const KeepingList<T>& v) {
    Codec<QList<T>>::write(out, v);
    for (const KeptEntry& kept : v.unreadable) {
      const auto at = std::min<std::size_t>(static_cast<std::size_t>(kept.index), out.size());
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), kept.json.raw());
    }
  }
  static void text(QString& out, const KeepingList<T>& v) {
    Codec<QList<T>>::text(out, v);
    if (!v.unreadable.isEmpty()) out += QStringLiteral(" +%1 unreadable").arg(v.unreadable.size());
  }
  static std::size_t hash(const KeepingList<T>& v, std::size_t seed) {
    return combine(Codec<QList<T>>::hash(v, seed), static_cast<std::size_t>(v.unreadable.size()));
  }
};

template <typename T>
struct Codec<KeepingMap<T>> {
  static KeepingMap<T> read(const Raw& v) {
    if (!v.is_object()) failKind(v, "an object");
    KeepingMap<T> out;
    for (const auto& [key, value] : v.items()) {
      const QString k = QString::fromStdString(key);
      T entry{};
      if (readKeeping(value, entry, [&](KeptEntry kept) {
            kept.key = k;
            if (kept.record.id.isEmpty()) kept.record.id = k;
            out.unreadable.append(std::move(kept));
          }))
        out.insert(k, std::move(entry));
    }
    return out;
  }
  // A kept entry goes back under its key, unless the map now holds a
  // readable entry there (one the merchant set in its place).
  static void write(Raw& out, const KeepingMap<T>& v) {
    Codec<QMap<QString, T>>::write(out, v);
    for (const KeptEntry& kept : v.unreadable)
      if (!v.contains(kept.key)) out[kept.key.toStdString()] = kept.json.raw();
  }
  static void text(QString& out, const KeepingMap<T>& v) {
    Codec<QMap<QString, T>>::text(out, v);
    if (!v.unreadable.isEmpty()) out += QStringLiteral(" +%1 unreadable").arg(v.unreadable.size());
  }
  static std::size_t hash(const KeepingMap<T>& v, std::size_t seed) {
    return combine(Codec<QMap<QString, T>>::hash(v, seed), static_cast<std::size_t>(v.unreadable.size()));
  }
};

}  // namespace quelva::record
