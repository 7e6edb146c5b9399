#pragma once
// The safety rules of self-update: which addresses files may come from, and
// where inside the program's own folder a listed file may land.

#include <QString>
#include <QUrl>

#include <optional>

namespace ravureda {

// https, or plain http to a loopback host (the local test double): the
// update replaces the program itself, so nothing may travel in the clear.
[[nodiscard]] bool isAllowedUpdateUrl(const QUrl& url);

// Prefix of the working folders that an update keeps inside the install
// folder while it runs; no listed file may lie under one.
inline constexpr const char* kUpdateWorkPrefix = ".quelva-update";

// The listed path `relative` cleaned ("a/./b" -> "a/b"), or none when it is
// empty, absolute, has a drive or a backslash, climbs out with "..", or names
// an update working folder.
[[nodiscard]] std::optional<QString> cleanRelativePath(const QString& relative);

// The absolute path of `relative` under `root`, or none when it is not a
// clean relative path or when a folder on the way (a symbolic link, say)
// leads outside `root`.
[[nodiscard]] std::optional<QString> pathInside(const QString& root, const QString& relative);

}  // namespace ravureda
