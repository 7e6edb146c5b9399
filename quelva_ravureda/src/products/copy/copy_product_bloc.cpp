/*
 * Reads the merchant's stores page by page, then creates one copy of the product in each chosen
 * store and publishes the progress as new states. Events pass admit and then handle; Paste starts
 * runCopy, which goes on after the handler has ended. After every wait the coroutines test their
 * guard before they touch the holder, and read the state afresh rather than keep an old copy.
 * `dialogClosed_` is how admit reaches a run already under way.
 */
#include "quelva_ravureda/src/products/copy/copy_product_bloc.h"

#include "quelva/core/quelva.h"
#include "quelva/products/product_repository.h"
#include "quelva/stores/store_repository.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_products.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/i18n/strings_app_users.h"
#include "quelva_ravureda/i18n/strings_products_view.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/products/list/models/product_copy.h"

#include <QPointer>

namespace ravureda {

namespace {

// A server that keeps announcing more stores than it sends stops here; a
// merchant has a few dozen at most.
constexpr qint64 kCopyStorePageLimit = 50;

const auto& copyTexts() { return LocaleSettings::instance().currentTranslations().productsView().copyProductDialog(); }

// After 2 copies out of 5 the markers get 2 and 5; failed stores are not in the first number.
QString copyProgressText(int copied, int total) {
  return fillTextMarkers(copyTexts().progress(),
                         {{u"pastedCount", QString::number(copied)}, {u"total", QString::number(total)}});
}

}  // namespace

CopyProductBloc::CopyProductBloc(quelva::Product source, QString userId, quelva::StoreRepository& stores,
                                 quelva::ProductRepository& products, QObject* parent)
    : Bloc(CopyProductState{}, EventOrder::inOrder, parent),
      source_(std::move(source)),
      userId_(std::move(userId)),
      stores_(stores),
      products_(products) {
  // Not awaited: the loading runs on by itself under the holder's guard.
  loadStores(guard());
}

// Closing here, not in a base destructor, happens while the members the coroutines use still
// exist.
CopyProductBloc::~CopyProductBloc() { close(); }

// Without a signed-in user the id is empty and the holder is created all the same.
CopyProductBloc* CopyProductBloc::forSignedInMerchant(quelva::Product source, QObject* parent) {
  const quelva::Quelva& client = quelva::qv();
  const auto& auth = client.users().auth();
  const QString userId = auth ? auth->user.id : QString();
  return new CopyProductBloc(std::move(source), userId, client.stores(), client.products(), parent);
}

// Decides on arrival whether an event goes on to handle. DialogClosed never does: it only leaves
// its mark.
bool CopyProductBloc::admit(const CopyProductEvent& event) {
  if (std::holds_alternative<copy_product_event::DialogClosed>(event)) {
    // Taken as it comes, not after the run that it is meant to stop.
    dialogClosed_ = true;
    return false;
  }
  if (std::holds_alternative<copy_product_event::Paste>(event)) return state().canPaste();
  return state().canSelect();
}

// Asks the same questions as admit again, because the state can change while an event waits its
// turn. Of two Pastes admitted together, the second finds the run started by the first and stops
// here.
QCoro::Task<void> CopyProductBloc::handle(CopyProductEvent event, Run run) {
  CopyProductState next = state();
  if (std::holds_alternative<copy_product_event::Paste>(event)) {
    if (!next.canPaste()) co_return;
    // The holder's own work: an event's guard ends with its handler.
    runCopy(guard());
    co_return;
  }
  if (!next.canSelect()) co_return;
  if (const auto* toggle = std::get_if<copy_product_event::ToggleStore>(&event)) {
    // QSet's remove tells whether the id was there: if it was, the store is now unchosen, if not,
    // it is added.
    if (!next.selection.remove(toggle->storeId)) next.selection.insert(toggle->storeId);
  } else if (std::holds_alternative<copy_product_event::SelectAll>(event)) {
    for (const quelva::Store& store : next.stores) next.selection.insert(store.id);
  } else {
    // Only DeselectAll is left for this branch, as admit holds back DialogClosed.
    next.selection.clear();
  }
  next.pasteFailure.reset();
  run.setState(std::move(next));
}

// Pages gather in a local list and reach the state only when reading ends, so a failure on a later
// page publishes none of the earlier ones.
QCoro::Task<void> CopyProductBloc::loadStores(Run guard) {
  QList<quelva::Store> all;
  try {
    // The server pages the list even when asked for no page: read on until
    // its total is reached.
    qint64 page = 1;
    for (;;) {
      quelva::Json params = quelva::Json::object();
      if (page > 1) params.set(QStringLiteral("page"), quelva::Json(page));
      const quelva::ListResponse<quelva::Store> reply = co_await stores_.list(userId_, params, guard.token());
      if (!guard) co_return;
      all.append(reply.data);
      // With a total of 45 and pages of 20 the list grows to 20, 40 and 45, and the third reply
      // ends the loop. An empty page or a reply without a total ends it too.
      if (reply.data.isEmpty() || !reply.total || all.size() >= *reply.total) break;
      // The server's own page number counts when it sends one, otherwise the number asked for.
      page = reply.currentPage.value_or(page) + 1;
      if (page > kCopyStorePageLimit) break;
    }
  } catch (...) {
    if (!guard) co_return;
    CopyProductState failed = state();
    failed.loading = false;
    failed.loadFailure = failureReason(std::current_exception());
    guard.setState(std::move(failed));
    co_return;
  }
  CopyProductState loaded = state();
  loaded.loading = false;
  loaded.stores = all;
  guard.setState(std::move(loaded));
}

QCoro::Task<void> CopyProductBloc::runCopy(Run guard) {
  CopyProductState running = state();
  // Published before the first create, so that admit turns selection events away during the run.
  running.copying = true;
  running.pasteFailure.reset();
  running.copiedCount = 0;
  running.failedCount = 0;
  running.failedStoreNames.clear();
  // Filled by walking the stores, since a QSet has no order of its own. The list is fixed for the
  // whole run.
  QList<quelva::Store> targets;
  for (const quelva::Store& store : running.stores)
    if (running.selection.contains(store.id)) targets.append(store);
  running.total = int(targets.size());
  guard.setState(running);
  try {
    for (qsizetype i = 0; i < targets.size(); ++i) {
      const quelva::Store target = targets[i];
      quelva::ProductCreate copy = productCopy(source_, target.id);
      bool copied = false;
      try {
        // Awaited inside the loop, so the next create starts only when this one has ended. A
        // failure is counted for its store and the run goes on.
        co_await products_.create(std::move(copy), quelva::Json::object(), guard.token());
        copied = true;
      } catch (...) {
        if (!guard) co_return;
      }
      if (!guard) co_return;
      CopyProductState progress = state();
      if (copied) {
        ++progress.copiedCount;
      } else {
        ++progress.failedCount;
        progress.failedStoreNames.append(target.name);
      }
      // Tested after the result is counted, so a dialog closed during the second of 5 creates
      // still has that copy in its notice. After the last store the normal ending applies.
      if (dialogClosed_ && i + 1 < targets.size()) {
        // Nobody sees the panel any more; what exists must still be told.
        progress.copying = false;
        progress.notice = CopyProductNotice{CopyProductNotice::Kind::info,
                                            copyProgressText(progress.copiedCount, progress.total)};
        guard.setState(std::move(progress));
        co_return;
      }
      guard.setState(std::move(progress));
    }
  } catch (...) {
    // A failed create does not get here; this takes what is thrown outside the inner try, such as
    // while preparing a copy, and ends the run.
    if (!guard) co_return;
    CopyProductState failed = state();
    failed.copying = false;
    failed.pasteFailure = failureReason(std::current_exception());
    guard.setState(std::move(failed));
    co_return;
  }
  CopyProductState done = state();
  done.copying = false;
  done.notice = finalNotice(done);
  guard.setState(std::move(done));
}

// One copy is enough for a success: 3 made and 2 failed give the partial text with the two store
// names, and only 0 made is an error.
CopyProductNotice CopyProductBloc::finalNotice(const CopyProductState& state) const {
  const auto& texts = copyTexts();
  if (state.copiedCount == 0) return {CopyProductNotice::Kind::error, texts.copyFailedAll()};
  const QString count = QString::number(state.copiedCount);
  if (state.failedCount == 0)
    return {CopyProductNotice::Kind::success,
            fillTextMarkers(texts.copied(), {{u"productName", source_.name}, {u"count", count}})};
  return {CopyProductNotice::Kind::success,
          fillTextMarkers(texts.copiedPartially(), {{u"productName", source_.name},
                                                    {u"count", count},
                                                    {u"failedCount", QString::number(state.failedCount)},
                                                    {u"failedStores", state.failedStoreNames.join(QStringLiteral(", "))}})};
}

}  // namespace ravureda

#include "moc_copy_product_bloc.cpp"
