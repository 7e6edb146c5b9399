/*
 * Creates a store on a direct call and hands its id back to the awaiting caller. The result and
 * the failure travel through the returned task, so the state never changes and the event handler
 * does nothing.
 */
#include "quelva_ravureda/src/stores/bloc/store_creation_bloc.h"

#include "quelva/core/quelva_validation_exception.h"
#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QDebug>
#include <QPointer>

#include <exception>

namespace ravureda {

StoreCreationBloc::StoreCreationBloc(quelva::StoreRepository& stores, QObject* parent)
    : Bloc(StoreCreationState{}, EventOrder::inOrder, parent), stores_(stores) {}

StoreCreationBloc::~StoreCreationBloc() { close(); }

QCoro::Task<void> StoreCreationBloc::handle(StoreCreationEvent, Run) { co_return; }

QCoro::Task<QString> StoreCreationBloc::create(quelva::StoreCreate body) {
  std::exception_ptr failure;
  QString id;
  try {
    auto request = stores_.create(std::move(body));
    const quelva::Store store = co_await std::move(request);
    id = store.id;
  } catch (const quelva::QuelvaValidationException&) {
    // Passed on untouched, so its violations keep whatever field details they came with.
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    qInfo().noquote() << QStringLiteral("The store could not be created:") << errorLogText(failure);
    const QString reason = errorText(failure);
    // A single violation holds the whole reason, with its two optional parts left empty.
    throw quelva::QuelvaValidationException(
        QList<quelva::QuelvaViolation>{quelva::QuelvaViolation{reason, std::nullopt, std::nullopt}});
  }
  co_return id;
}

}  // namespace ravureda

#include "moc_store_creation_bloc.cpp"
