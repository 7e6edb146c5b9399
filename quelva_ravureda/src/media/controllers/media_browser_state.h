#pragma once
// What one media browser shows: the storage path, its entries page by page,
// how they are listed, the selection, the uploads under way and the last
// failure. The failure is kept as what failed and why, and worded when shown
// (mediaBrowserFailureText), so a language switch words it again.
#include "quelva/files/file_object.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/media/controllers/media_upload_rows.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

namespace ravureda {

struct MediaBrowserFailure {
  FailureReason reason;
  // The upload that failed, named by the text; empty for a listing or a deletion.
  QString uploadName;
  friend bool operator==(const MediaBrowserFailure&, const MediaBrowserFailure&) = default;
};

// The failure in the interface language of the moment.
[[nodiscard]] QString mediaBrowserFailureText(const MediaBrowserFailure& failure);

struct MediaBrowserState {
  // Empty is the root; otherwise it ends with "/" (products/shoes/).
  QString currentPath;
  // The entries shown, in the order built; folder entries only when
  // objectsMode is off.
  QList<quelva::FileObject> files;
  // The objects of the pages listed that this program could not read.
  QList<quelva::UnreadableRecord> unreadable;
  // In the order of selection: an entry shows its 1-based place here.
  QList<quelva::FileObject> selectedFiles;
  // A listing request (first or further page) is under way.
  bool isLoading = false;
  // When set, shown in place of the entries.
  std::optional<MediaBrowserFailure> error;
  // The next page's token; none when the last page is in.
  std::optional<QString> paginationToken;
  // True: every object under the path as a file; false: one folder level.
  bool objectsMode = true;
  // File name and fraction sent (0 to 1), one row per file still to
  // finish, in pick order; files of one name share a row. Each row cancels
  // alone (media_upload_rows.h).
  MediaUploadProgress uploadProgress;

  [[nodiscard]] bool isUploading() const { return !uploadProgress.isEmpty(); }
  [[nodiscard]] bool isSelected(const quelva::FileObject& file) const { return selectedFiles.contains(file); }
  bool operator==(const MediaBrowserState&) const = default;
};

// The selection holds at most this many files; the oldest gives way.
inline constexpr int kMediaSelectionLimit = 99999;

// Turns one page of objects into the entries of one folder level below
// `currentPath`: files of that level as they are, and one folder entry for
// each next path segment. `seenFolders` carries the folders made on earlier
// pages of the same listing, so a folder whose objects span pages appears
// once. Empty segments (double slashes) do not count.
[[nodiscard]] QList<quelva::FileObject> groupMediaByPrefix(const QList<quelva::FileObject>& objects,
                                                           const QString& currentPath, QSet<QString>& seenFolders);

// A listed object as a flat entry: its name, path, size and date, as a file.
[[nodiscard]] quelva::FileObject flatMediaEntry(const quelva::FileObject& object);

// A path as the browser keeps it: "" for the root (also for a path of only
// slashes), otherwise ending with one "/", so that "uploads" never lists
// "uploadsX/" and folder entries join their segment after a "/".
[[nodiscard]] QString mediaFolderPath(const QString& path);

}  // namespace ravureda
