#pragma once
// The two file forms of an orders export, read by spreadsheets and other
// tools: CSV with Arabic column headers and status labels, and JSON objects
// with English keys. Both are written exactly as other readers of these
// files expect them; only the CSV's text cells that a spreadsheet would run
// as a formula are changed (see appendCsvTextField).

#include "quelva_ravureda/src/orders/list/bloc/orders_state.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <optional>

namespace quelva {
class DateTime;
}

namespace ravureda {

enum class ExportFormat { csv, json };

// A header row and one row per order, 24 fields each, fields separated by
// ",", rows by CR LF, no line end after the last row. Numbers stand as the
// reply gave them (1500 and 1500.0 stay apart); the date is the creation
// time as held, without a zone conversion.
[[nodiscard]] QString ordersToCsv(const OrderList& orders);
// The array of order objects, indented by two spaces, no final line end.
[[nodiscard]] QString ordersToJson(const OrderList& orders);
// The file's bytes in UTF-8 without a byte-order mark.
[[nodiscard]] QByteArray exportFileContent(const OrderList& orders, ExportFormat format);

// A file's bytes made on a worker thread: the window thread stops it and
// reads how many orders it has written, both at any time.
struct ExportWriting {
  std::atomic<bool> stop{false};
  std::atomic<qsizetype> written{0};
};
// The same, counting each order into `writing`; none once `writing.stop`
// holds (read between two orders).
[[nodiscard]] std::optional<QByteArray> exportFileContent(const OrderList& orders, ExportFormat format,
                                                          ExportWriting& writing);

// "orders_" + `at` as yyyyMMdd_HHmmss in local time + ".csv" or ".json".
[[nodiscard]] QString exportFileName(const quelva::DateTime& at, ExportFormat format);
// "text/csv" or "application/json".
[[nodiscard]] QString exportMimeType(ExportFormat format);
// "csv" or "json".
[[nodiscard]] QString exportExtension(ExportFormat format);

}  // namespace ravureda
