/*
 * Builds the request for one export page and walks the pages in a coroutine until the paging, or a
 * bare list's contents, shows the end. Each reply's orders are moved into one growing list,
 * progress is reported, and a short pause comes before the next request. A failure in a page
 * leaves as ExportPageException with its number, while a cancellation passes through unwrapped.
 */
#include "quelva_ravureda/src/orders/export/order_export_loader.h"

#include "quelva/core/http_client.h"
#include "quelva/orders/order_repository.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "timing/clock.h"

#include <QSet>

#include <functional>

namespace ravureda {

quelva::OrderListQuery exportOrdersQuery(const QString& storeId, const OrderListFilters& filters, qint64 page) {
  // This event only carries the store, filters and page into ordersListQuery; its other fields
  // keep their defaults.
  orders_event::Load load;
  load.storeId = storeId;
  load.filters = filters;
  load.page = page;
  // The screen's list request, less what an export does not send.
  quelva::OrderListQuery query = ordersListQuery(load);
  query.limit = kExportPageSize;
  query.createdAfter = filters.createdAfter;
  query.createdBefore = filters.createdBefore;
  query.params.remove(QStringLiteral("orderBy[column]"));
  query.params.remove(QStringLiteral("orderBy[direction]"));
  return query;
}

ExportPageException::ExportPageException(qint64 page, std::exception_ptr failure)
    : std::runtime_error(errorLogText(failure).toStdString()), page_(page), cause_(failureReason(failure)) {}

// The coroutine owns its by-value arguments across each wait, but `repository` is a reference, so
// the caller must keep it alive until the task ends.
QCoro::Task<QList<quelva::Order>> loadAllOrdersForExport(quelva::OrderRepository& repository, QString storeId,
                                                         OrderListFilters filters,
                                                         std::function<void(const ExportLoadProgress&)> onPage,
                                                         std::function<bool()> cancelled,
                                                         std::optional<quelva::CancelToken> token) {
  const std::function stopIfCancelled = [&cancelled] {
    if (cancelled && cancelled()) throw ExportCancelledException();
  };
  QList<quelva::Order> result;
  QSet<QString> seen;
  qint64 page = 1;
  qsizetype unreadable = 0;
  while (true) {
    bool more = false;
    std::exception_ptr failure;
    try {
      const quelva::OrderListQuery query = exportOrdersQuery(storeId, filters, page);
      auto request = repository.list(query, token);
      quelva::OrderListPage reply = co_await std::move(request);
      stopIfCancelled();
      // Bare means that all three paging values are absent; a reply with just some of them fails
      // below as a format error.
      const bool bare = !reply.currentPage && !reply.total && !reply.perPage;
      if (!bare && (!reply.currentPage || !reply.total || !reply.perPage))
        throw quelva::FormatException(QStringLiteral("A paged order list must give its page, total and page size"));
      const qsizetype count = reply.data.size();
      qsizetype fresh = 0;
      for (quelva::Order& order : reply.data) {
        // A bare list may be the whole list again for every page number.
        if (bare && seen.contains(order.id)) continue;
        // The id must be recorded before the order is moved from.
        if (bare) seen.insert(order.id);
        result.append(std::move(order));
        ++fresh;
      }
      if (bare)
        more = count == kExportPageSize && fresh > 0;
      else
        // An empty page ends the loop too: a platform that kept answering
        // the same page number with a larger total would never stop.
        more = count > 0 && *reply.currentPage * *reply.perPage < *reply.total;
      unreadable += reply.unreadable.size();
      if (onPage) onPage(ExportLoadProgress{result.size(), reply.total, unreadable});
    } catch (const ExportCancelledException&) {
      throw;
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      // Cancelling can itself make the request fail, so this check comes first and reports a
      // cancellation, not a broken page.
      stopIfCancelled();
      throw ExportPageException(page, failure);
    }
    if (!more) break;
    co_await timing::clock().sleep(kExportPagePause);
    stopIfCancelled();
    ++page;
  }
  co_return result;
}

}  // namespace ravureda
