/*
 * Loads one store's shipping methods and holds the outcome as a state. A load event runs handle(),
 * which shows loading, waits for the repository and then replaces the state with a single page or
 * with the failure. A load superseded while it waited leaves the state alone.
 */
#include "quelva_ravureda/src/shipping_methods/list/shipping_methods_list_cubit.h"

#include "quelva/core/cancel_token.h"
#include "quelva/core/quelva.h"
#include "quelva/shipping/shipping_method_repository.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/list_pages_text.h"

#include <QHash>
#include <QStringList>

namespace ravureda {

ShippingMethodsListState ShippingMethodsListState::loading() {
  ShippingMethodsListState s;
  s.kind_ = Kind::loading;
  return s;
}

ShippingMethodsListState ShippingMethodsListState::loaded(ShippingMethodsPages pages) {
  ShippingMethodsListState s;
  s.kind_ = Kind::loaded;
  s.pages_ = std::move(pages);
  return s;
}

ShippingMethodsListState ShippingMethodsListState::error(std::exception_ptr error) {
  ShippingMethodsListState s;
  s.kind_ = Kind::error;
  s.error_ = std::move(error);
  return s;
}

QList<quelva::ShippingMethod> ShippingMethodsListState::all() const {
  QList<quelva::ShippingMethod> out;
  if (!pages_) return out;
  for (const auto& page : *pages_) out.append(page.data);
  return out;
}

// Errors are compared by identity: two failures with the same text are different states unless
// they share one exception object.
bool ShippingMethodsListState::operator==(const ShippingMethodsListState& other) const {
  return kind_ == other.kind_ && pages_ == other.pages_ && error_ == other.error_;
}

// The error goes in as its text, which equal states have in common because they hold the same
// exception.
size_t ShippingMethodsListState::hash() const {
  size_t seed = qHash(int(kind_));
  seed = listPagesHash<quelva::ShippingMethod>(pages_, seed);
  if (error_) seed = qHashMulti(seed, errorLogText(error_));
  return seed;
}

QString ShippingMethodsListState::toString() const {
  switch (kind_) {
    case Kind::initial:
      return QStringLiteral("ShippingMethodsListState.initial(pages: null)");
    case Kind::loading:
      return QStringLiteral("ShippingMethodsListState.loading(pages: null)");
    case Kind::loaded:
      return QStringLiteral("ShippingMethodsListState.loaded(pages: %1)")
          .arg(listPagesText<quelva::ShippingMethod>(pages_));
    case Kind::error:
      return QStringLiteral("ShippingMethodsListState.error(pages: null, error: %1)").arg(errorLogText(error_));
  }
  return {};
}

// With latestWins a newer load ends the run of an older one, which handle() relies on when it
// tests `run`.
ShippingMethodsListCubit::ShippingMethodsListCubit(QString storeId, quelva::ShippingMethodRepository* repository,
                                                   QObject* parent)
    : Bloc(ShippingMethodsListState::initial(), EventOrder::latestWins, parent),
      storeId_(std::move(storeId)),
      repository_(repository ? repository : &quelva::qv().shippingMethods()) {}

QCoro::Task<void> ShippingMethodsListCubit::handle(ShippingMethodsListEvent, Run run) {
  run.setState(ShippingMethodsListState::loading());
  const QString storeId = storeId_;
  const quelva::CancelToken token = run.token();
  try {
    quelva::ListResponse<quelva::ShippingMethod> reply = co_await repository_->list(storeId, {}, token);
    // False once a newer load has taken over; this older reply must not overwrite the newer one's
    // state.
    if (!run) co_return;
    // The reply becomes the only page. An empty one still makes a loaded state, for which all() is
    // empty.
    ShippingMethodsPages pages{std::move(reply)};
    run.setState(ShippingMethodsListState::loaded(std::move(pages)));
  } catch (...) {
    std::exception_ptr failure = std::current_exception();
    // The failure of an ended run, such as its own cancelled request, is dropped and not shown as
    // an error.
    if (!run) co_return;
    run.setState(ShippingMethodsListState::error(std::move(failure)));
  }
}

}  // namespace ravureda

#include "moc_shipping_methods_list_cubit.cpp"
