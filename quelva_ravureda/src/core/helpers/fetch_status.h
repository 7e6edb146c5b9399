#pragma once
// The status of screens that load data (FetchStatus) and of a single
// asynchronous action such as a save (FutureStatus).

#include <QString>

#include <optional>

namespace ravureda {

enum class FetchStatus { initial, loading, loaded, error };
enum class FutureStatus { initial, inProgress, success, error };

// "initial", "loading", ... (also the JSON value).
[[nodiscard]] QString fetchStatusName(FetchStatus status);
[[nodiscard]] QString futureStatusName(FutureStatus status);
// "FetchStatus.loading", "FutureStatus.inProgress".
[[nodiscard]] QString toString(FetchStatus status);
[[nodiscard]] QString toString(FutureStatus status);
// None for a name outside the list.
[[nodiscard]] std::optional<FetchStatus> fetchStatusFromName(const QString& name);
[[nodiscard]] std::optional<FutureStatus> futureStatusFromName(const QString& name);

}  // namespace ravureda
