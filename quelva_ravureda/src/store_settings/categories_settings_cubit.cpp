/*
 * Loads and edits one store's categories through the repository and publishes the results as
 * state. The constructor and the Load event start load(), and the three editing calls run it once
 * their request succeeded. load() counts itself in runningLoads_ before its request and out again
 * at its end. Each coroutine that sends a request takes a Run first, passes on its token and
 * checks it after the wait, before it touches the holder again.
 */
#include "quelva_ravureda/src/store_settings/categories_settings_cubit.h"

#include "quelva/categories/category_repository.h"
#include "quelva/core/cancel_token.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QDebug>

#include <exception>

namespace ravureda {

CategoriesSettingsCubit::CategoriesSettingsCubit(quelva::CategoryRepository& repository, QString storeId,
                                                 QObject* parent)
    : Bloc(CategoriesSettingsState{}, EventOrder::inOrder, parent), repository_(repository), storeId_(std::move(storeId)) {
  // At once, so that the first state shown is the progress.
  load();
}

CategoriesSettingsCubit::~CategoriesSettingsCubit() { close(); }

QCoro::Task<void> CategoriesSettingsCubit::handle(CategoriesSettingsEvent event, Run run) {
  Q_UNUSED(event);
  Q_UNUSED(run);
  // Not awaited: a load never holds back the events behind it.
  load();
  co_return;
}

// A count, not a switch: with two loads running it stands at 2, and the first to end leaves it at
// 1, so the progress stays.
void CategoriesSettingsCubit::setLoading(int delta) {
  runningLoads_ += delta;
  CategoriesSettingsState next = state();
  next.loading = runningLoads_ > 0;
  guard().setState(std::move(next));
}

QCoro::Task<void> CategoriesSettingsCubit::load() {
  const Run run = guard();
  if (!run) co_return;
  setLoading(+1);
  quelva::ListOptions options;
  options.params = quelva::Json::object();
  options.params.set(QStringLiteral("store_id"), storeId_);
  std::optional<QList<quelva::Category>> loaded;
  QList<quelva::UnreadableRecord> unreadable;
  std::exception_ptr failure;
  try {
    auto request = repository_.list(std::move(options), run.token());
    quelva::ListResponse<quelva::Category> reply = co_await std::move(request);
    loaded = std::move(reply.data);
    unreadable = std::move(reply.unreadable);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) co_return;
  // Read after the wait, not before: an overlapping load may have published meanwhile, and an
  // older copy would undo its list or its failure.
  CategoriesSettingsState next = state();
  if (loaded) {
    next.categories = std::move(*loaded);
    next.unreadable = std::move(unreadable);
  }
  if (failure) {
    qWarning().noquote() << "[CategoriesSettingsCubit] load failed:" << errorLogText(failure);
    next.loadFailure = failureReason(failure);
    // The same failure twice in a row may give equal reasons; the serial, 1 and then 2, still
    // tells them apart.
    ++next.loadFailureSerial;
  }
  // Counted down here and not through setLoading, so that the list, the failure and the flag go
  // out in one state.
  --runningLoads_;
  next.loading = runningLoads_ > 0;
  run.setState(std::move(next));
}

QCoro::Task<void> CategoriesSettingsCubit::create(quelva::CategoryCreate payload) {
  const Run run = guard();
  auto request = repository_.create(std::move(payload), {}, run.token());
  co_await std::move(request);
  if (!run) co_return;
  co_await load();
}

QCoro::Task<void> CategoriesSettingsCubit::update(QString id, quelva::CategoryUpdate payload) {
  const Run run = guard();
  auto request = repository_.update(std::move(payload), std::move(id), {}, run.token());
  co_await std::move(request);
  if (!run) co_return;
  co_await load();
}

QCoro::Task<void> CategoriesSettingsCubit::remove(QString id) {
  const Run run = guard();
  auto request = repository_.remove(std::move(id), run.token());
  co_await std::move(request);
  if (!run) co_return;
  co_await load();
}

}  // namespace ravureda

#include "moc_categories_settings_cubit.cpp"
