// A store's order activity that could not be read leaves a line in the log;
// one given up because its screen went (the fetch cancelled) leaves none:
// leaving the products list cancels a fetch for each of its rows.

#include "quelva_ravureda/src/stores/bloc/store_activity_bloc.h"

#include "quelva/core/http_error.h"
#include "tests/support/async_helpers.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

QCoro::Task<quelva::LiteOrdersReport> failWith(quelva::HttpError::Kind kind) {
  throw quelva::HttpError(kind, "GET", QUrl(QStringLiteral("http://127.0.0.1/v1/stores/sto_1/analytics/lor")),
                          QStringLiteral("no report"));
  co_return quelva::LiteOrdersReport{};
}

TEST(StoreActivityBlocLog, AFailureIsLoggedAndAFetchGivenUpIsNot) {
  const struct {
    quelva::HttpError::Kind kind;
    bool logged;
  } cases[] = {{quelva::HttpError::Kind::cancel, false},
               {quelva::HttpError::Kind::connectionError, true},
               {quelva::HttpError::Kind::timeout, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const quelva::HttpError::Kind kind = c.kind;
    StoreActivityBloc bloc([kind](QString, quelva::CancelToken) { return failWith(kind); });
    test_support::LogCapture log;
    bloc.add(activity_event::Fetch{QStringLiteral("sto_1")});
    ASSERT_TRUE(test_support::waitUntil([&] {
      const auto found = bloc.state().stores.constFind(QStringLiteral("sto_1"));
      return found != bloc.state().stores.constEnd() && found->status == StoreActivity::Status::failed;
    }));
    EXPECT_EQ(log.contains(QStringLiteral("order activity of a store could not be loaded")), c.logged);
  }
}

}  // namespace
}  // namespace ravureda
