#pragma once
// The uploads under way of one media holder (the picker's and the media
// library's alike), one row per file name with the fraction sent, and the
// cancel token of each row. The rule, the same for every holder that
// uploads files the merchant chose:
//  - every such upload is a row here while it runs, and its request carries
//    the row's own token (files of one name share a row and its token);
//  - cancelling a row ends that upload alone: its request is cancelled, its
//    row goes, no failure is told, and the other rows go on;
//  - a late progress report of a row cancelled meanwhile brings it back no more;
//  - the holder's end cancels every row (cancelAll).
// The rows live in the holder's state (they are drawn); the tokens live here.
// The views draw the rows with mediaUploadRow (media_upload_row.h), whose
// cancel button calls the holder's cancel of that row.
#include "quelva/core/cancel_token.h"

#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <optional>
#include <utility>

namespace ravureda {

// File name and fraction sent (0 to 1), in the order the uploads started.
using MediaUploadProgress = QList<std::pair<QString, double>>;

class MediaUploadRows {
 public:
  MediaUploadRows() = default;
  MediaUploadRows(const MediaUploadRows&) = delete;
  MediaUploadRows& operator=(const MediaUploadRows&) = delete;
  ~MediaUploadRows() { cancelAll(); }

  [[nodiscard]] static bool listed(const MediaUploadProgress& rows, const QString& name) {
    return std::any_of(rows.cbegin(), rows.cend(), [&](const auto& row) { return row.first == name; });
  }

  // A row for `name` at 0 with a token of its own; a row already listed is kept.
  void add(MediaUploadProgress& rows, const QString& name) {
    if (!listed(rows, name)) rows.append({name, 0.0});
    if (!tokens_.contains(name)) tokens_.insert(name, quelva::CancelToken());
  }
  // The token the row's request carries (made when the row has none yet).
  [[nodiscard]] quelva::CancelToken token(const QString& name) {
    if (!tokens_.contains(name)) tokens_.insert(name, quelva::CancelToken());
    return tokens_.value(name);
  }
  // The row's fraction; false, changing nothing, when the row is gone.
  bool setFraction(MediaUploadProgress& rows, const QString& name, double fraction) const {
    for (auto& row : rows)
      if (row.first == name) {
        row.second = fraction;
        return true;
      }
    return false;
  }
  // The row ends (its upload finished or failed): the row and its token go.
  void remove(MediaUploadProgress& rows, const QString& name) {
    rows.removeIf([&](const auto& row) { return row.first == name; });
    tokens_.remove(name);
  }
  // The row's cancel: its upload ends and the row goes; false when not listed.
  bool cancel(MediaUploadProgress& rows, const QString& name) {
    if (!listed(rows, name)) return false;
    if (auto found = tokens_.find(name); found != tokens_.end()) found->cancel();
    remove(rows, name);
    return true;
  }
  // Every row's upload ends and the rows go.
  void cancelAll(MediaUploadProgress& rows) {
    cancelAll();
    rows.clear();
  }
  // The same when the holder ends (its state is no longer drawn).
  void cancelAll() {
    for (quelva::CancelToken& token : tokens_) token.cancel();
    tokens_.clear();
  }

 private:

  QHash<QString, quelva::CancelToken> tokens_;
};

}  // namespace ravureda
