#pragma once
// What the copy dialog shows: the merchant's stores, the chosen ones, and the
// run that makes one copy per chosen store.

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace ravureda {

// The one notice a run ends with; the dialog is closed before it shows.
struct CopyProductNotice {
  enum class Kind { success, error, info };
  Kind kind = Kind::success;
  QString text;

  bool operator==(const CopyProductNotice&) const = default;
};

struct CopyProductState {
  // In the server's order, every page of it.
  QList<quelva::Store> stores;
  bool loading = true;
  // Why the stores could not be loaded; worded when shown.
  std::optional<FailureReason> loadFailure;
  QSet<QString> selection;
  bool copying = false;
  // The stores of the running (or last) run.
  int total = 0;
  int copiedCount = 0;
  int failedCount = 0;
  QStringList failedStoreNames;
  // Why the run stopped; worded when shown.
  std::optional<FailureReason> pasteFailure;
  // Set once when a run has ended; nothing changes after it.
  std::optional<CopyProductNotice> notice;

  // Whether "Paste" can start a run.
  [[nodiscard]] bool canPaste() const { return !copying && !notice && !selection.isEmpty() && !stores.isEmpty(); }
  // Whether the selection may change (and "Select All" and "Deselect All" show).
  [[nodiscard]] bool canSelect() const {
    return !loading && !loadFailure && !stores.isEmpty() && !copying && !notice;
  }

  bool operator==(const CopyProductState&) const = default;
};

}  // namespace ravureda
