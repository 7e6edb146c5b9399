#pragma once
// A small summary of recent orders that the platform computes for a store, a
// product or a landing page: per row (a day, as the charts draw it) the
// completed, cancelled and other orders, plus a total and two times.
#include "quelva/core/json.h"
#include "quelva/core/record.h"

#include <QList>
#include <QString>

#include <array>
#include <cstddef>

namespace quelva {

struct LiteOrdersReport {
  // Completed, cancelled, other.
  using Row = std::array<qint64, 3>;

  // Both times stay in the platform's own form; the panels show them as
  // they come. Empty when not given.
  QString lastSync;
  QString lastItemDate;
  qint64 totalOrders = 0;
  QList<Row> rows;

  // The reply of a report request, any shape: its "lor", or "lor" of its
  // "data"; anything else gives the empty report. Never fails.
  [[nodiscard]] static LiteOrdersReport fromApiResponse(const Json& reply);
  // The report object itself, read tolerantly: camel-case keys first, then
  // the snake-case ones; what is missing or unusable reads as empty.
  [[nodiscard]] static LiteOrdersReport fromJson(const Json& report);
  // Each element gives exactly one row: a list (padded with 0 or cut to
  // three cells), an object ("completed", "cancelled" or "canceled", "rest"),
  // anything else [0, 0, 0].
  [[nodiscard]] static QList<Row> parseRows(const Json::Raw& rows);
  // One count: a number truncated toward zero, a text holding an integer, 0
  // for null and for anything else.
  [[nodiscard]] static qint64 cell(const Json::Raw& value);

  [[nodiscard]] bool isEmpty() const { return lastSync.isEmpty() && lastItemDate.isEmpty() && totalOrders == 0 && rows.isEmpty(); }
  // "LiteOrdersReport(lastSync: ..., lastItemDate: ..., totalOrders: 3, rows: [[1, 0, 2]])".
  [[nodiscard]] QString toString() const;

  bool operator==(const LiteOrdersReport&) const = default;
};

std::size_t qHash(const LiteOrdersReport& report, std::size_t seed = 0) noexcept;

namespace record {

// Lets records hold a report beside their own fields (`lor`, never part of
// their JSON): compared, hashed and shown, read tolerantly, and without a
// JSON form of its own, so it writes nothing but null.
template <>
struct Codec<LiteOrdersReport> {
  static LiteOrdersReport read(const Raw& v) { return LiteOrdersReport::fromJson(Json(v)); }
  static void write(Raw& out, const LiteOrdersReport&);
  static void text(QString& out, const LiteOrdersReport& v) { out += v.toString(); }
  static std::size_t hash(const LiteOrdersReport& v, std::size_t seed) { return qHash(v, seed); }
};

}  // namespace record
}  // namespace quelva
