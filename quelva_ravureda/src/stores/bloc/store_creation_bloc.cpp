#include "quelva_ravureda/src/stores/bloc/store_creation_bloc.h"

#include "quelva/core/quelva_validation_exception.h"
#include "quelva/files/storage_service.h"
#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <exception>

namespace ravureda {

StoreCreationBloc::StoreCreationBloc(quelva::StoreRepository& stores, quelva::StorageService* storage, QObject* parent)
    : Bloc(StoreCreationState{}, EventOrder::inOrder, parent), stores_(stores), storage_(storage) {}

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
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    qInfo().noquote() << QStringLiteral("The store could not be created:") << errorLogText(failure);
    const QString reason = errorText(failure);
    throw quelva::QuelvaValidationException(
        QList<quelva::QuelvaViolation>{quelva::QuelvaViolation{reason, std::nullopt, std::nullopt}});
  }
  co_return id;
}

QCoro::Task<std::optional<QString>> StoreCreationBloc::uploadLogo(QString path) {
  const Run own = guard();
  std::optional<QString> url;
  QFile file(path);
  if (storage_ == nullptr || !file.open(QIODevice::ReadOnly)) co_return url;
  StoreCreationState busy = state();
  busy.uploadingLogo = true;
  own.setState(busy);
  quelva::QuelvaUploadFile upload;
  upload.name = QFileInfo(path).fileName();
  upload.bytes = file.readAll();
  upload.size = upload.bytes.size();
  try {
    auto sent = storage_->upload(std::move(upload));
    const QString stored = co_await std::move(sent);
    url = stored;
  } catch (...) {
    qInfo().noquote() << QStringLiteral("The store logo could not be uploaded:") << errorLogText(std::current_exception());
  }
  if (own) own.setState(StoreCreationState{});
  co_return url;
}

}  // namespace ravureda

#include "moc_store_creation_bloc.cpp"
