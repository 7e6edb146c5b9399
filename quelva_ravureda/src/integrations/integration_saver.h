#pragma once
// The one writer of a store's settings: every card, dialog and panel that
// changes a store (an integration's entry, or any other store field) sends
// its change through here.
//
// Each save re-reads the store from the platform just before it writes and
// builds the update from that copy, so two saves close together never send
// an "integrations" record without the other's entry; the saves of one store
// run one after another, in the order asked; the caller awaits the stored
// store, and a failure travels to it as the repository's exception.

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

namespace quelva {
class StoreRepository;
struct Store;
struct StoreIntegrations;
struct StoreUpdate;
}  // namespace quelva

namespace ravureda {

class ReravuzaStoresBloc;

class IntegrationSaver final : public QObject {
  Q_OBJECT

 public:
  // Builds the update from the store as the platform holds it now.
  using UpdateBuilder = std::function<quelva::StoreUpdate(const quelva::Store& fresh)>;
  // Changes the copy of the store's integrations; only the members it
  // touches differ from the stored record.
  using IntegrationsChange = std::function<void(quelva::StoreIntegrations& integrations)>;

  // `stores` outlives the saver.
  explicit IntegrationSaver(quelva::StoreRepository& stores, QObject* parent = nullptr);
  ~IntegrationSaver() override;

  // The application's saver: one over the platform client's stores, owned by
  // the stores holder, so every screen shares its turns.
  [[nodiscard]] static IntegrationSaver& of(ReravuzaStoresBloc& holder);

  // Sends `build`'s update of the store once the store's earlier saves are
  // done; the result is the store of the reply.
  QCoro::Task<quelva::Store> saveStore(QString storeId, UpdateBuilder build);
  // An update with `integrations` alone: the store's record with `change`.
  QCoro::Task<quelva::Store> saveIntegrations(QString storeId, IntegrationsChange change);

  // Whether a save of the store is running or waiting.
  [[nodiscard]] bool isSaving(const QString& storeId) const;

 signals:
  void turnEnded(const QString& storeId);

 private:
  struct Turns {
    quint64 next = 0;     // the ticket the next save takes
    quint64 serving = 0;  // the ticket whose save may run
  };
  void endTurn(const QString& storeId);

  quelva::StoreRepository& stores_;
  QHash<QString, Turns> turns_;
};

// Only the member that `change` names differs: the integrations record of
// `fresh` with that change applied, as a store update of that field alone.
[[nodiscard]] quelva::StoreUpdate integrationsUpdate(const quelva::Store& fresh,
                                                     const IntegrationSaver::IntegrationsChange& change);

}  // namespace ravureda
