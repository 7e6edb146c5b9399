#pragma once
// The rows of the products table kept in step with the products it is to
// show: up to 20 removals and insertions are played one by one (rows grow
// in and fade out), more changes or an emptied list replace the rows at
// once, an unchanged list changes nothing; the first rows of a fresh list
// enter one after another. A sync asked at once (a bulk action's batches)
// changes the rows at once whatever their number, without entrances. Each step is a "[ProductsList]" line of the
// developer log.

#include "quelva/products/product.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/core/record_list_sync.h"
#include "quelva_ravureda/src/products/models/product_ref.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace ravureda {

class RecordListEffects;

// Rows hold the holder's shared products: RecordRole gives a
// `const ProductRef*`.
using ProductListModel = RecordListModel<ProductRef>;

[[nodiscard]] std::unique_ptr<ProductListModel> makeProductListModel(QObject* parent = nullptr);

// "[]" for none, the ids joined by "," for up to three, else the first two,
// "..", and the last: "a,b..d".
[[nodiscard]] QString productsListIdsPreview(const ProductList& products);

// One developer-log line: "[ProductsList] t=<ms> tRel=<ms>ms event=<event>"
// and " key=value" for each entry in order. `startMs` is the time of the
// first line of the same screen, set by that line.
using ProductsListLogEntries = QList<std::pair<QString, QString>>;
[[nodiscard]] QString productsListLogLine(qint64 nowMs, std::optional<qint64>& startMs, const QString& event,
                                          const ProductsListLogEntries& entries);

// The ids of a sync of `current` shown rows to `target`: how many go and
// come, and whether they are few enough to be played. Rows into an empty
// list are played up to the limit too; more come at once, as any larger
// change. Positions (removals descending, insertions ascending) only for the
// played paths.
struct ProductListSyncPlan {
  // fullReplaceAtOnce: a change the plan would play, asked at once.
  enum class Path { noop, emptyToFull, fullReplace, fullReplaceClear, removalsInsertions, fullReplaceAtOnce };
  Path path = Path::noop;
  QList<int> removals;
  QList<int> insertions;
  qsizetype removeCount = 0;
  qsizetype insertCount = 0;
};
inline constexpr int kProductListMaxAnimatedChanges = 20;
// A list of ids read in place (the model's rows, a list's products): a
// keystroke over ten thousand rows copies none of them.
struct ProductListIds {
  qsizetype size = 0;
  std::function<const QString&(qsizetype)> at;
};
[[nodiscard]] ProductListSyncPlan planProductListSync(const ProductListIds& current, const ProductListIds& target);

class ProductListRows {
 public:
  // `effects` plays the rows' entrances and exits; the model keeps a
  // leaving row until its effect tells the owner it has left.
  ProductListRows(ProductListModel& model, RecordListEffects& effects);

  // How the rows change: played (the few changes of a merchant's step), or
  // at once whatever their number (a bulk action's batches, which come
  // once a frame: rows that faded out one by one would draw every row's
  // exit and take each out of the model on its own).
  enum class Motion { played, atOnce };
  // Brings the rows to `target` (none before the first reply: no rows).
  RecordListSync sync(const std::optional<ProductList>& target, Motion motion = Motion::played);
  // Refresh: the next sync inserts every row again with its entrance.
  void forget();
  [[nodiscard]] int syncCount() const { return syncCount_; }
  // Written log lines go here too when set (tests read them).
  void setLogSink(std::function<void(const QString&)> sink) { sink_ = std::move(sink); }

 private:
  void log(const QString& event, const ProductsListLogEntries& entries);
  // The ids of the rows shown: all but those leaving (when some are,
  // `shownRows` keeps the model's rows that are shown).
  [[nodiscard]] ProductListIds shownIds(QList<int>& shownRows) const;

  ProductListModel& model_;
  RecordListEffects& effects_;
  int syncCount_ = 0;
  int generation_ = 0;
  std::optional<qint64> logStartMs_;
  std::function<void(const QString&)> sink_;
};

}  // namespace ravureda
