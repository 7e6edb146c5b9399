#pragma once
#include "quelva/core/format_error.h"
#include "quelva/core/json.h"

#include <QList>

#include <optional>
#include <utility>

namespace quelva {

namespace list_detail {
// A list reply taken apart: its records in reply order, moved out of the
// reply rather than copied (a list of thousands included), and its paging
// numbers. Throws FormatException when the reply is neither a bare list nor
// an object with the list under "data" and an object under "meta".
struct Page {
  QList<Json> records;
  std::optional<qint64> total;
  std::optional<qint64> currentPage;
  std::optional<qint64> perPage;
};
[[nodiscard]] Page takePage(Json json);
}  // namespace list_detail

// One page of a list: the records in reply order and the paging numbers the
// server sent. Screens build their own (after inserting or removing a record);
// the reply holds no rule for asking further pages.
template <typename T>
struct ListResponse {
  QList<T> data;
  std::optional<qint64> total;
  std::optional<qint64> currentPage;
  std::optional<qint64> perPage;

  bool operator==(const ListResponse&) const = default;

  // Reads a bare JSON list (records only) or an object with the list under
  // "data" and the paging numbers under "meta". The first record the reader
  // rejects fails the whole reply.
  template <typename Reader>
  static ListResponse fromJson(Json json, Reader&& reader) {
    list_detail::Page page = list_detail::takePage(std::move(json));
    ListResponse out = withPaging(page);
    out.data.reserve(page.records.size());
    for (const Json& record : std::as_const(page.records)) out.data.append(reader(record));
    return out;
  }

  // The same, record by record: a record the reader rejects is left out and
  // handed to `refused(record, error)`; the others are kept. A reply that is
  // not a list page still fails as a whole.
  template <typename Reader, typename Refused>
  static ListResponse fromJsonKeepingReadable(Json json, Reader&& reader, Refused&& refused) {
    list_detail::Page page = list_detail::takePage(std::move(json));
    ListResponse out = withPaging(page);
    out.data.reserve(page.records.size());
    for (const Json& record : std::as_const(page.records)) {
      try {
        out.data.append(reader(record));
      } catch (const std::exception& error) {
        refused(record, error);
      }
    }
    return out;
  }

 private:
  static ListResponse withPaging(const list_detail::Page& page) {
    ListResponse out;
    out.total = page.total;
    out.currentPage = page.currentPage;
    out.perPage = page.perPage;
    return out;
  }
};

}  // namespace quelva
