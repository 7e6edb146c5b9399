#pragma once
#include "quelva/core/format_error.h"
#include "quelva/core/json.h"

#include <QList>

#include <optional>

namespace quelva {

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
    return readPage(std::move(json), [&](ListResponse& out, Json::Raw& list) {
      out.data.reserve(static_cast<qsizetype>(list.size()));
      for (auto& element : list) {
        const Json record(std::move(element));
        out.data.append(reader(record));
      }
    });
  }

  // The same, record by record: a record the reader rejects is left out and
  // handed to `refused(record, error)`; the others are kept. A reply that is
  // not a list page still fails as a whole.
  template <typename Reader, typename Refused>
  static ListResponse fromJsonKeepingReadable(Json json, Reader&& reader, Refused&& refused) {
    return readPage(std::move(json), [&](ListResponse& out, Json::Raw& list) {
      out.data.reserve(static_cast<qsizetype>(list.size()));
      for (auto& element : list) {
        const Json record(std::move(element));
        try {
          out.data.append(reader(record));
        } catch (const std::exception& error) {
          refused(record, error);
        }
      }
    });
  }

 private:
  // The reply is the caller's to give up: each record's tree moves to the
  // reader instead of being copied, a list of thousands included.
  template <typename ReadAll>
  static ListResponse readPage(Json json, ReadAll&& readList) {
    ListResponse out;
    const auto readAll = [&](Json::Raw& list) { readList(out, list); };
    if (json.isArray()) {
      readAll(json.raw());
      return out;
    }
    if (!json.isObject())
      throw FormatException(QStringLiteral("A list reply must be a list or an object, got %1").arg(json.kindName()));
    Json::Raw& raw = json.raw();
    const auto member = [&raw](const char* key) -> Json::Raw* {
      const auto found = raw.find(key);
      return found == raw.end() ? nullptr : &*found;
    };
    Json::Raw* data = member("data");
    if (!data || !data->is_array())
      throw FormatException(QStringLiteral("A list reply must hold a list under \"data\", got %1")
                                .arg(data ? Json::kindName(*data) : Json::kindName(Json::Raw())));
    const Json meta = member("meta") ? Json(*member("meta")) : Json();
    if (!meta.isObject())
      throw FormatException(QStringLiteral("A list reply must hold an object under \"meta\", got %1").arg(meta.kindName()));
    const auto paging = [&](const char* key) -> std::optional<qint64> {
      const Json value = meta.value(QString::fromLatin1(key));
      if (value.isNull()) return std::nullopt;
      if (!value.isInteger())
        throw FormatException(QStringLiteral("\"meta.%1\" of a list reply must be an integer, got %2")
                                  .arg(QString::fromLatin1(key), value.kindName()));
      return value.toInt();
    };
    out.total = paging("total");
    out.currentPage = paging("currentPage");
    out.perPage = paging("perPage");
    readAll(*data);
    return out;
  }
};

}  // namespace quelva
