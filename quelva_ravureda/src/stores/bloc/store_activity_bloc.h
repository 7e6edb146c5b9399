#pragma once
// The order activity of the merchant's stores (the platform's lite orders
// report), for the small charts on the store cards. One holder for the whole
// run: a store's report is asked for once, however often its cards are built
// again (the stores list, the shell's stores column), until Reload.
//
// Events are handled in order; a fetch of a store already asked for is
// refused when it arrives.

#include "quelva/reports/lite_orders_report.h"
#include "quelva_ravureda/src/core/bloc.h"

#include "quelva/core/cancel_token.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <variant>

namespace quelva {
class ProductLandingPageRepository;
class StoreRepository;
}

namespace ravureda {

struct StoreActivity {
  enum class Status { loading, loaded, failed };
  Status status = Status::loading;
  quelva::LiteOrdersReport report;
  friend bool operator==(const StoreActivity&, const StoreActivity&) = default;
};

struct StoreActivityState {
  // By store id; a store not there was never asked for.
  QMap<QString, StoreActivity> stores;
  friend bool operator==(const StoreActivityState&, const StoreActivityState&) = default;
};

namespace activity_event {
struct Fetch {
  QString storeId;
  friend bool operator==(const Fetch&, const Fetch&) = default;
};
// Forgets every report: the next card of each store asks again.
struct Reload {
  friend bool operator==(const Reload&, const Reload&) = default;
};
// Asks for one report again, kept or not.
struct Refresh {
  QString storeId;
  friend bool operator==(const Refresh&, const Refresh&) = default;
};
}  // namespace activity_event

using StoreActivityEvent = std::variant<activity_event::Fetch, activity_event::Reload, activity_event::Refresh>;

class StoreActivityBloc final : public Bloc<StoreActivityState, StoreActivityEvent> {
  Q_OBJECT

 public:
  using ReportFetch =
      std::function<QCoro::Task<quelva::LiteOrdersReport>(QString key, quelva::CancelToken token)>;

  // `stores` outlives the holder.
  explicit StoreActivityBloc(quelva::StoreRepository& stores, QObject* parent = nullptr);
  // The reports of other keys through `fetch` (a store's products, by
  // product id); the state's map is by those keys.
  explicit StoreActivityBloc(ReportFetch fetch, QObject* parent = nullptr);
  ~StoreActivityBloc() override;

  // The reports of a store's landing pages, by landing page id.
  [[nodiscard]] static ReportFetch landingPageReports(quelva::ProductLandingPageRepository& pages, QString storeId);

  // A new request of `key`'s report apart from the state (the eight-day
  // panel's refresh keeps its own copy); fails as the request does, and is
  // cancelled when the holder closes.
  QCoro::Task<quelva::LiteOrdersReport> request(QString key);

 protected:
  QCoro::Task<void> handle(StoreActivityEvent event, Run run) override;
  bool admit(const StoreActivityEvent& event) override;

 private:
  QCoro::Task<void> fetch(Run run, QString storeId);

  ReportFetch fetch_;
  // Asked for and not forgotten, including fetches still queued.
  QSet<QString> asked_;
};

}  // namespace ravureda
