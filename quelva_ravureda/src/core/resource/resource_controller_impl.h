/*
 * An event is judged by admit, carried out by handle, which publishes the loading state, and
 * finished by fetch, which awaits the repository and publishes rows or an error through the same
 * run. Record edits and setLimit bypass that path: they copy the state, change the copy and set it
 * through guard(). wanted_ holds the filters last asked for and can be ahead of those in the
 * state, which change only once handle runs.
 */
#pragma once
// The coroutines of ResourceController; only the .cpp that instantiates a
// controller includes this.

#include "quelva/core/model_repository.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/resource/resource_controller.h"

#include <exception>

namespace ravureda {

template <typename Repo, typename T, typename C, typename U>
ResourceController<Repo, T, C, U>::ResourceController(Repo& repository, quelva::Json params, QObject* parent)
    : Base(ResourceListState<T>{}, EventOrder::latestWins, parent), repository_(&repository), params_(std::move(params)) {}

// Starts no load: the rows stay, and the new limit counts from the next fetch on.
template <typename Repo, typename T, typename C, typename U>
void ResourceController<Repo, T, C, U>::setLimit(int limit) {
  auto next = this->state();
  next.limit = limit;
  this->guard().setState(std::move(next));
}

template <typename Repo, typename T, typename C, typename U>
void ResourceController<Repo, T, C, U>::setFilters(ResourceFilters filters) {
  this->add(resource_event::StartOver{std::move(filters)});
}

template <typename Repo, typename T, typename C, typename U>
void ResourceController<Repo, T, C, U>::setSearch(std::optional<QString> search) {
  const QString given = search.value_or(QString());
  // No search and an empty search count as the same. The comparison is with wanted_, not the
  // state, so a search still waiting for its load is not asked for twice.
  if (given == wanted_.searchQuery().value_or(QString())) return;
  // The text is passed even when empty, because copyWith would take an absent one as "keep the old
  // search". The saved filter is left out and so stays.
  setFilters(wanted_.copyWith(given));
}

template <typename Repo, typename T, typename C, typename U>
void ResourceController<Repo, T, C, U>::followCreates(std::function<bool(const T&)> belongs)
  requires requires(Repo& repository) { repository.modelCreateStream(); }
{
  // A second call replaces the first; with both listeners connected, a record refused by the new
  // predicate could still enter through the old one.
  QObject::disconnect(createdListener_);
  createdListener_ = repository_->modelCreateStream().listen(this, [this, belongs = std::move(belongs)](const T& record) {
    if (!belongs || belongs(record)) addItem(record);
  });
}

template <typename Repo, typename T, typename C, typename U>
void ResourceController<Repo, T, C, U>::addItem(const T& record) {
  const auto& items = this->state().items;
  if (items) {
    for (qsizetype i = 0; i < items->size(); ++i)
      if ((*items)[i].id == record.id) {
        // A record already listed is updated where it stands, and total stays as it was.
        replaceItem(record);
        return;
      }
  }
  auto next = this->state();
  if (!next.items) next.items.emplace();
  next.items->prepend(record);
  // The new row counts on both sides: 20 rows of 45 become 21 of 46, so admit still sees 25 to
  // come.
  next.total += 1;
  this->guard().setState(std::move(next));
}

template <typename Repo, typename T, typename C, typename U>
void ResourceController<Repo, T, C, U>::replaceItem(const T& record) {
  const auto& items = this->state().items;
  if (!items) return;
  for (qsizetype i = 0; i < items->size(); ++i) {
    if ((*items)[i].id != record.id) continue;
    auto next = this->state();
    // Only this position gets a new pointer; the other records stay shared with the previous
    // state.
    next.items->replace(i, record);
    this->guard().setState(std::move(next));
    return;
  }
}

template <typename Repo, typename T, typename C, typename U>
void ResourceController<Repo, T, C, U>::removeItemById(const QString& id) {
  const auto& items = this->state().items;
  if (!items) return;
  for (qsizetype i = 0; i < items->size(); ++i) {
    if ((*items)[i].id != id) continue;
    auto next = this->state();
    next.items->removeAt(i);
    // total can be lower than the row count, since a reply without a total stores 0; removing a
    // row then must not give -1.
    next.total = std::max<qint64>(0, next.total - 1);
    this->guard().setState(std::move(next));
    return;
  }
}

template <typename Repo, typename T, typename C, typename U>
quelva::Json ResourceController<Repo, T, C, U>::queryFor(int page) const {
  // Filters and limit come from the state, so handle has to publish new filters before fetch
  // builds the query.
  quelva::Json query = this->state().filters.toQueryParams();
  query.set(QStringLiteral("page"), page);
  query.set(QStringLiteral("limit"), this->state().limit);
  quelva::mergeParams(query, params_);
  return query;
}

template <typename Repo, typename T, typename C, typename U>
bool ResourceController<Repo, T, C, U>::admit(const ResourceEvent& event) {
  if (const auto* startOver = std::get_if<resource_event::StartOver>(&event)) {
    // Noted on admission rather than in handle, so that a setSearch that follows builds on these
    // filters even before their load begins.
    wanted_ = startOver->filters;
    return true;
  }
  if (std::holds_alternative<resource_event::LoadMore>(event)) {
    const auto& s = this->state();
    // A next page never supersedes a load that is under way or queued.
    return !this->isBusy() && s.items && s.items->size() < s.total && s.status != ResourceStatus::loading;
  }
  return true;
}

template <typename Repo, typename T, typename C, typename U>
QCoro::Task<void> ResourceController<Repo, T, C, U>::handle(ResourceEvent event, Run run) {
  auto next = this->state();
  if (auto* startOver = std::get_if<resource_event::StartOver>(&event)) {
    next.filters = std::move(startOver->filters);
    next.page = 1;
    next.items.reset();
  } else if (std::holds_alternative<resource_event::LoadMore>(event)) {
    next.page += 1;
  }
  const bool append = std::holds_alternative<resource_event::LoadMore>(event);
  // Taken out now, because next is moved into the state below.
  const int page = next.page;
  next.status = ResourceStatus::loading;
  run.setState(std::move(next));
  co_await fetch(run, page, append);
}

template <typename Repo, typename T, typename C, typename U>
QCoro::Task<void> ResourceController<Repo, T, C, U>::fetch(Run run, int page, bool append) {
  quelva::ListOptions options;
  options.page = page;
  options.limit = this->state().limit;
  options.params = queryFor(page);
  std::optional<quelva::ListResponse<T>> reply;
  std::exception_ptr failure;
  try {
    auto task = repository_->list(std::move(options), run.token());
    reply = co_await std::move(task);
  } catch (const std::exception&) {
    // Kept instead of handled here, so that the run check below covers replies and failures alike.
    failure = std::current_exception();
  }
  if (!run) co_return;
  // Read afresh after the wait: a copy from before it would undo records added, replaced or
  // removed meanwhile.
  auto next = this->state();
  if (failure) {
    // Takes back the step made in handle: page 2 went to 3 for this request and returns to 2, so
    // the next LoadMore asks for 3 again.
    if (append) next.page -= 1;
    next.status = ResourceStatus::error;
    next.error = failureReason(failure);
    run.setState(std::move(next));
    // The error state has to be set before this, as nothing after the rethrow runs.
    std::rethrow_exception(failure);
  }
  if (!append) {
    next.items = SharedRecordList<T>(reply->data);
    next.unreadable = reply->unreadable;
    // A missing total becomes 0, and admit then refuses further pages, since no row count is below
    // 0.
    next.total = reply->total.value_or(0);
  } else if (!reply->data.isEmpty() || !reply->unreadable.isEmpty()) {
    next.items->append(reply->data);
    next.unreadable.append(reply->unreadable);
    next.total = reply->total.value_or(0);
  } else {
    // An empty page while the total still promised more: take what has
    // arrived as the whole list, so a view that pages on its last row stops.
    next.total = next.items->size() + next.unreadable.size();
  }
  next.status = ResourceStatus::success;
  next.error.reset();
  run.setState(std::move(next));
}

}  // namespace ravureda
