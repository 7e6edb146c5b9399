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

// A record of a list reply that the reader refused: what names it (its id,
// and its "name" or "title" when it has one), where the reader stopped
// (`path`, such as "Product.status") and on which value (`value`, empty when
// the value is missing or of another kind), and the reader's own message.
struct UnreadableRecord {
  QString id;
  QString name;
  QString path;
  QString value;
  QString reason;
  bool operator==(const UnreadableRecord&) const = default;

  // The record's names and the reader's failure; `error` is the one the
  // reader threw.
  [[nodiscard]] static UnreadableRecord of(const Json& record, const std::exception& error);
};

// One page of a list: the records in reply order and the paging numbers the
// server sent. Screens build their own (after inserting or removing a record);
// the reply holds no rule for asking further pages.
template <typename T>
struct ListResponse {
  QList<T> data;
  std::optional<qint64> total;
  std::optional<qint64> currentPage;
  std::optional<qint64> perPage;
  // The records of the reply that did not read, in reply order (see
  // readEach): one record the program cannot read hides no other.
  QList<UnreadableRecord> unreadable;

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

  // The same, keeping every record that reads and naming each one that
  // does not in `unreadable` (logged by the caller).
  template <typename Reader>
  static ListResponse readEach(Json json, Reader&& reader) {
    QList<UnreadableRecord> unreadable;
    ListResponse out = fromJsonKeepingReadable(
        std::move(json), std::forward<Reader>(reader),
        [&unreadable](const Json& record, const std::exception& error) {
          unreadable.append(UnreadableRecord::of(record, error));
        });
    out.unreadable = std::move(unreadable);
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
