#include "quelva_ravureda/src/products/list/bloc/products_bloc.h"

#include "quelva/categories/category_repository.h"
#include "quelva/core/cancel_token.h"
#include "quelva/core/model_repository.h"
#include "quelva/core/quelva.h"
#include "quelva/core/quelva_with_includes.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "timing/turn_slices.h"
#include "quelva_ravureda/src/products/list/models/product_ready_filters.h"
#include "quelva_ravureda/src/stores/bloc/store_activity_bloc.h"
#include "quelva_ravureda/src/widgets/filter/filter_preferences.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>

#include <type_traits>

namespace ravureda {

namespace {

// The product read from its own JSON with the update's body laid over it:
// each key replaces the product's value, a key set to null becomes null.
std::optional<quelva::Product> productsPatched(const quelva::Product& product, const quelva::Json& body) {
  quelva::Json json = product.toJson();
  for (const QString& key : body.keys()) json.set(key, body.value(key));
  try {
    quelva::Product patched = quelva::Product::fromJson(json);
    // Not part of the JSON: the embedded report stays with the product.
    patched.lor = product.lor;
    return patched;
  } catch (const std::exception& e) {
    qWarning().noquote() << "[ProductsBloc] an announced update does not read:" << QString::fromUtf8(e.what());
    return std::nullopt;
  }
}

// The product with the fields of a bulk status change laid over it as they
// were sent, when `update` holds those fields alone (no other field set,
// none set to null): what reading the product's JSON with the update's body
// over it gives, without the reading. None for any other update.
std::optional<quelva::Product> statusPatched(const quelva::Product& product, const quelva::ProductUpdate& update) {
  quelva::ProductUpdate statusOnly;
  statusOnly.storeId = update.storeId;
  statusOnly.status = update.status;
  if (!update.setToNull.isEmpty() || !(update == statusOnly)) return std::nullopt;
  quelva::Product patched = product;
  if (update.storeId) patched.storeId = *update.storeId;
  if (update.status) patched.status = *update.status;
  return patched;
}

}  // namespace

// What a bulk action has done that the list does not show yet, and whether
// the merchant has asked it to stop.
struct ProductsBulkRun {
  bool deleting = false;
  ProductsBulkProgress progress;
  // The products of the run in the selection's order, and as a set: their
  // announced updates are gathered. The selection's own, shared.
  QList<QString> order;
  QSet<QString> ids;
  // The list when the run started (shared), and the run's products in it
  // by id, indexed in turn slices before the first request (a status
  // change only).
  ProductList startList;
  QHash<QString, ProductRef> listed;
  QSet<QString> deleted;
  // A product's announced bodies laid over one another as they came, and
  // read over the listed product as each comes, so that writing a batch
  // costs a pass over the list and no reading.
  struct Announced {
    quelva::Json body;
    ProductRef patched;  // over `listed`; null when that did not read
  };
  QHash<QString, Announced> announced;

