#pragma once
// One paged list of one platform resource: the records that have arrived,
// the paging position, the server's total, the search text and saved filter,
// and a load status. Views render state(); screens keep it current with
// realtime changes through addItem, replaceItem and removeItemById.
//
// One list, one truth: a record is listed once, by its id. A list that
// follows its repository's creates (followCreates) shows a record created
// anywhere in the program (a wizard, a dialog, the screen's own duplicate) as
// soon as the platform has answered the create, without waiting for the
// realtime echo; the echo, through addItem, then replaces the listed record
// instead of adding it a second time.
//
// Latest wins: a load, a next page or a start-over (new filters, a search,
// a refresh) supersedes the one under way; the superseded request is
// cancelled and nothing it still brings reaches the list, so a late reply of
// an earlier search never replaces the records of a later one. A next page
// is refused while a load runs, before the first reply and once every record
// has arrived.
//
// The operations only queue their work (see Bloc); failures are recorded as
// status error with the failure's reason, worded by the view that shows it
// (failureText, in the language of then), and reach the developer log.
//
// Repo needs list(quelva::ListOptions, std::optional<quelva::CancelToken>)
// returning QCoro::Task<quelva::ListResponse<T>>; every T has a text `id`.
// The coroutines live in resource_controller_impl.h: a list's own .cpp
// instantiates the controller once.

#include "quelva/core/json.h"
#include "quelva/core/list_response.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/resource/resource_filters.h"
#include "quelva_ravureda/src/core/resource/shared_record_list.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace ravureda {

enum class ResourceStatus { initial, loading, success, error };
// "ResourceStatus." followed by the value's name.
[[nodiscard]] QString resourceStatusText(ResourceStatus status);

template <typename T>
struct ResourceListState {
  ResourceStatus status = ResourceStatus::initial;
  // Absent: nothing has arrived since the last start-over. The records are
  // shared between states, so a realtime change of one record copies none
  // of the others.
  std::optional<SharedRecordList<T>> items;
  int page = 1;  // the last page asked for, from 1
  int limit = 10;
  ResourceFilters filters;
  // As the server last reported it (0 when it reported none), adjusted by
  // local additions and removals.
  qint64 total = 0;
  // Why the last load failed while status is error; worded when shown.
  std::optional<FailureReason> error;
  // The records of the pages loaded that this program could not read; the
  // server's total counts them.
  QList<quelva::UnreadableRecord> unreadable;

  [[nodiscard]] bool hasMore() const { return items && items->size() + unreadable.size() < total; }
  bool operator==(const ResourceListState&) const = default;
};

namespace resource_event {
struct Load {};
struct LoadMore {};
// Page 1 again with these filters and no records until the reply.
struct StartOver {
  ResourceFilters filters;
};
}  // namespace resource_event

using ResourceEvent = std::variant<resource_event::Load, resource_event::LoadMore, resource_event::StartOver>;

template <typename Repo, typename T, typename Create = void, typename Update = void>
class ResourceController final : public Bloc<ResourceListState<T>, ResourceEvent> {
  using Base = Bloc<ResourceListState<T>, ResourceEvent>;
  using typename Base::Run;

 public:
  // `params`: fixed query parameters over every request (a fixed "limit" or
  // "q" replaces the controller's). Requests nothing yet.
  explicit ResourceController(Repo& repository, quelva::Json params = quelva::Json::object(), QObject* parent = nullptr);

  [[nodiscard]] Repo& repository() const { return *repository_; }
  [[nodiscard]] const quelva::Json& params() const { return params_; }

  // Right after construction; other lists use 20 and 40.
  void setLimit(int limit);

  // The current page again, replacing the records.
  void load() { this->add(resource_event::Load{}); }
  // The next page, appended.
  void loadMore() { this->add(resource_event::LoadMore{}); }
  // Page 1 again, without records until the reply.
  void refresh() { this->add(resource_event::StartOver{wanted_}); }
  void setFilters(ResourceFilters filters);
  // An absent search counts as the empty text; the same text does nothing.
  void setSearch(std::optional<QString> search);
  void clearFilters() { setFilters(ResourceFilters()); }

  // Records the repository creates from now on join the list at once when
  // `belongs` takes them (the list's store, its product); none: every one.
  // A later call replaces the earlier filter.
  void followCreates(std::function<bool(const T&)> belongs)
    requires requires(Repo& repository) { repository.modelCreateStream(); };

  // Local changes, for realtime events and for the screen's own edits.
  // addItem puts a record not listed first and counts it; a record whose id
  // is listed replaces that one where it stands. replaceItem and
  // removeItemById change only a loaded record of that id.
  void addItem(const T& record);
  void replaceItem(const T& record);
  void removeItemById(const QString& id);

  // The query of a request for `page`: the filters' parameters, "page",
  // "limit", then the fixed parameters over them.
  [[nodiscard]] quelva::Json queryFor(int page) const;

 protected:
  QCoro::Task<void> handle(ResourceEvent event, Run run) override;
  bool admit(const ResourceEvent& event) override;

 private:
  QCoro::Task<void> fetch(Run run, int page, bool append);

  Repo* repository_;
  quelva::Json params_;
  QMetaObject::Connection createdListener_;
  // The filters of the newest start-over asked for, which setSearch compares
  // against before the state has caught up.
  ResourceFilters wanted_;
};

}  // namespace ravureda
