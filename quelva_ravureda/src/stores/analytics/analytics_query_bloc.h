#pragma once
// One analytics query of a card of the analytics screen (orders by status,
// money over time, orders by wilaya). The screen folds its filters once per
// change or refresh and hands the record over with that fold's number; the
// card fetches again when the number changes. Latest wins: a newer fetch
// supersedes one under way, so an old slow reply never replaces newer figures.

#include "quelva/analytics/analytics.h"
#include "quelva/core/cancel_token.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/stores/analytics/order_analytics_filter.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace ravureda {

template <typename Reply>
struct AnalyticsQueryState {
  // The last successful reply; kept through failures.
  std::optional<Reply> data;
  bool loading = false;
  // Why the last request failed, worded when shown.
  std::optional<FailureReason> error;
  // Counts failures, so a view can tell a new one from the one it showed.
  int failures = 0;
  friend bool operator==(const AnalyticsQueryState&, const AnalyticsQueryState&) = default;
};

struct AnalyticsQueryFetch {
  OrderAnalyticsFilter filter;
  friend bool operator==(const AnalyticsQueryFetch&, const AnalyticsQueryFetch&) = default;
};

template <typename Reply>
class AnalyticsQueryBloc final : public Bloc<AnalyticsQueryState<Reply>, AnalyticsQueryFetch> {
  using Base = Bloc<AnalyticsQueryState<Reply>, AnalyticsQueryFetch>;

 public:
  using Query = std::function<QCoro::Task<Reply>(quelva::AnalyticsFilter filter, quelva::CancelToken token)>;

  // `defaultBack`: how far before now the range starts when the record has
  // no dates (it then ends now).
  AnalyticsQueryBloc(Query query, QString storeId, std::chrono::seconds defaultBack, QObject* parent = nullptr)
      : Base(AnalyticsQueryState<Reply>{}, EventOrder::latestWins, parent),
        query_(std::move(query)),
        storeId_(std::move(storeId)),
        defaultBack_(defaultBack) {}
  ~AnalyticsQueryBloc() override { this->close(); }

  void setStoreId(QString storeId) { storeId_ = std::move(storeId); }

 protected:
  QCoro::Task<void> handle(AnalyticsQueryFetch event, typename Base::Run run) override {
    AnalyticsQueryState<Reply> asking = this->state();
    asking.loading = true;
    asking.error.reset();
    run.setState(asking);
    const quelva::DateTime now = quelva::DateTime::now();
    const AnalyticsDateRange fallback{
        now.addMicroseconds(-std::chrono::duration_cast<std::chrono::microseconds>(defaultBack_).count()), now};
    std::optional<Reply> reply;
    std::exception_ptr failure;
    try {
      QCoro::Task<Reply> pending = query_(event.filter.toAnalyticsFilter(storeId_, fallback), run.token());
      reply = co_await std::move(pending);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!run) co_return;
    AnalyticsQueryState<Reply> next = this->state();
    next.loading = false;
    if (reply) {
      next.data = std::move(reply);
    } else {
      next.error = failureReason(failure);
      ++next.failures;
    }
    run.setState(next);
  }

 private:
  Query query_;
  QString storeId_;
  std::chrono::seconds defaultBack_;
};

}  // namespace ravureda
