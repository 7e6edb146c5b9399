#pragma once
// The text form and the hash of the pages a list holder keeps (one list
// reply per page, first page first), shared by the list states.

#include "quelva/core/list_response.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ravureda {

template <typename Record>
using ListPages = QList<quelva::ListResponse<Record>>;

// "[ListResponse(data: [...], total: 2, currentPage: 1, perPage: 20)]", or
// "null" without pages.
template <typename Record>
QString listPagesText(const std::optional<ListPages<Record>>& pages) {
  if (!pages) return QStringLiteral("null");
  const auto number = [](const std::optional<qint64>& n) { return n ? QString::number(*n) : QStringLiteral("null"); };
  QStringList parts;
  for (const auto& page : *pages) {
    QStringList records;
    for (const Record& record : page.data) records.append(record.toString());
    parts.append(QStringLiteral("ListResponse(data: [%1], total: %2, currentPage: %3, perPage: %4)")
                     .arg(records.join(QStringLiteral(", ")), number(page.total), number(page.currentPage),
                          number(page.perPage)));
  }
  return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// `seed` combined with every record and the counts of every page.
template <typename Record>
size_t listPagesHash(const std::optional<ListPages<Record>>& pages, size_t seed) {
  if (!pages) return seed;
  for (const auto& page : *pages) {
    for (const Record& record : page.data) seed = qHash(record, seed);
    seed = qHashMulti(seed, page.total.value_or(-1), page.currentPage.value_or(-1), page.perPage.value_or(-1));
  }
  return seed;
}

}  // namespace ravureda
