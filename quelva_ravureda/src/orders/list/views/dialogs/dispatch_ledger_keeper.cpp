/*
 * Ties the carrier send journal to its file: the keeper passes the whole document to and from
 * PreferencesStore, and a free function installs such a keeper for the ledgers.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_ledger_keeper.h"

#include "quelva_ravureda/src/core/preferences_store.h"

namespace ravureda {

namespace {

const PreferenceDocument kDispatchLedger{QStringLiteral("dispatch_ledger")};

}  // namespace

std::optional<QByteArray> DocumentDispatchLedgerKeeper::read() { return PreferencesStore::readDocumentFile(path_); }

void DocumentDispatchLedgerKeeper::write(const QByteArray& document) {
  PreferencesStore::writeDocumentFile(path_, document);
}

void keepDispatchLedgerIn(const PreferencesStore& preferences) {
  // Only the path is taken from `preferences`, nothing else.
  quelva::DispatchLedger::setKeeper(
      std::make_shared<DocumentDispatchLedgerKeeper>(preferences.documentPath(kDispatchLedger)));
}

}  // namespace ravureda
