#pragma once
// The application-wide holder of the merchant's stores: created once above
// every screen, it lives for the whole run. Screens read its state and add
// events; it also follows the stores repository's streams, so a store
// created, updated, fetched or deleted anywhere reaches it without an event.
//
// Events are handled one after another, in the order added. A find that
// waits for the server holds back later events, so two finds in a row always
// end with the later store current (the shell's own store), and every
// emission is built from the state left by the events before it.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_event.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_state.h"

#include <QMetaObject>

#include <functional>
#include <optional>
#include <vector>

namespace quelva {
class Quelva;
class ShippingMethodRepository;
class StoreRepository;
}  // namespace quelva

namespace ravureda {

class ReravuzaStoresBloc final : public Bloc<ReravuzaStoresState, ReravuzaStoresEvent> {
  Q_OBJECT

 public:
  // The signed-in user's id, none without a session; asked at each use.
  using UserIdSource = std::function<std::optional<QString>()>;

  // The repositories outlive the holder.
  ReravuzaStoresBloc(quelva::StoreRepository& stores, quelva::ShippingMethodRepository& shippingMethods,
                     UserIdSource userId, QObject* parent = nullptr);
  // Over the client's repositories and session.
  explicit ReravuzaStoresBloc(quelva::Quelva& client, QObject* parent = nullptr);
  ~ReravuzaStoresBloc() override;

  // Stops following the repository's streams, then closes the holder.
  void closeHolder();

 protected:
  QCoro::Task<void> handle(ReravuzaStoresEvent event, Run run) override;

 private:
  void subscribeToStreams();
  void unsubscribeFromStreams();
  QCoro::Task<QList<quelva::Store>> fetchStores(Run run);
  QCoro::Task<void> fetchStoresList(Run run);
  QCoro::Task<void> onLoad(Run run);
  QCoro::Task<void> onReload(Run run);
  QCoro::Task<void> onFind(Run run, QString storeId);
  void onSet(const Run& run, const quelva::Store& store);
  // Logs the failure and keeps it as `step`'s; `status` when the step names one.
  void fail(const Run& run, const std::exception& error, const char* logPrefix, ReravuzaStoresFailure step,
            std::optional<ReravuzaStoresStatus> status);
  QCoro::Task<void> onRefresh(Run run, QString storeId);
  QCoro::Task<void> onRefreshCurrentStore(Run run);
  void onRemoved(const Run& run, const QString& storeId);
  void onHandleRealtimeEvent(const stores_event::HandleRealtimeEvent& event);

  void handleCreate(const quelva::Store& store);
  void handleFind(const quelva::Store& store);
  void handleUpdate(const QString& id, const quelva::Json& updateJson);

  quelva::StoreRepository& stores_;
  quelva::ShippingMethodRepository& shippingMethods_;
  UserIdSource userId_;
  std::vector<QMetaObject::Connection> subscriptions_;
};

}  // namespace ravureda
