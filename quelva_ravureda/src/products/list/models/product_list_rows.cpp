#include "quelva_ravureda/src/products/list/models/product_list_rows.h"

#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "timing/clock.h"

#include <QSet>

#include <chrono>
#include <cstdlib>

namespace ravureda {

namespace {

QString productRowKey(const ProductRef& product) { return product->id; }

QStringList productRowIds(const ProductList& products) {
  QStringList ids;
  ids.reserve(products.size());
  for (const ProductRef& product : products) ids.append(product->id);
  return ids;
}

QString productsIdsPreviewOf(const QStringList& ids) {
  if (ids.isEmpty()) return QStringLiteral("[]");
  if (ids.size() <= 3) return ids.join(u',');
  return ids[0] + u',' + ids[1] + QStringLiteral("..") + ids.last();
}

QString productsIntList(const QList<int>& values) {
  QStringList parts;
  for (const int value : values) parts.append(QString::number(value));
  return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

const QString kProductRowDuration = QString::number(RecordListEffects::kResizeDuration.count());

}  // namespace

std::unique_ptr<ProductListModel> makeProductListModel(QObject* parent) {
  auto model = std::make_unique<ProductListModel>(&productRowKey, parent);
  model->setDisplayText([](const ProductRef& product) { return product->name; });
  return model;
}

QString productsListIdsPreview(const ProductList& products) {
  return productsIdsPreviewOf(productRowIds(products));
}

QString productsListLogLine(qint64 nowMs, std::optional<qint64>& startMs, const QString& event,
                            const ProductsListLogEntries& entries) {
  if (!startMs) startMs = nowMs;
  QString line = QStringLiteral("[ProductsList] t=%1 tRel=%2ms event=%3")
                     .arg(QString::number(nowMs), QString::number(nowMs - *startMs), event);
  for (const auto& [key, value] : entries) line += u' ' + key + u'=' + value;
  return line;
}

ProductListSyncPlan planProductListSync(const QStringList& current, const QStringList& target) {
  using Path = ProductListSyncPlan::Path;
  ProductListSyncPlan plan;
  if (current == target) return plan;
  const qsizetype limit = kProductListMaxAnimatedChanges;
  // Lengths that differ by more than the limit are more changes than are
  // played, whatever the ids: only the counts the log reports are worked
  // out, from one set of the shorter list (ids are unique within a list).
  if (std::abs(current.size() - target.size()) > limit) {
    const bool currentShorter = current.size() < target.size();
    const QStringList& shorter = currentShorter ? current : target;
    const QStringList& longer = currentShorter ? target : current;
    qsizetype common = 0;
    if (!shorter.isEmpty()) {
      const QSet<QString> few(shorter.begin(), shorter.end());
      for (const QString& id : longer) common += few.contains(id) ? 1 : 0;
    }
    plan.path = Path::fullReplace;
    plan.removeCount = current.size() - common;
    plan.insertCount = target.size() - common;
    return plan;
  }
  if (current.isEmpty()) {
    plan.path = Path::emptyToFull;
    plan.insertCount = target.size();
    return plan;
  }
  const QSet<QString> targetSet(target.begin(), target.end());
  const QSet<QString> currentSet(current.begin(), current.end());
  for (int i = static_cast<int>(current.size()) - 1; i >= 0; --i)
    if (!targetSet.contains(current[i])) plan.removals.append(i);
  for (int j = 0; j < target.size(); ++j)
    if (!currentSet.contains(target[j])) plan.insertions.append(j);
  plan.removeCount = plan.removals.size();
  plan.insertCount = plan.insertions.size();
  if (plan.removeCount + plan.insertCount > limit)
    plan.path = Path::fullReplace;
  else if (target.isEmpty())
    plan.path = Path::fullReplaceClear;
  else
    plan.path = Path::removalsInsertions;
  return plan;
}

ProductListRows::ProductListRows(ProductListModel& model, RecordListEffects& effects)
    : model_(model), effects_(effects) {}

void ProductListRows::forget() {
  effects_.reset();
  model_.setRecords({});
}

QStringList ProductListRows::shownIds() const {
  QStringList ids;
  ids.reserve(model_.rowCount());
  const bool leaving = effects_.hasLeaving();
  for (int row = 0; row < model_.rowCount(); ++row)
    if (!leaving || !effects_.isLeaving(model_.idAt(row))) ids.append(model_.idAt(row));
  return ids;
}

void ProductListRows::log(const QString& event, const ProductsListLogEntries& entries) {
  const qint64 now =
      std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().wallNow().time_since_epoch()).count();
  const QString line = productsListLogLine(now, logStartMs_, event, entries);
  qCInfo(lcApp).noquote() << line;
  if (sink_) sink_(line);
}

RecordListSync ProductListRows::sync(const std::optional<ProductList>& target) {
  ++syncCount_;
  if (!target) return RecordListSync::unchanged;
  const QStringList current = shownIds();
  const QStringList targetIds = productRowIds(*target);
  log(QStringLiteral("sync_start"), {{QStringLiteral("sync"), QString::number(syncCount_)},
                                     {QStringLiteral("currentLen"), QString::number(current.size())},
                                     {QStringLiteral("targetLen"), QString::number(targetIds.size())},
                                     {QStringLiteral("listState"), QStringLiteral("mounted")},
                                     {QStringLiteral("currentIds"), productsIdsPreviewOf(current)},
                                     {QStringLiteral("targetIds"), productsIdsPreviewOf(targetIds)}});
  const ProductListSyncPlan plan = planProductListSync(current, targetIds);
  const RecordListSyncLimits limits{kProductListMaxAnimatedChanges};
  using Path = ProductListSyncPlan::Path;
  switch (plan.path) {
    case Path::noop:
      log(QStringLiteral("sync_path"),
          {{QStringLiteral("path"), QStringLiteral("noop")}, {QStringLiteral("reason"), QStringLiteral("current_eq_target")}});
      // Only changed values (an announced update) reach the rows.
      return syncRecordList<ProductRef>(model_, *target, &productRowKey, limits, &effects_);
    case Path::emptyToFull: {
      log(QStringLiteral("sync_path"), {{QStringLiteral("path"), QStringLiteral("empty_to_full_insert")},
                                        {QStringLiteral("count"), QString::number(targetIds.size())}});
      effects_.reset();
      model_.setRecords({});
      model_.insertRecords(0, *target);
      for (int i = 0; i < targetIds.size(); ++i) {
        effects_.rowInserted(targetIds[i]);
        log(QStringLiteral("insertItem"), {{QStringLiteral("index"), QString::number(i)},
                                           {QStringLiteral("id"), targetIds[i]},
                                           {QStringLiteral("duration_ms"), kProductRowDuration}});
      }
      effects_.playEntrances(targetIds);
      log(QStringLiteral("setState"), {{QStringLiteral("after"), QStringLiteral("empty_to_full_insert")}});
      return RecordListSync::animated;
    }
    case Path::fullReplace:
      log(QStringLiteral("sync_path"), {{QStringLiteral("path"), QStringLiteral("full_replace")},
                                        {QStringLiteral("toRemove"), QString::number(plan.removeCount)},
                                        {QStringLiteral("toInsert"), QString::number(plan.insertCount)},
                                        {QStringLiteral("resetCounter"), QString::number(generation_ + 1)}});
      break;
    case Path::fullReplaceClear:
      log(QStringLiteral("sync_path"), {{QStringLiteral("path"), QStringLiteral("full_replace_clear")},
                                        {QStringLiteral("reason"), QStringLiteral("removing_all")}});
      break;
    case Path::removalsInsertions: {
      log(QStringLiteral("sync_path"), {{QStringLiteral("path"), QStringLiteral("removals_insertions")},
                                        {QStringLiteral("toRemoveCount"), QString::number(plan.removals.size())},
                                        {QStringLiteral("toRemoveIndices"), productsIntList(plan.removals)}});
      for (const int d : plan.removals)
        log(QStringLiteral("removeItem"), {{QStringLiteral("index"), QString::number(d)},
                                           {QStringLiteral("id"), current[d]},
                                           {QStringLiteral("duration_ms"), kProductRowDuration}});
      for (const int j : plan.insertions)
        log(QStringLiteral("insertItem"), {{QStringLiteral("index"), QString::number(j)},
                                           {QStringLiteral("id"), targetIds[j]},
                                           {QStringLiteral("duration_ms"), kProductRowDuration}});
      const RecordListSync result = syncRecordList<ProductRef>(model_, *target, &productRowKey, limits, &effects_);
      if (result == RecordListSync::replaced) {
        // Kept rows in another order than the target's: nothing could be
        // played, so the rows are the target's at once.
        log(QStringLiteral("sync_path"), {{QStringLiteral("path"), QStringLiteral("full_replace")},
                                          {QStringLiteral("reason"), QStringLiteral("order_changed")},
                                          {QStringLiteral("resetCounter"), QString::number(generation_ + 1)}});
        ++generation_;
        effects_.reset();
        effects_.playEntrances(targetIds);
      } else {
        effects_.playEntrances(targetIds);
      }
      log(QStringLiteral("setState"), {{QStringLiteral("after"), QStringLiteral("removals_insertions")},
                                       {QStringLiteral("displayedLen"), QString::number(targetIds.size())}});
      return result;
    }
  }
  ++generation_;
  effects_.reset();
  // The holder keeps one product per id.
  model_.setUniqueRecords(*target);
  effects_.playEntrances(targetIds);
  return RecordListSync::replaced;
}

}  // namespace ravureda
