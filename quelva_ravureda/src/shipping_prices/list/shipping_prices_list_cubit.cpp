/*
 * Holds one list state and changes it by two paths: load requests answered by the repository, and
 * the repository's create, update, find and delete streams. Stream handlers copy the current
 * pages, change the copy and publish it as a loaded state, so a state already handed out is not
 * altered. A load keeps the old pages visible while it waits and also when it fails. Subscriptions
 * are made in the constructor and dropped in closeList(), which the destructor also runs.
 */
#include "quelva_ravureda/src/shipping_prices/list/shipping_prices_list_cubit.h"

#include "quelva/core/cancel_token.h"
#include "quelva/core/json.h"
#include "quelva/core/model_repository.h"
#include "quelva/core/quelva.h"
#include "quelva/shipping/shipping_price_repository.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/list_pages_text.h"

#include <QDebug>
#include <QHash>
#include <QStringList>

#include <stdexcept>

namespace ravureda {

namespace {

// The table with the update laid over its JSON key by key; the table as it
// was when the result does not read back.
quelva::ShippingPrice shippingPriceWithUpdate(const quelva::ShippingPrice& price,
                                              const quelva::ShippingPriceUpdate& update) {
  // Works on the JSON form so that only the keys present in the update body change. A key's value
  // is replaced whole, not merged with the old one, and keys the body lacks keep what the table
  // had.
  quelva::Json json = price.toJson();
  const quelva::Json body = quelva::updateBodyOf(update);
  for (const QString& key : body.keys()) json.set(key, body.value(key));
  try {
    return quelva::ShippingPrice::fromJson(json);
  } catch (const std::exception& e) {
    qWarning().noquote() << "[ShippingPricesListCubit] an announced update does not read:"
                         << QString::fromUtf8(e.what());
    return price;
  }
}

}  // namespace

ShippingPricesListState ShippingPricesListState::loading(std::optional<ShippingPricesPages> pages) {
  ShippingPricesListState s;
  s.kind_ = Kind::loading;
  s.pages_ = std::move(pages);
  return s;
}

ShippingPricesListState ShippingPricesListState::loaded(ShippingPricesPages pages) {
  ShippingPricesListState s;
  s.kind_ = Kind::loaded;
  s.pages_ = std::move(pages);
  return s;
}

// The pages passed in are those shown before the failure, so the list can stay on screen beside
// the error; they are empty when nothing was loaded yet.
ShippingPricesListState ShippingPricesListState::error(std::exception_ptr error,
                                                       std::optional<ShippingPricesPages> pages) {
  ShippingPricesListState s;
  s.kind_ = Kind::error;
  s.pages_ = std::move(pages);
  s.error_ = std::move(error);
  return s;
}

QList<quelva::ShippingPrice> ShippingPricesListState::all() const {
  QList<quelva::ShippingPrice> out;
  if (!pages_) return out;
  for (const auto& page : *pages_) out.append(page.data);
  return out;
}

QList<quelva::UnreadableRecord> ShippingPricesListState::unreadable() const {
  QList<quelva::UnreadableRecord> out;
  if (!pages_) return out;
  for (const auto& page : *pages_) out.append(page.unreadable);
  return out;
}

bool ShippingPricesListState::operator==(const ShippingPricesListState& other) const {
  // Exception pointers are equal only when they refer to the same exception object, so two
  // separate failures with the same text make two different states.
  return kind_ == other.kind_ && pages_ == other.pages_ && error_ == other.error_;
}

size_t ShippingPricesListState::hash() const {
  size_t seed = qHash(int(kind_));
  seed = listPagesHash<quelva::ShippingPrice>(pages_, seed);
  // Hashing the text agrees with operator==: equal states share one exception object and therefore
  // one text. Different failures with the same text merely collide.
  if (error_) seed = qHashMulti(seed, errorLogText(error_));
  return seed;
}

QString ShippingPricesListState::toString() const {
  const QString pages = listPagesText<quelva::ShippingPrice>(pages_);
  switch (kind_) {
    case Kind::initial:
      return QStringLiteral("ShippingPricesListState.initial(pages: null)");
    case Kind::loading:
      return QStringLiteral("ShippingPricesListState.loading(pages: %1)").arg(pages);
    case Kind::loaded:
      return QStringLiteral("ShippingPricesListState.loaded(pages: %1)").arg(pages);
    case Kind::error:
      return QStringLiteral("ShippingPricesListState.error(pages: %1, error: %2)").arg(pages, errorLogText(error_));
  }
  return {};
}

// The client's repository is looked up only when none is passed in. Subscribing here, before any
// load, means a change announced during the first request already reaches the handlers.
ShippingPricesListCubit::ShippingPricesListCubit(QString storeId, quelva::ShippingPriceRepository* repository,
                                                 QObject* parent)
    : Bloc(ShippingPricesListState::initial(), EventOrder::latestWins, parent),
      storeId_(std::move(storeId)),
      repository_(repository ? repository : &quelva::qv().shippingPrices()) {
  subscribeToStreams();
}

ShippingPricesListCubit::~ShippingPricesListCubit() { closeList(); }

void ShippingPricesListCubit::subscribeToStreams() {
  subscriptions_.append(repository_->modelCreateStream().listen(
      this, [this](const quelva::ShippingPrice& price) { handleCreate(price); }));
  // The update event carries the id beside the changed fields, so both are handed on; the other
  // streams deliver a whole table or just an id.
  subscriptions_.append(repository_->modelUpdateStream().listen(
      this, [this](const quelva::ModelUpdateEvent<quelva::ShippingPriceUpdate>& update) {
        handleUpdate(update.data, update.id);
      }));
  subscriptions_.append(repository_->modelFindStream().listen(
      this, [this](const quelva::ShippingPrice& price) { handleFind(price); }));
  subscriptions_.append(
      repository_->modelDeleteStream().listen(this, [this](const QString& id) { handleDelete(id); }));
}

void ShippingPricesListCubit::closeList() {
  // The streams are cut before close(), so no handler can run on a holder that has ended. Clearing
  // the list leaves a second call, such as the destructor's after an explicit closeList(), nothing
  // to disconnect.
  for (const QMetaObject::Connection& subscription : std::as_const(subscriptions_)) disconnect(subscription);
  subscriptions_.clear();
  close();
}

QCoro::Task<void> ShippingPricesListCubit::handle(ShippingPricesListEvent, Run run) {
  // The loading state carries the present pages along, so a reload does not empty the list while
  // the request is on its way.
  run.setState(ShippingPricesListState::loading(state().pages()));
  const QString storeId = storeId_;
  const quelva::CancelToken token = run.token();
  try {
    quelva::ListResponse<quelva::ShippingPrice> reply = co_await repository_->list(storeId, {}, token);
    // Time has passed during the wait, so the run is tested before the state is touched; a
    // superseded run ends here and its reply is dropped.
    if (!run) co_return;
    // The reply becomes the one and only page, replacing whatever the stream handlers had changed
    // in the meantime.
    ShippingPricesPages pages{std::move(reply)};
    run.setState(ShippingPricesListState::loaded(std::move(pages)));
  } catch (...) {
    std::exception_ptr failure = std::current_exception();
    if (!run) co_return;
    // The pages are read from the state now, not remembered from before the request, so creates,
    // edits and deletes announced during the wait survive a failed reload.
    ShippingPricesListState next = ShippingPricesListState::error(std::move(failure), state().pages());
    run.setState(std::move(next));
  }
}

void ShippingPricesListCubit::emitLoaded(ShippingPricesPages pages) {
  guard().setState(ShippingPricesListState::loaded(std::move(pages)));
}

void ShippingPricesListCubit::handleCreate(const quelva::ShippingPrice& created) {
  // The stream announces tables of other stores too; only this store's may enter the list.
  if (created.storeId != storeId_) return;
  const auto& pages = state().pages();
  // Without a page there is nothing to prepend to, so the list is fetched instead. This also
  // covers a create that arrives during the first load or after a failed one: the new request
  // supersedes the one still waiting.
  if (!pages || pages->isEmpty()) {
    load();
    return;
  }
  ShippingPricesPages next = *pages;
  auto& first = next.first();
  first.data.prepend(created);
  // A page without a total counts as 0 and becomes 1; a total of 12 becomes 13.
  first.total = first.total.value_or(0) + 1;
  emitLoaded(std::move(next));
}

void ShippingPricesListCubit::handleUpdate(const quelva::ShippingPriceUpdate& update, const QString& id) {
  const std::optional<std::pair<qsizetype, qsizetype>> at = positionOf(id);
  // A table that no page holds is ignored, which also keeps out updates of other stores without a
  // store check. A position also proves that pages exist, so the dereference below is valid.
  if (!at) return;
  ShippingPricesPages next = *state().pages();
  // Only the page that holds the table is copied.
  quelva::ShippingPrice& price = next[at->first].data[at->second];
  price = shippingPriceWithUpdate(price, update);
  emitLoaded(std::move(next));
}

void ShippingPricesListCubit::handleFind(const quelva::ShippingPrice& found) {
  const std::optional<std::pair<qsizetype, qsizetype>> at = positionOf(found.id);
  if (!at) return;
  ShippingPricesPages next = *state().pages();
  // The found table replaces the held one entirely and keeps its place in the list, unlike an
  // update, which lays over single fields.
  next[at->first].data[at->second] = found;
  emitLoaded(std::move(next));
}

void ShippingPricesListCubit::handleDelete(const QString& id) {
  const auto& pages = state().pages();
  if (!pages) return;
  const std::optional<std::pair<qsizetype, qsizetype>> at = positionOf(id);
  ShippingPricesPages next = *pages;
  // Only the page that holds the table is copied; every page's count drops.
  if (at) next[at->first].data.removeAt(at->second);
  // The floor of 0 keeps a missing or zero total from turning negative: 0 - 1 gives -1, which is
  // stored as 0.
  for (auto& page : next) page.total = std::max<qint64>(page.total.value_or(0) - 1, 0);
  emitLoaded(std::move(next));
}

// Searches linearly and stops at the first match. The third table of the first page gives {0, 2}.
// The indexes hold only for the pages as they are now, so callers use them at once on a copy of
// those same pages.
std::optional<std::pair<qsizetype, qsizetype>> ShippingPricesListCubit::positionOf(const QString& id) const {
  const auto& pages = state().pages();
  if (!pages) return std::nullopt;
  for (qsizetype p = 0; p < pages->size(); ++p) {
    const QList<quelva::ShippingPrice>& data = pages->at(p).data;
    for (qsizetype i = 0; i < data.size(); ++i)
      if (data.at(i).id == id) return std::pair{p, i};
  }
  return std::nullopt;
}

}  // namespace ravureda

#include "moc_shipping_prices_list_cubit.cpp"