  [[nodiscard]] qsizetype gathered() const { return deleted.size() + announced.size(); }
};

// Kept in a coroutine frame of the holder: not of the anonymous namespace.
namespace products_bulk {

// Sends `count` requests one after another, each once the last one is
// answered, up to the first failure (its end's) or until the run is stopped:
// the next request goes out as soon as a reply has come, before
// `answered` does the screen's work on that reply, so that this work
// overlaps the next request instead of adding to the run.
// (A task's value cannot be an exception_ptr itself: the task keeps its own
// beside its value.)
struct BulkRequestsEnd {
  std::exception_ptr failure;
};

QCoro::Task<BulkRequestsEnd> sendBulkRequests(std::shared_ptr<ProductsBulkRun> run, qsizetype count,
                                              std::function<QCoro::Task<void>(qsizetype)> send,
                                              std::function<void(qsizetype)> answered) {
  BulkRequestsEnd end;
  if (count == 0 || run->progress.stopping) co_return end;
  QCoro::Task<void> inFlight = send(0);
  for (qsizetype i = 0; i < count; ++i) {
    try {
      co_await inFlight;
    } catch (...) {
      end.failure = std::current_exception();
      break;
    }
    ++run->progress.done;
    const bool more = i + 1 < count && !run->progress.stopping;
    if (more) inFlight = send(i + 1);
    answered(i);
    if (!more) break;
  }
  co_return end;
}

// A bulk status change's request, its reply not needed: the list takes the
// repository's announcement.
QCoro::Task<void> sendBulkUpdate(quelva::ProductRepository* products, quelva::ProductUpdate update, QString id) {
  co_await products->update(std::move(update), std::move(id));
}

// The run's products in the list it started from, by id, a turn slice at a
// time (the list may hold tens of thousands).
QCoro::Task<void> indexBulkProducts(std::shared_ptr<ProductsBulkRun> run) {
  timing::SliceBudget budget;
  qsizetype since = 0;
  for (const ProductRef& product : std::as_const(run->startList)) {
    if (run->ids.contains(product->id)) run->listed.insert(product->id, product);
    if (++since < 256) continue;
    since = 0;
    if (!budget.spent()) continue;
    co_await timing::nextTurn();
    budget.restart();
  }
  run->startList = ProductList();
}

}  // namespace products_bulk

ProductsBloc::ProductsBloc(ProductsServices services, QObject* parent)
    : Bloc(ProductsState{}, EventOrder::inOrder, parent), services_(services) {
  if (!services_.products) services_.products = &quelva::qv().products();
  if (!services_.categories) services_.categories = &quelva::qv().categories();
  // Asked of the store open at the time of each request.
  activity_ = std::make_unique<StoreActivityBloc>([this](QString productId, quelva::CancelToken token) {
    return services_.products->liteOrdersReport(std::move(productId), state().storeId, std::move(token));
  });
  createdListener_ = services_.products->modelCreateStream().listen(
      this, [this](const quelva::Product& product) { onCreated(product); });
  updatedListener_ = services_.products->modelUpdateStream().listen(
      this, [this](const quelva::ModelUpdateEvent<quelva::ProductUpdate>& update) {
        onUpdated(update.id, update.data);
      });
  // A category made while this list lies under the product editor is in
  // its category menu on return, once.
  categoryCreatedListener_ = services_.categories->modelCreateStream().listen(
      this, [this](const quelva::Category& category) {
        const ProductsState& current = state();
        if (isClosed() || !current.categories || category.storeId != current.storeId) return;
        for (const quelva::Category& listed : *current.categories)
          if (listed.id == category.id) return;
        ProductsState next = current;
        next.categories->append(category);
        guard().setState(std::move(next));
      });
}

ProductsBloc::~ProductsBloc() {
  disconnect(createdListener_);
  disconnect(updatedListener_);
  disconnect(categoryCreatedListener_);
  close();
}

quelva::ProductRepository& ProductsBloc::products() const { return *services_.products; }

quelva::Json ProductsBloc::listParams(const ProductsState& state) {
  quelva::Json params = state.filters.toQueryParams(state.searchQuery());
  const quelva::Json includes = quelva::QuelvaWithIncludes::withKeys();
  for (const QString& key : includes.keys()) params.set(key, includes.value(key));
  return params;
}

QCoro::Task<void> ProductsBloc::handle(ProductsEvent event, Run run) {
  using namespace products_event;
  if (auto* open = std::get_if<Open>(&event)) {
    // Another store's products have other reports.
    if (open->storeId != state().storeId) {
      activity_->add(activity_event::Reload{});
      bulkDeleted_.clear();
    }
    ProductsState next;
    next.storeId = open->storeId;
    searchTimer_.cancel();
    run.setState(std::move(next));
    if (open->storeId.isEmpty()) co_return;
    startLoad(std::nullopt, false);
    runCategories(open->storeId);
  } else if (std::holds_alternative<Reload>(event)) {
    startLoad(std::nullopt, false);
  } else if (std::holds_alternative<LoadMore>(event)) {
    if (const auto page = state().nextPage()) startLoad(page, true);
  } else if (auto* filters = std::get_if<UpdateFilters>(&event)) {
    // Its own load carries the current search text.
    searchTimer_.cancel();
    ProductsState next = state();
    next.filters = filters->filters;
    run.setState(std::move(next));
    startLoad(std::nullopt, false);
  } else if (auto* typed = std::get_if<SearchTyped>(&event)) {
    ProductsState next = state();
    next.searchText = typed->text;
    run.setState(std::move(next));
  } else if (auto* submitted = std::get_if<SearchSubmitted>(&event)) {
    ProductsState next = state();
    next.searchText = submitted->text;
    run.setState(std::move(next));
    searchTimer_ = timing::clock().singleShot(kSearchDelay, this, [this] { startLoad(std::nullopt, false); });
  } else if (auto* toggle = std::get_if<ToggleSelection>(&event)) {
    ProductsState next = state();
    next.selection.toggle(toggle->productId);
    run.setState(std::move(next));
  } else if (auto* all = std::get_if<SelectAll>(&event)) {
    ProductsState next = state();
    next.selection = all->all ? allShownProducts(next) : ProductSelection();
    run.setState(std::move(next));
  } else if (std::holds_alternative<ClearSelection>(event)) {
    ProductsState next = state();
    next.selection = ProductSelection();
    run.setState(std::move(next));
  } else if (std::holds_alternative<LoadSavedFilters>(event)) {
    loadSavedFilters(run);
  } else if (auto* saved = std::get_if<SavedFiltersChanged>(&event)) {
    ProductsState next = state();
    next.savedFilters = saved->filters;
    run.setState(std::move(next));
    saveSavedFilters(saved->filters);
  } else if (auto* bulk = std::get_if<BulkUpdateStatus>(&event)) {
    if (state().bulkRunning || state().selection.isEmpty()) co_return;
    runBulkStatus(startBulk(false), bulk->status);
  } else if (std::holds_alternative<BulkDelete>(event)) {
    if (state().bulkRunning || state().selection.isEmpty()) co_return;
    runBulkDelete(startBulk(true));
  } else if (std::holds_alternative<StopBulk>(event)) {
    if (!bulk_ || bulk_->progress.stopping) co_return;
    bulk_->progress.stopping = true;
    emit bulkProgressChanged();
  } else if (auto* change = std::get_if<ChangeStatus>(&event)) {
    if (change->product.status != change->status) runStatusChange(change->product, change->status);
  }
  co_return;
}

void ProductsBloc::startLoad(std::optional<qint64> page, bool append) {
  if (state().storeId.isEmpty()) return;
  const quint64 serial = ++loadSerial_;
  if (!append) fullLoadSerial_ = serial;
  ProductsState next = state();
  ++next.loadsRunning;
  guard().setState(std::move(next));
  runLoad(serial, state().storeId, listParams(state()), page, append);
}

QCoro::Task<void> ProductsBloc::runLoad(quint64 serial, QString storeId, quelva::Json params,
                                        std::optional<qint64> page, bool append) {
  const Run guarded = guard();
  quelva::ProductListOptions options;
  options.storeId = storeId;
  options.limit = kPageSize;
  options.page = page;
  options.params = std::move(params);
  const quelva::CancelToken token = guarded.token();
  std::optional<quelva::ListResponse<quelva::Product>> reply;
  std::exception_ptr failure;
  try {
    quelva::ListResponse<quelva::Product> response = co_await services_.products->list(std::move(options), token);
    reply = std::move(response);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!guarded) co_return;
  ProductsState next = state();
  --next.loadsRunning;
  // A newer full load started meanwhile: this reply belongs to other
  // filters, or to a page of a list that has been replaced.
  const bool stale = serial < fullLoadSerial_ || next.storeId != storeId;
  if (stale) {
    guarded.setState(std::move(next));
    co_return;
  }
  if (failure) {
    if (!isCancellation(failure)) {
      qWarning().noquote() << "[ProductsBloc] the products list failed:" << errorLogText(failure);
      setNotice(next, ProductsNotice::Kind::loadFailed, QString(), failure);
    }
    guarded.setState(std::move(next));
    co_return;
  }
  next.lastResponse = ProductsPaging{reply->currentPage, reply->perPage, reply->total};
  if (!append || !next.products) next.unreadable.clear();
  for (quelva::UnreadableRecord& record : reply->unreadable)
    if (!next.unreadable.contains(record)) next.unreadable.append(std::move(record));
  if (append && next.products) {
    QSet<QString> loaded;
    loaded.reserve(next.products->size());
    for (const ProductRef& product : std::as_const(*next.products)) loaded.insert(product->id);
    ProductList products = *next.products;
    for (quelva::Product& product : reply->data)
      if (!loaded.contains(product.id)) {
        loaded.insert(product.id);
        products.append(shareProduct(std::move(product)));
      }
    next.products = std::move(products);
  } else {
    // A page that repeats an id shows it once.
    QSet<QString> seen;
    ProductList products;
    products.reserve(reply->data.size());
    for (quelva::Product& product : reply->data)
      if (!seen.contains(product.id)) {
        seen.insert(product.id);
        products.append(shareProduct(std::move(product)));
      }
    next.products = std::move(products);
  }
  guarded.setState(std::move(next));
}

QCoro::Task<void> ProductsBloc::runCategories(QString storeId) {
  const Run guarded = guard();
  quelva::ListOptions options;
  quelva::Json params = quelva::Json::object();
  params.set(QStringLiteral("store_id"), storeId);
  options.params = std::move(params);
  try {
    quelva::ListResponse<quelva::Category> reply = co_await services_.categories->list(std::move(options), guarded.token());
    if (!guarded || state().storeId != storeId) co_return;
    ProductsState next = state();
    next.categories = std::move(reply.data);
    guarded.setState(std::move(next));
  } catch (...) {
    // The category menu stays as it was; nothing else depends on it.
    if (guarded) qInfo().noquote() << "[ProductsBloc] categories failed:" << errorLogText(std::current_exception());
  }
}

QCoro::Task<void> ProductsBloc::runStatusChange(quelva::Product product, quelva::ProductStatus status) {
  const Run guarded = guard();
  quelva::ProductUpdate update;
  update.storeId = product.storeId;
  update.status = status;
  const QString name = quelva::enumText(status);
  std::exception_ptr failure;
  try {
    // The row changes when the repository announces the updated product.
    co_await services_.products->update(std::move(update), product.id);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!guarded) co_return;
  ProductsState next = state();
  if (failure)
    setNotice(next, ProductsNotice::Kind::statusChangeFailed, name, failure);
  else
    setNotice(next, ProductsNotice::Kind::statusChanged, name);
  guarded.setState(std::move(next));
}

QCoro::Task<bool> ProductsBloc::deleteProduct(quelva::Product product, quelva::CancelToken cancelled) {
  QPointer<ProductsBloc> self(this);
  co_await timing::clock().sleep(kDeleteDelay);
  if (!self || cancelled.isCancelled()) co_return false;
  // Not cancelled by the dialog any more: once sent, the deletion goes on.
  co_await services_.products->remove(product.id);
  if (!self || isClosed()) co_return true;
  ProductsState next = state();
  if (next.products) {
    ProductList kept;
    kept.reserve(next.products->size());
    for (const ProductRef& p : std::as_const(*next.products))
      if (p->id != product.id) kept.append(p);
    next.products = std::move(kept);
  }
  next.selection.remove(product.id);
  setNotice(next, ProductsNotice::Kind::deleted, product.name);
  guard().setState(std::move(next));
  co_return true;
}

std::shared_ptr<ProductsBulkRun> ProductsBloc::startBulk(bool deleting) {
  // Nothing here goes over the selection or the list: both are shared, and
  // what the run needs of them is worked out in turn slices.
  bulk_ = std::make_shared<ProductsBulkRun>();
  bulk_->deleting = deleting;
  bulk_->order = state().selection.order();
  bulk_->ids = state().selection.ids();
  bulk_->progress.total = bulk_->order.size();
  if (!deleting && state().products) bulk_->startList = *state().products;
  // The start is the batches' first showing: they are spaced by its cost.
  bulkBatches_.now();
  emit bulkProgressChanged();
  return bulk_;
}

ProductsBulkProgress ProductsBloc::bulkProgress() const { return bulk_ ? bulk_->progress : ProductsBulkProgress{}; }

bool ProductsBloc::isBeingDeleted(const QString& productId) const {
  return (bulk_ && bulk_->deleting && bulk_->ids.contains(productId)) || bulkDeleted_.contains(productId);
}

QCoro::Task<void> ProductsBloc::runBulkStatus(std::shared_ptr<ProductsBulkRun> run, quelva::ProductStatus status) {
  // Not the holder's tokens: once started, the requests go on to the last
  // one or the first failure even when the screen goes.
  QPointer<ProductsBloc> self(this);
  quelva::ProductRepository* products = services_.products;
  const QString name = quelva::enumText(status);
  const QString openStore = state().storeId;
  co_await products_bulk::indexBulkProducts(run);
  // Each update holds only the product's own store and the status; the rows
  // change when the repository announces each updated product.
  std::function<QCoro::Task<void>(qsizetype)> send = [products, run, status, openStore](qsizetype i) {
    const QString& id = run->order[i];
    const ProductRef listed = run->listed.value(id);
    quelva::ProductUpdate update;
    update.storeId = listed ? listed->storeId : openStore;
    update.status = status;
    return products_bulk::sendBulkUpdate(products, std::move(update), id);
  };
  std::function<void(qsizetype)> answered = [self, run](qsizetype) {
    if (self && !self->isClosed() && self->bulk_ == run) self->bulkStepDone();
  };
  const qsizetype count = run->order.size();
  const products_bulk::BulkRequestsEnd end = co_await products_bulk::sendBulkRequests(run, count, std::move(send), std::move(answered));
  const std::exception_ptr failure = end.failure;
  if (!self || self->isClosed()) co_return;
  if (failure) {
    qWarning().noquote() << "[ProductsBloc] a bulk status change failed:" << errorLogText(failure);
    self->finishBulk(ProductsNotice::Kind::bulkStatusFailed, name, failure);
  } else if (run->progress.done < count) {
    self->finishBulk(ProductsNotice::Kind::bulkStopped, QString());
  } else {
    self->finishBulk(ProductsNotice::Kind::bulkStatusChanged, name, nullptr, true);
  }
}

QCoro::Task<void> ProductsBloc::runBulkDelete(std::shared_ptr<ProductsBulkRun> run) {
  QPointer<ProductsBloc> self(this);
  quelva::ProductRepository* products = services_.products;
  std::function<QCoro::Task<void>(qsizetype)> send = [products, run](qsizetype i) {
    return products->remove(run->order[i]);
  };
  std::function<void(qsizetype)> answered = [self, run](qsizetype i) {
    // Gone from the server: gone from the list with the next batch, and at
    // the latest when the action ends.
    const QString& id = run->order[i];
    run->deleted.insert(id);
    if (!self || self->isClosed() || self->bulk_ != run) return;
    self->bulkDeleted_.insert(id);
    self->bulkStepDone();
  };
  const qsizetype count = run->order.size();
  const products_bulk::BulkRequestsEnd end = co_await products_bulk::sendBulkRequests(run, count, std::move(send), std::move(answered));
  const std::exception_ptr failure = end.failure;
  if (!self || self->isClosed()) co_return;
  if (failure) {
    qWarning().noquote() << "[ProductsBloc] a bulk deletion failed:" << errorLogText(failure);
    self->finishBulk(ProductsNotice::Kind::bulkDeleteFailed, QString(), failure);
  } else if (run->progress.done < count) {
    self->finishBulk(ProductsNotice::Kind::bulkStopped, QString());
  } else {
    self->finishBulk(ProductsNotice::Kind::bulkDeleted, QString(), nullptr, true);
  }
}

void ProductsBloc::bulkStepDone() {
  emit bulkProgressChanged();
  if (bulk_ && bulk_->gathered() > 0) bulkBatches_.request();
}

void ProductsBloc::writeBulkBatch() {
  // The action may have ended meanwhile, its last batch written.
  if (isClosed() || !bulk_) return;
  if (state().bulkRunning && bulk_->gathered() == 0) return;
  ProductsState next = state();
  // Its start.
  next.bulkRunning = true;
  writeBulkChanges(next);
  guard().setState(std::move(next));
}

void ProductsBloc::writeBulkChanges(ProductsState& next) {
  if (!bulk_ || bulk_->gathered() == 0) return;
  const QSet<QString> deleted = std::exchange(bulk_->deleted, {});
  const QHash<QString, ProductsBulkRun::Announced> announced = std::exchange(bulk_->announced, {});
  if (next.products) {
    ProductList kept;
    kept.reserve(next.products->size());
    for (const ProductRef& product : std::as_const(*next.products)) {
      if (deleted.contains(product->id)) continue;
      const auto entry = announced.constFind(product->id);
      if (entry == announced.cend()) {
        kept.append(product);
      } else if (entry->patched && bulk_->listed.value(product->id) == product) {
        kept.append(entry->patched);
        // The product it replaces goes with this batch, not all at the end.
        bulk_->listed.remove(product->id);
      } else {
        // Listed anew since the run started (a reload): read over what is listed now.
        std::optional<quelva::Product> patched = productsPatched(*product, entry->body);
        kept.append(patched ? shareProduct(std::move(*patched)) : product);
      }
    }
    next.products = std::move(kept);
  }
  next.selection.removeAll(deleted);
}

void ProductsBloc::finishBulk(ProductsNotice::Kind kind, QString text, std::exception_ptr error, bool clearSelection) {
  ProductsState next = state();
  const ProductsBulkProgress progress = bulkProgress();
  writeBulkChanges(next);
  bulk_.reset();
  next.bulkRunning = false;
  if (clearSelection) next.selection = ProductSelection();
  setNotice(next, kind, std::move(text), std::move(error));
  next.notice.done = progress.done;
  next.notice.total = progress.total;
  guard().setState(std::move(next));
  emit bulkProgressChanged();
}

void ProductsBloc::loadSavedFilters(const Run& run) {
  QList<SavedFilter> stored;
  if (services_.preferences) {
    try {
      const std::optional<QString> text = services_.preferences->get(filter_preferences::kProductsSavedFilters);
      if (text && !text->trimmed().isEmpty()) stored = SavedFilter::listFromJsonText(*text);
    } catch (const std::exception& e) {
      savedFiltersUnreadable_ = true;
      qWarning().noquote() << "[ProductsBloc] the stored saved filters do not read; they stay as stored:"
                           << QString::fromUtf8(e.what());
      return;
    }
  }
  std::optional<QList<SavedFilter>> merged = withMissingReadyFilters(stored);
  if (merged) saveSavedFilters(*merged);
  ProductsState next = state();
  next.savedFilters = merged ? std::move(*merged) : std::move(stored);
  run.setState(std::move(next));
}

void ProductsBloc::saveSavedFilters(const QList<SavedFilter>& filters) {
  if (!services_.preferences) return;
  if (savedFiltersUnreadable_) {
    qWarning().noquote() << "[ProductsBloc] saved filters not stored: the stored list could not be read";
    return;
  }
  services_.preferences->set(filter_preferences::kProductsSavedFilters, SavedFilter::listToJsonText(filters));
  // The list stays in the state for this visit.
  services_.preferences->onWriteFailure(this, [](const QString& reason) {
    qWarning().noquote() << "[ProductsBloc] saved filters not stored:" << reason;
  });
}

void ProductsBloc::setNotice(ProductsState& next, ProductsNotice::Kind kind, QString text, std::exception_ptr error) {
  next.notice = ProductsNotice{++noticeSerial_, kind, std::move(text), std::move(error)};
}

void ProductsBloc::onCreated(const quelva::Product& product) {
  const ProductsState& current = state();
  // Before the first reply there is no list to put it in; the reply brings it.
  if (isClosed() || !current.products || current.storeId.isEmpty() || product.storeId != current.storeId) return;
  ProductsState next = current;
  ProductList products;
  products.reserve(next.products->size() + 1);
  products.append(shareProduct(product));
  for (const ProductRef& p : std::as_const(*next.products))
    if (p->id != product.id) products.append(p);
  next.products = std::move(products);
  guard().setState(std::move(next));
}

std::optional<ProductList> ProductsBloc::withAnnouncedUpdate(const ProductList& products, const QString& id,
                                                             const quelva::Json& body) {
  std::optional<ProductList> changed;
  for (qsizetype i = 0; i < products.size(); ++i) {
    if (products[i]->id != id) continue;
    std::optional<quelva::Product> patched = productsPatched(*products[i], body);
    if (!patched) continue;
    if (!changed) changed = products;
    (*changed)[i] = shareProduct(std::move(*patched));
  }
  return changed;
}

void ProductsBloc::onUpdated(const QString& id, const quelva::ProductUpdate& update) {
  const ProductsState& current = state();
  if (isClosed() || !current.products) return;
  const quelva::Json body = quelva::updateBodyOf(update);
  // A product of the running bulk action: with the action's next batch.
  if (bulk_ && !bulk_->deleting && bulk_->ids.contains(id)) {
    ProductsBulkRun::Announced& gathered = bulk_->announced[id];
    const bool first = !gathered.body.isObject();
    if (first) gathered.body = quelva::Json::object();
    for (const QString& key : body.keys()) gathered.body.set(key, body.value(key));
    const ProductRef base = first ? bulk_->listed.value(id) : gathered.patched;
    std::optional<quelva::Product> patched;
    if (base) {
      // Thousands of these come in a row: the action's own fields are laid
      // over the product as they are, with no reading of its JSON.
      patched = statusPatched(*base, update);
      if (!patched) patched = productsPatched(*base, body);
    }
    gathered.patched = patched ? shareProduct(std::move(*patched)) : ProductRef();
    return;
  }
  std::optional<ProductList> products = withAnnouncedUpdate(*current.products, id, body);
  if (!products) return;
  ProductsState next = current;
  next.products = std::move(products);
  guard().setState(std::move(next));
}

}  // namespace ravureda

#include "moc_products_bloc.cpp"
