/*
 * Brings the table's rows in line with the product list it should show, and logs the steps. sync()
 * compares the ids of the rows on display with the target's, lets planProductListSync choose a
 * path, and then edits the model or replaces its content, while the effects object plays the
 * entrances. Rows still on their way out remain in the model but do not count as shown. Id lists
 * are passed as a size and an accessor that reads in place, so they hold only while the list or
 * model behind them is unchanged.
 */
#include "quelva_ravureda/src/products/list/models/product_list_rows.h"

#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "timing/clock.h"

#include <QSet>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace ravureda {

namespace {

QString productRowKey(const ProductRef& product) { return product->id; }

// The accessor refers to `products` and copies nothing: the caller's list must outlive the result.
ProductListIds productRowIds(const ProductList& products) {
  return {products.size(), [&products](qsizetype i) -> const QString& { return products[i]->id; }};
}

// Up to three ids are given in full; a, b, c, d, e becomes a,b..e.
QString productsIdsPreviewOf(const ProductListIds& ids) {
  if (ids.size == 0) return QStringLiteral("[]");
  if (ids.size <= 3) {
    QString joined = ids.at(0);
    for (qsizetype i = 1; i < ids.size; ++i) joined += u',' + ids.at(i);
    return joined;
  }
  return ids.at(0) + u',' + ids.at(1) + QStringLiteral("..") + ids.at(ids.size - 1);
}

// The first ids, at most `count`: the rows whose entrances may play.
QStringList productsFirstIds(const ProductListIds& ids, qsizetype count) {
  QStringList first;
  first.reserve(std::min(count, ids.size));
  for (qsizetype i = 0; i < std::min(count, ids.size); ++i) first.append(ids.at(i));
  return first;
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

QString productsListIdsPreview(const ProductList& products) { return productsIdsPreviewOf(productRowIds(products)); }

QString productsListLogLine(qint64 nowMs, std::optional<qint64>& startMs, const QString& event,
                            const ProductsListLogEntries& entries) {
  // The first line sets the start, so its tRel is 0; with a start of 1000, a line at 1250 gets
  // tRel=250ms.
  if (!startMs) startMs = nowMs;
  QString line = QStringLiteral("[ProductsList] t=%1 tRel=%2ms event=%3")
                     .arg(QString::number(nowMs), QString::number(nowMs - *startMs), event);
  for (const auto& [key, value] : entries) line += u' ' + key + u'=' + value;
  return line;
}

// Decides how to get from one id list to the other by the cheapest test that settles it: equal
// lists, then lengths too far apart, then an empty start, and only then two sets to find the
// single rows. The index lists are filled in that last case alone; the counts are worked out in
// all but the first.
ProductListSyncPlan planProductListSync(const ProductListIds& current, const ProductListIds& target) {
  using Path = ProductListSyncPlan::Path;
  ProductListSyncPlan plan;
  // Order counts here: the same ids in another order are not equal. They end as removalsInsertions
  // with no removals and no insertions, and sync() learns of the move from the result of
  // syncRecordList.
  const auto same = [&] {
    if (current.size != target.size) return false;
    for (qsizetype i = 0; i < current.size; ++i)
      if (current.at(i) != target.at(i)) return false;
    return true;
  };
  if (same()) return plan;
  const qsizetype limit = kProductListMaxAnimatedChanges;
  const auto setOf = [](const ProductListIds& ids) {
    QSet<QString> set;
    set.reserve(ids.size);
    for (qsizetype i = 0; i < ids.size; ++i) set.insert(ids.at(i));
    return set;
  };
  // Lengths that differ by more than the limit are more changes than are
  // played, whatever the ids: only the counts the log reports are worked
  // out, from one set of the shorter list (ids are unique within a list).
  if (std::abs(current.size - target.size) > limit) {
    const bool currentShorter = current.size < target.size;
    const ProductListIds& shorter = currentShorter ? current : target;
    const ProductListIds& longer = currentShorter ? target : current;
    // A narrowing or a widening keeps the shorter list's ids in their
    // order: one walk down both finds them all, with no set.
    qsizetype common = 0;
    const auto inOrder = [&] {
      qsizetype j = 0;
      for (qsizetype i = 0; i < shorter.size; ++i) {
        const QString& id = shorter.at(i);
        while (j < longer.size && longer.at(j) != id) ++j;
        // j++ steps past the match, so the next id is sought behind it, and compares the old
        // value, which equals the size when the walk ran out. For b, d in a, b, c, d the matches
        // are at 1 and 3; for d, b the second search starts at 4 and fails.
        if (j++ == longer.size) return false;
      }
      return true;
    };
    if (inOrder()) {
      common = shorter.size;
    } else if (shorter.size > 0) {
      const QSet<QString> few = setOf(shorter);
      for (qsizetype i = 0; i < longer.size; ++i) common += few.contains(longer.at(i)) ? 1 : 0;
    }
    plan.path = Path::fullReplace;
    // With 500 current ids and 20 target ids, all 20 among the 500, common is 20: 480 to remove, 0
    // to insert.
    plan.removeCount = current.size - common;
    plan.insertCount = target.size - common;
    return plan;
  }
  // Only a target no longer than the limit gets here from an empty list; a longer one has taken
  // the full replacement above.
  if (current.size == 0) {
    plan.path = Path::emptyToFull;
    plan.insertCount = target.size;
    return plan;
  }
  const QSet<QString> targetSet = setOf(target);
  const QSet<QString> currentSet = setOf(current);
  // Walked from the end so that the indices fall: taking out a row does not shift those still to
  // go.
  for (qsizetype i = current.size - 1; i >= 0; --i)
    if (!targetSet.contains(current.at(i))) plan.removals.append(static_cast<int>(i));
  for (qsizetype j = 0; j < target.size; ++j)
    if (!currentSet.contains(target.at(j))) plan.insertions.append(static_cast<int>(j));
  plan.removeCount = plan.removals.size();
  plan.insertCount = plan.insertions.size();
  // Close lengths can still hide many changes: 100 ids against 100 entirely different ones are 200
  // changes, which the length test did not see.
  if (plan.removeCount + plan.insertCount > limit)
    plan.path = Path::fullReplace;
  else if (target.size == 0)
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

ProductListIds ProductListRows::shownIds(QList<int>& shownRows) const {
  const ProductListModel& model = model_;
  if (!effects_.hasLeaving())
    return {model.rowCount(), [&model](qsizetype row) -> const QString& { return model.idAt(static_cast<int>(row)); }};
  // The rows that are not leaving are collected in the caller's list, which the returned accessor
  // reads: it must live and stay unchanged as long as the ids are used. Rows 0 to 3 with row 1
  // leaving give 0, 2, 3, so the id at position 1 is read from row 2.
  shownRows.clear();
  for (int row = 0; row < model.rowCount(); ++row)
    if (!effects_.isLeaving(model.idAt(row))) shownRows.append(row);
  return {shownRows.size(),
          [&model, &shownRows](qsizetype i) -> const QString& { return model.idAt(shownRows[i]); }};
}

void ProductListRows::log(const QString& event, const ProductsListLogEntries& entries) {
  const qint64 now =
      std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().wallNow().time_since_epoch()).count();
  const QString line = productsListLogLine(now, logStartMs_, event, entries);
  qCInfo(lcApp).noquote() << line;
  if (sink_) sink_(line);
}

RecordListSync ProductListRows::sync(const std::optional<ProductList>& target, Motion motion) {
  ++syncCount_;
  if (!target) return RecordListSync::unchanged;
  // Read in place: the shown rows' ids are read before the model changes.
  QList<int> shownRows;
  // Leaving rows are left out: counted in, a row already on its way out would be planned for
  // removal a second time.
  const ProductListIds current = shownIds(shownRows);
  const ProductListIds targetIds = productRowIds(*target);
  log(QStringLiteral("sync_start"), {{QStringLiteral("sync"), QString::number(syncCount_)},
                                     {QStringLiteral("currentLen"), QString::number(current.size)},
                                     {QStringLiteral("targetLen"), QString::number(targetIds.size)},
                                     {QStringLiteral("listState"), QStringLiteral("mounted")},
                                     {QStringLiteral("currentIds"), productsIdsPreviewOf(current)},
                                     {QStringLiteral("targetIds"), productsIdsPreviewOf(targetIds)}});
  ProductListSyncPlan plan = planProductListSync(current, targetIds);
  using Path = ProductListSyncPlan::Path;
  // Two paths stay as planned: noop has no motion to suppress and must still pass on changed
  // values, and fullReplace already ends in the code after the switch, where `motion` is checked.
  if (motion == Motion::atOnce && plan.path != Path::noop && plan.path != Path::fullReplace) {
    log(QStringLiteral("sync_path"), {{QStringLiteral("path"), QStringLiteral("full_replace")},
                                      {QStringLiteral("reason"), QStringLiteral("at_once")},
                                      {QStringLiteral("toRemove"), QString::number(plan.removeCount)},
                                      {QStringLiteral("toInsert"), QString::number(plan.insertCount)},
                                      {QStringLiteral("resetCounter"), QString::number(generation_ + 1)}});
    plan.path = Path::fullReplaceAtOnce;
  }
  // Only the first rows play an entrance.
  const QStringList entering = productsFirstIds(targetIds, RecordListEffects::kEntranceRows);
  const RecordListSyncLimits limits{kProductListMaxAnimatedChanges};
  switch (plan.path) {
    case Path::fullReplaceAtOnce:
      break;
    case Path::noop:
      log(QStringLiteral("sync_path"),
          {{QStringLiteral("path"), QStringLiteral("noop")}, {QStringLiteral("reason"), QStringLiteral("current_eq_target")}});
      // Only changed values (an announced update) reach the rows.
      return syncRecordList<ProductRef>(model_, *target, &productRowKey, limits, &effects_);
    case Path::emptyToFull: {
      log(QStringLiteral("sync_path"), {{QStringLiteral("path"), QStringLiteral("empty_to_full_insert")},
                                        {QStringLiteral("count"), QString::number(targetIds.size)}});
      effects_.reset();
      // No row counts as shown, yet the model can still hold rows that are leaving. They go first,
      // so the target fills an empty model from row 0.
      model_.setRecords({});
      model_.insertRecords(0, *target);
      for (qsizetype i = 0; i < targetIds.size; ++i) {
        // Every new row is announced to the effects, but `entering` holds at most the first
        // kEntranceRows ids.
        effects_.rowInserted(targetIds.at(i));
        log(QStringLiteral("insertItem"), {{QStringLiteral("index"), QString::number(i)},
                                           {QStringLiteral("id"), targetIds.at(i)},
                                           {QStringLiteral("duration_ms"), kProductRowDuration}});
      }
      effects_.playEntrances(entering);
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
      // Logged before the model changes: `current` reads the ids from the model itself, and after
      // the sync position d could be another row or none. The index counts the shown rows, leaving
      // ones skipped.
      for (const int d : plan.removals)
        log(QStringLiteral("removeItem"), {{QStringLiteral("index"), QString::number(d)},
                                           {QStringLiteral("id"), current.at(d)},
                                           {QStringLiteral("duration_ms"), kProductRowDuration}});
      for (const int j : plan.insertions)
        log(QStringLiteral("insertItem"), {{QStringLiteral("index"), QString::number(j)},
                                           {QStringLiteral("id"), targetIds.at(j)},
                                           {QStringLiteral("duration_ms"), kProductRowDuration}});
      const RecordListSync result = syncRecordList<ProductRef>(model_, *target, &productRowKey, limits, &effects_);
      if (result == RecordListSync::replaced) {
        // Kept rows in another order than the target's: nothing could be
        // played, so the rows are the target's at once.
        log(QStringLiteral("sync_path"), {{QStringLiteral("path"), QStringLiteral("full_replace")},
                                          {QStringLiteral("reason"), QStringLiteral("order_changed")},
                                          {QStringLiteral("resetCounter"), QString::number(generation_ + 1)}});
        // The replacement has already happened inside syncRecordList, so this case returns without
        // running the code after the switch and does the same bookkeeping here.
        ++generation_;
        effects_.reset();
        effects_.playEntrances(entering);
      } else {
        effects_.playEntrances(entering);
      }
      log(QStringLiteral("setState"), {{QStringLiteral("after"), QStringLiteral("removals_insertions")},
                                       {QStringLiteral("displayedLen"), QString::number(targetIds.size)}});
      return result;
    }
  }
  // Reached by the three replacing paths: too many changes, a cleared list, and a change to be
  // shown at once. Where resetCounter was logged on the way, it named the number that results
  // here.
  ++generation_;
  effects_.reset();
  // Rows that stay are not touched: only the rows that go, come or changed
  // are told to the table, unless rows moved, the list empties or it fills
  // from nothing.
  if (model_.rowCount() > 0 && !target->isEmpty()) {
    // An edit in place is tried only with rows in the model and in the target. When editRecordList
    // returns nothing, the whole list is set below.
    QStringList keys;
    keys.reserve(targetIds.size);
    for (qsizetype i = 0; i < targetIds.size; ++i) keys.append(targetIds.at(i));
    // The holder keeps one product per id.
    if (const std::optional<RecordListSync> edited = editRecordList<ProductRef>(model_, *target, keys, true)) {
      // Entrances depend on `motion` after an edit too, and the caller gets the edit's own result
      // instead of `replaced`.
      if (motion == Motion::played) effects_.playEntrances(entering);
      return *edited;
    }
  }
  // The holder keeps one product per id.
  model_.setUniqueRecords(*target);
  // Rows changed at once come in without an entrance.
  if (motion == Motion::played) effects_.playEntrances(entering);
  return RecordListSync::replaced;
}

}  // namespace ravureda
