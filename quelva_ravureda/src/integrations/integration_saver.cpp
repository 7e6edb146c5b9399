#include "quelva_ravureda/src/integrations/integration_saver.h"

#include "quelva/core/quelva.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

#include <exception>
#include <stdexcept>

namespace ravureda {

IntegrationSaver::IntegrationSaver(quelva::StoreRepository& stores, QObject* parent)
    : QObject(parent), stores_(stores) {}

IntegrationSaver::~IntegrationSaver() = default;

IntegrationSaver& IntegrationSaver::of(ReravuzaStoresBloc& holder) {
  if (auto* existing = holder.findChild<IntegrationSaver*>(QString(), Qt::FindDirectChildrenOnly)) return *existing;
  return *new IntegrationSaver(quelva::qv().stores(), &holder);
}

bool IntegrationSaver::isSaving(const QString& storeId) const {
  const auto it = turns_.constFind(storeId);
  return it != turns_.constEnd() && it->next != it->serving;
}

void IntegrationSaver::endTurn(const QString& storeId) {
  Turns& turns = turns_[storeId];
  ++turns.serving;
  if (turns.serving == turns.next) turns_.remove(storeId);
  emit turnEnded(storeId);
}

QCoro::Task<quelva::Store> IntegrationSaver::saveStore(QString storeId, UpdateBuilder build) {
  QPointer<IntegrationSaver> self(this);
  quelva::StoreRepository* stores = &stores_;
  const quint64 ticket = turns_[storeId].next++;
  while (turns_.value(storeId).serving != ticket) {
    co_await qCoro(this, &IntegrationSaver::turnEnded);
    if (!self) throw std::runtime_error("The store saver closed");
  }
  std::optional<quelva::Store> saved;
  std::exception_ptr failure;
  try {
    // The platform's copy, not the one a screen was opened with: an entry
    // that another screen saved meanwhile stays in the record.
    quelva::Store fresh = co_await stores->find(storeId);
    quelva::StoreUpdate update = build(fresh);
    const quelva::StoreRepository::UpdateOptions options;
    auto request = stores->update(std::move(update), storeId, options);
    saved = co_await std::move(request);
  } catch (...) {
    failure = std::current_exception();
  }
  if (self) self->endTurn(storeId);
  if (failure) std::rethrow_exception(failure);
  quelva::Store result = *saved;
  co_return result;
}

QCoro::Task<quelva::Store> IntegrationSaver::saveIntegrations(QString storeId, IntegrationsChange change) {
  UpdateBuilder build = [change = std::move(change)](const quelva::Store& fresh) {
    return integrationsUpdate(fresh, change);
  };
  return saveStore(std::move(storeId), std::move(build));
}

namespace {

// A screen builds an integration's entry from the copy it was opened with, or
// from its form alone; the keys of that entry that this program does not
// model are the platform's, as they stand now. So is a metadata the screen
// wrote nothing into: no form edits it as a whole, and another client's
// keys in it must outlive the save.
template <typename T>
void keepStoredUnknownMembers(T& changed, const T& stored) {
  if constexpr (quelva::record::IsOptional<T>::value) {
    if constexpr (quelva::record::Record<typename T::value_type>) {
      if (changed && stored) changed->unknownMembers = stored->unknownMembers;
      if constexpr (requires { changed->metadata.size(); })
        if (changed && stored && changed->metadata.size() == 0) changed->metadata = stored->metadata;
    }
  }
}

}  // namespace

quelva::StoreUpdate integrationsUpdate(const quelva::Store& fresh, const IntegrationSaver::IntegrationsChange& change) {
  quelva::StoreIntegrations integrations = fresh.integrations;
  change(integrations);
  // The container's own unknown members (integrations another client set up)
  // stay with the copy unless the change replaced it whole.
  integrations.unknownMembers = fresh.integrations.unknownMembers;
  quelva::StoreIntegrations::quelvaVisitFields<quelva::StoreIntegrations>([&](const auto&... field) {
    (keepStoredUnknownMembers(integrations.*field.member, fresh.integrations.*field.member), ...);
  });
  quelva::StoreUpdate update;
  update.integrations = std::move(integrations);
  return update;
}

}  // namespace ravureda

#include "moc_integration_saver.cpp"
