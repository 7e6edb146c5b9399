#pragma once
// The pure rules of the remote-configuration popups: which screens a popup's
// route patterns name, whether its strategy lets it show now, and how the
// current path parameters fill the placeholders of its action.

#include "quelva/configs/app_config.h"

#include <QMap>
#include <QString>

#include <chrono>
#include <optional>

namespace ravureda {

// How long an `eachDay` or `dailyTillInteract` popup waits before it shows
// again.
inline constexpr std::chrono::hours kPopupRepeatInterval{24};

// `text` with every ":name" placeholder whose name is a key of `parameters`
// replaced by that parameter's value. A placeholder is ":" followed by the
// longest run of letters, digits and "_", so ":store" never eats the start of
// ":storeId" and a value is never scanned again; placeholders of unknown
// names stay as they are.
[[nodiscard]] QString injectParams(const QString& text, const QMap<QString, QString>& parameters);

// Whether the route `pattern` names the screen at `location` (a path with an
// optional query). Both sides get a leading "/" and lose one trailing "/";
// "/" matches only "/", any other pattern its own path and the paths below
// it. Placeholders are filled from `parameters` first; one left unfilled
// cannot match.
[[nodiscard]] bool matchesRoute(const QString& pattern, const QString& location,
                                const QMap<QString, QString>& parameters);

// What the popup history knows of one popup.
struct PopupRecord {
  std::optional<qint64> lastShownMs;  // milliseconds since 1970-01-01 UTC
  bool interacted = false;
};

// Whether `strategy` lets a popup with that history show at `nowMs`
// (milliseconds since 1970-01-01 UTC). Showing at most once per run is the
// caller's rule, not the strategy's.
[[nodiscard]] bool strategyAllows(quelva::PopupStrategy strategy, const PopupRecord& record, qint64 nowMs);

}  // namespace ravureda
