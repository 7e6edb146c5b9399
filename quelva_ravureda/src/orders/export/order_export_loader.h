#pragma once
// Every order of a store that matches the orders screen's filters, fetched
// for an export page by page from the platform, in the platform's own order.

#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/orders/list/models/order_list_filters.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

namespace quelva {
class CancelToken;
class OrderRepository;
struct Order;
struct OrderListQuery;
}  // namespace quelva

namespace ravureda {

inline constexpr qint64 kExportPageSize = 100;
// The pause between two page requests, to spare the platform.
inline constexpr std::chrono::milliseconds kExportPagePause{100};

// The list request of one export page: the filters' own query values (not
// the search box's text), limit 100, the dates as the filters hold them
// (a local bound goes out without a zone), no ordering keys.
[[nodiscard]] quelva::OrderListQuery exportOrdersQuery(const QString& storeId, const OrderListFilters& filters,
                                                       qint64 page);

// Where the loading stands after each page.
struct ExportLoadProgress {
  qsizetype loaded = 0;
  std::optional<qint64> total;
  // Orders the reader refused so far: left out of the export.
  qsizetype unreadable = 0;
};

// A page that could not be fetched or read: its number and why, worded when
// shown.
class ExportPageException : public std::runtime_error {
 public:
  ExportPageException(qint64 page, std::exception_ptr failure);
  [[nodiscard]] qint64 page() const noexcept { return page_; }
  [[nodiscard]] const FailureReason& cause() const noexcept { return cause_; }

 private:
  qint64 page_;
  FailureReason cause_;
};

// The export was cancelled while it loaded.
class ExportCancelledException : public std::runtime_error {
 public:
  ExportCancelledException() : std::runtime_error("export cancelled") {}
};

// Fetches page 1, 2, ... until the reply's paging says there is no more
// (current page times page size reaches the total). A reply without any
// paging (a bare list) ends the loop when it brings fewer orders than asked
// for, more than asked for (the platform ignored the limit and sent all),
// or none that an earlier page did not bring. A paged reply without its
// total or page size fails that page. `onPage` runs after each page;
// `cancelled` is asked after every wait, and a true answer throws
// ExportCancelledException. `token` cancels the running request.
QCoro::Task<QList<quelva::Order>> loadAllOrdersForExport(quelva::OrderRepository& repository, QString storeId,
                                                         OrderListFilters filters,
                                                         std::function<void(const ExportLoadProgress&)> onPage,
                                                         std::function<bool()> cancelled,
                                                         std::optional<quelva::CancelToken> token);

}  // namespace ravureda
