/*
 * Converts the two status enums to their names and back. One table per enum serves both
 * directions, so a name that is written can be read again. The prefixed forms from toString are
 * for output only: the lookups take the bare name.
 */
#include "quelva_ravureda/src/core/helpers/fetch_status.h"

#include <array>
#include <utility>

namespace ravureda {

namespace {

// A new enumerator needs a row here and a larger count; without the row its name comes out empty
// and cannot be read back.
constexpr std::array<std::pair<FetchStatus, const char*>, 4> kFetchNames{{
    {FetchStatus::initial, "initial"},
    {FetchStatus::loading, "loading"},
    {FetchStatus::loaded, "loaded"},
    {FetchStatus::error, "error"},
}};

constexpr std::array<std::pair<FutureStatus, const char*>, 4> kFutureNames{{
    {FutureStatus::initial, "initial"},
    {FutureStatus::inProgress, "inProgress"},
    {FutureStatus::success, "success"},
    {FutureStatus::error, "error"},
}};

// A value that has no row gives a null string, not an error.
template <typename Enum, std::size_t N>
QString nameOf(const std::array<std::pair<Enum, const char*>, N>& names, Enum value) {
  for (const auto& [candidate, name] : names) {
    if (candidate == value) return QString::fromLatin1(name);
  }
  return {};
}

// The match is exact and case-sensitive: "inProgress" is found, "inprogress" gives none.
template <typename Enum, std::size_t N>
std::optional<Enum> valueOf(const std::array<std::pair<Enum, const char*>, N>& names, const QString& name) {
  for (const auto& [candidate, text] : names) {
    if (name == QLatin1String(text)) return candidate;
  }
  return std::nullopt;
}

}  // namespace

QString fetchStatusName(FetchStatus status) { return nameOf(kFetchNames, status); }
QString futureStatusName(FutureStatus status) { return nameOf(kFutureNames, status); }
QString toString(FetchStatus status) { return QStringLiteral("FetchStatus.") + fetchStatusName(status); }
QString toString(FutureStatus status) { return QStringLiteral("FutureStatus.") + futureStatusName(status); }
std::optional<FetchStatus> fetchStatusFromName(const QString& name) { return valueOf(kFetchNames, name); }
std::optional<FutureStatus> futureStatusFromName(const QString& name) { return valueOf(kFutureNames, name); }

}  // namespace ravureda
