/*
 * Creates products one after another in a coroutine and reports each through a callback. The set
 * of created source ids outlives a run, so a repeated id is reported without a second request. The
 * running flag is taken before the first item and given back after the last one or at the first
 * failed request.
 */
#include "quelva_ravureda/src/tools/import/services/import_runner.h"

#include "quelva/products/product.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QPointer>

namespace ravureda {

namespace {

void logImportFailure(const QString& name, std::exception_ptr failure) {
  qCInfo(lcApp).noquote() << QStringLiteral("Error importing product ") + name + QStringLiteral(": ") +
                                 errorLogText(failure);
}

}  // namespace

ImportRunner::ImportRunner(quelva::ProductRepository& products, QObject* parent)
    : QObject(parent), products_(products) {}

ImportRunner::~ImportRunner() = default;

QCoro::Task<bool> ImportRunner::run(QList<ImportItem> items, std::function<void(const QString& sourceId)> done) {
  if (running_) co_return false;
  running_ = true;
  // The runner may be destroyed while a request is awaited, so this guard is checked before any
  // member is touched again.
  QPointer<ImportRunner> self(this);
  for (const ImportItem& item : items) {
    if (created_.contains(item.sourceId)) {
      done(item.sourceId);
      continue;
    }
    std::exception_ptr failure;
    try {
      quelva::ProductCreate record = item.build();
      auto request = products_.create(std::move(record));
      co_await std::move(request);
    } catch (...) {
      // Only kept here, because the guard check must come before the flag is reset and the failure
      // is passed on.
      failure = std::current_exception();
    }
    if (!self) co_return false;
    if (failure) {
      logImportFailure(item.name, failure);
      running_ = false;
      std::rethrow_exception(failure);
    }
    created_.insert(item.sourceId);
    done(item.sourceId);
  }
  running_ = false;
  co_return true;
}

}  // namespace ravureda

#include "moc_import_runner.cpp"
