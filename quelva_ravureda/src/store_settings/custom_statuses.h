#pragma once
// The rules of the store's own order statuses, apart from any view: the
// reference by which one status names another, the summary line of a row,
// the list after a drag, an edit or a deletion, the starter template, and
// the configuration each change sends.

#include "quelva/stores/store_configs.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace ravureda {

class Translations;

using CustomStatuses = QList<quelva::CustomStatusMapping>;

// The trimmed code when it is not empty, else the trimmed name.
[[nodiscard]] QString customStatusWorkflowRef(const quelva::CustomStatusMapping& status);
// The name of the first status whose reference is `ref`; else `ref` itself.
[[nodiscard]] QString customStatusRefLabel(const QString& ref, const CustomStatuses& statuses);
// "Status: accepted • Delivery: pending • ..." in the tables' language, or
// "No mapping" when the status has no link, code or next step.
[[nodiscard]] QString customStatusSummary(const quelva::CustomStatusMapping& status, const CustomStatuses& statuses,
                                          const Translations& texts);
// The summaries of one list, each reference looked up in a table made once
// for the list; a summary is worded when asked for, so that a long list
// words only the rows it builds.
class CustomStatusSummaries {
 public:
  explicit CustomStatusSummaries(const CustomStatuses& statuses);
  [[nodiscard]] QString of(const quelva::CustomStatusMapping& status, const Translations& texts) const;

 private:
  QHash<QString, QString> names_;
};
// The summaries of the whole list, in its order.
[[nodiscard]] QStringList customStatusSummaries(const CustomStatuses& statuses, const Translations& texts);

// The list with the status at `from` dropped into gap `to` (gaps counted
// while the list still holds it: 0 before the first row, size() after the
// last). Indexes outside the list leave it unchanged.
[[nodiscard]] CustomStatuses customStatusesAfterDrag(CustomStatuses statuses, int from, int to);
// Every status named like `name` removed.
[[nodiscard]] CustomStatuses customStatusesWithout(CustomStatuses statuses, const QString& name);
// `status` appended (no index) or at `index`; unchanged when the index is
// no longer in the list.
[[nodiscard]] CustomStatuses customStatusesWith(CustomStatuses statuses, std::optional<qsizetype> index,
                                                const quelva::CustomStatusMapping& status);
// The status at `index` with `enabled` set; unchanged outside the list.
[[nodiscard]] CustomStatuses customStatusesEnabled(CustomStatuses statuses, qsizetype index, bool enabled);

// The 13 statuses of the starter template, enabled, without next steps.
[[nodiscard]] CustomStatuses customStatusTemplate();

// The stored configuration, or for a store without one "DZD" and nothing
// else (the switch `enabledWhenNew`), with the statuses or the switch
// replaced.
[[nodiscard]] quelva::StoreConfigs customStatusConfigsWith(const std::optional<quelva::StoreConfigs>& stored,
                                                           const CustomStatuses& statuses, bool enabledWhenNew = false);
[[nodiscard]] quelva::StoreConfigs customStatusSwitchConfigs(const std::optional<quelva::StoreConfigs>& stored,
                                                             bool enabled);

}  // namespace ravureda
