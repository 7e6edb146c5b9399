#pragma once
// The records of a list reply, read from the reply's body as it came,
// record by record while the body is parsed (HttpResponse::decodeList):
// every reader here takes the reply, none a decoded tree, so that no list
// reply, whatever its length, stands whole as one tree beside its records. Such a tree, freed at once after
// tens of thousands of records were read from it, left its pages resident
// among the records kept (several kilobytes an order), and handing them back
// to the system locked the allocator against the window's thread.
#include "quelva/core/format_error.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json.h"

#include <QList>

#include <optional>
#include <utility>

namespace quelva {

namespace list_detail {
// The paging numbers of a list reply whose records were read out of it (its
// list left empty). Throws FormatException when the reply is neither a bare
// list nor an object with the list under "data" and an object under "meta".
struct Paging {
  std::optional<qint64> total;
  std::optional<qint64> currentPage;
  std::optional<qint64> perPage;
};
[[nodiscard]] Paging pagingOf(const Json& rest);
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
  // "data" and the paging numbers under "meta", from the reply's body as it
  // came (decoded before or not). The first record the reader rejects fails
  // the whole reply with the reader's own error.
  template <typename Reader>
  static ListResponse fromReply(HttpResponse& reply, Reader&& reader) {
    ListResponse out;
    reply.decodeList([&](Json&& record) { out.data.append(reader(record)); });
    out.takePaging(reply);
    return out;
  }

  // The same, record by record: a record the reader rejects is left out and
  // handed to `refused(record, error)`; the others are kept. A reply that is
  // not a list page still fails as a whole.
  template <typename Reader, typename Refused>
  static ListResponse fromReplyKeepingReadable(HttpResponse& reply, Reader&& reader, Refused&& refused) {
    ListResponse out;
    reply.decodeList([&](Json&& record) {
      try {
        out.data.append(reader(record));
      } catch (const std::exception& error) {
        refused(record, error);
      }
    });
    out.takePaging(reply);
    return out;
  }

  // The same, keeping every record that reads and naming each one that
  // does not in `unreadable` (logged by the caller).
  template <typename Reader>
  static ListResponse readEach(HttpResponse& reply, Reader&& reader) {
    QList<UnreadableRecord> unreadable;
    ListResponse out = fromReplyKeepingReadable(reply, std::forward<Reader>(reader),
                                                [&unreadable](const Json& record, const std::exception& error) {
                                                  unreadable.append(UnreadableRecord::of(record, error));
                                                });
    out.unreadable = std::move(unreadable);
    return out;
  }

 private:
  void takePaging(HttpResponse& reply) {
    const list_detail::Paging paging = list_detail::pagingOf(reply.takeData());
    total = paging.total;
    currentPage = paging.currentPage;
    perPage = paging.perPage;
  }
};

}  // namespace quelva
