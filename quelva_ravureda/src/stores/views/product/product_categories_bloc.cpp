/*
 * Reads one store's categories into the state and creates new ones for that store. The constructor
 * queues the first load and a successful create queues another, so the list comes from the
 * repository's replies and is not patched locally.
 */
#include "quelva_ravureda/src/stores/views/product/product_categories_bloc.h"

#include "quelva/categories/category_repository.h"
#include "quelva/core/json.h"
#include "quelva/core/list_response.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QDebug>

#include <utility>

namespace ravureda {

ProductCategoriesBloc::ProductCategoriesBloc(quelva::CategoryRepository& categories, QString storeId, QObject* parent)
    : Bloc(ProductCategoriesState{}, EventOrder::latestWins, parent),
      categories_(categories),
      storeId_(std::move(storeId)) {
  add(product_categories_event::Load{});
}

// Closed here, while this class's own members still exist, and not left to the base destructor.
ProductCategoriesBloc::~ProductCategoriesBloc() { close(); }

QCoro::Task<void> ProductCategoriesBloc::handle(ProductCategoriesEvent, Run run) {
  ProductCategoriesState loading = state();
  loading.loading = true;
  loading.failure = nullptr;
  run.setState(loading);
  quelva::ListOptions options;
  options.params = quelva::Json::object();
  options.params.set(QStringLiteral("store_id"), storeId_);
  QList<quelva::Category> found;
  std::exception_ptr failure;
  try {
    auto request = categories_.list(std::move(options), run.token());
    const quelva::ListResponse<quelva::Category> reply = co_await std::move(request);
    found = reply.data;
  } catch (...) {
    failure = std::current_exception();
  }
  // A superseded or closed run writes nothing, neither its list nor its failure.
  if (!run) co_return;
  ProductCategoriesState next = state();
  next.loading = false;
  next.failure = failure;
  // A failed load empties the list; categories of an earlier load do not stay beside the failure.
  next.categories = failure ? QList<quelva::Category>() : found;
  if (failure) qInfo().noquote() << QStringLiteral("The categories could not be read:") << errorLogText(failure);
  run.setState(std::move(next));
}

QCoro::Task<quelva::Category> ProductCategoriesBloc::create(quelva::CategoryCreate category) {
  QPointer<ProductCategoriesBloc> self(this);
  // Overwrites any store id the caller has set.
  category.storeId = storeId_;
  auto request = categories_.create(std::move(category));
  const quelva::Category created = co_await std::move(request);
  // Reached only after success. The load is merely queued, so the caller can get the new category
  // before the list holds it.
  if (self) add(product_categories_event::Load{});
  co_return created;
}

}  // namespace ravureda

#include "moc_product_categories_bloc.cpp"
