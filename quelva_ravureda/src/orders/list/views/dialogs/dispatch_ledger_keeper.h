#pragma once
// The carrier send journal kept on this machine between runs: a document of
// its own beside the preferences file, written whole at every step through
// QSaveFile (flushed to disk, then renamed over the last one), so that a
// send is found where it stood after the program ends at any moment, and a
// parcel whose outcome is unknown, or created and not recorded, is never
// sent again silently.

#include "quelva/integrations/delivery/dispatch_ledger.h"

#include <QString>

namespace ravureda {

class PreferencesStore;

// Reads and writes the document's file itself: it holds no store, so it
// may outlive the one it was made from.
class DocumentDispatchLedgerKeeper final : public quelva::DispatchLedgerKeeper {
 public:
  explicit DocumentDispatchLedgerKeeper(QString path) : path_(std::move(path)) {}
  [[nodiscard]] std::optional<QByteArray> read() override;
  // Written aside, then renamed over the last one.
  void write(const QByteArray& document) override;

 private:
  QString path_;
};

// Gives the ledgers made from now on a keeper beside `preferences`.
void keepDispatchLedgerIn(const PreferencesStore& preferences);

}  // namespace ravureda
