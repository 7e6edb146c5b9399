#pragma once
// The one model family for lists of records: RecordListModel<T> for lists of
// painted cards, RecordTableModel<T> for tables with a column table per
// screen. Both page through ListResponse replies with a loader the owner
// gives, and take realtime changes by id with the smallest change signals:
// one dataChanged for an update, one row inserted or removed, a reset only
// for a whole new list.
//
// Sorting and filtering are proxies (record_proxy_model.h), not part of the
// model: the model keeps the server's order and its id -> row index stays
// right under realtime changes, while a proxy re-sorts and re-filters only
// the rows that change, and several views can show one model differently.
// Lists that page sort and filter on the server instead (the query goes into
// the loader, then restart()): sorting the loaded pages alone would show an
// order that the next page breaks.

#include "quelva/core/cancel_token.h"
#include "quelva/core/list_response.h"
#include "quelva_ravureda/src/core/record_list_model_base.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace ravureda {

// The id of a record that has an `id` member, the key of most records.
template <typename T>
[[nodiscard]] QString recordIdOf(const T& record) {
  return record.id;
}

// One column of a table over records of type T.
template <typename T>
struct RecordColumn {
  // The header text, read each time the view asks, so that it follows the
  // language (a generated text accessor).
  std::function<QString()> header;
  std::function<QString(const T&)> display;
  // An icon, pixmap or colour shown beside the text; none when not set.
  std::function<QVariant(const T&)> decoration;
  // Leading and trailing follow the layout direction.
  Qt::Alignment alignment = Qt::AlignLeading | Qt::AlignVCenter;
  // What the column sorts by (a number, a date ...); the display text when
  // not set.
  std::function<QVariant(const T&)> sortKey;
};

template <typename T>
class RecordListModel : public RecordListModelBase {
 public:
  using Key = std::function<QString(const T&)>;
  // Loads one page (1, 2, ...). It should pass the token to its requests so
  // that a reset aborts them; its captures must outlive a running fetch,
  // which keeps its own copy of the loader.
  using PageLoader = std::function<QCoro::Task<quelva::ListResponse<T>>(qint64 page, quelva::CancelToken token)>;

  // Records are keyed by their `id`.
  explicit RecordListModel(QObject* parent = nullptr) : RecordListModel(&recordIdOf<T>, parent) {}
  explicit RecordListModel(Key key, QObject* parent = nullptr) : RecordListModelBase(parent), key_(std::move(key)) {}

  // The text of a row for keyboard search and accessibility; cards paint
  // their own.
  void setDisplayText(std::function<QString(const T&)> display) {
    RecordColumn<T> column;
    column.display = std::move(display);
    columns_ = {std::move(column)};
  }

  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override {
    if (parent.isValid()) return 0;
    return columns_.isEmpty() ? 1 : static_cast<int>(columns_.size());
  }

  [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
    if (!index.isValid() || index.model() != this || index.row() >= rowCount()) return {};
    const T& record = *records_[static_cast<size_t>(index.row())];
    if (role == RecordRole) return QVariant::fromValue(&record);
    if (role == IdRole) return idAt(index.row());
    if (index.column() >= columns_.size()) return {};
    const RecordColumn<T>& column = columns_[index.column()];
    switch (role) {
      case Qt::DisplayRole:
        return column.display ? QVariant(column.display(record)) : QVariant();
      case Qt::DecorationRole:
        return column.decoration ? column.decoration(record) : QVariant();
      case Qt::TextAlignmentRole:
        // An int: what Qt 6.4's delegates and headers read.
        return static_cast<int>(column.alignment);
      case SortKeyRole:
        if (column.sortKey) return column.sortKey(record);
        return column.display ? QVariant(column.display(record)) : QVariant();
      default:
        return {};
    }
  }

  [[nodiscard]] const T& recordAt(int row) const { return *records_[static_cast<size_t>(row)]; }
  // Null when no row has that id.
  [[nodiscard]] const T* recordById(const QString& id) const {
    const int row = rowOfId(id);
    return row < 0 ? nullptr : records_[static_cast<size_t>(row)].get();
  }

  // A whole new list, with paging off: one reset. A record whose id came
  // before replaces the earlier one at its place.
  void setRecords(QList<T> records) {
    stopPaging();
    beginResetModel();
    clearRecords();
    takeRecords(std::move(records), /*insideReset=*/true);
    endResetModel();
  }

  // The same for records whose ids the owner keeps unique (a holder's list
  // shown whole): no id is checked against another, and the ids are hashed
  // at the first look-up by id, so a long list replaced at each keystroke
  // is not hashed at each keystroke. The holders of the rows before take
  // the new records (a reset keeps no record in its place): a list replaced
  // at each keystroke allocates only for rows beyond the most it held.
  void setUniqueRecords(QList<T> records) {
    stopPaging();
    beginResetModel();
    const size_t emptySpares = spares_.size();
    records_.forRange(0, records_.size(), [this](std::unique_ptr<T>& record) { spares_.push_back(std::move(record)); });
    clearRecords();
    QStringList ids;
    ids.reserve(records.size());
    records_.reserve(static_cast<size_t>(records.size()));
    const bool owned = records.isDetached();
    // One pass: each record is read once, for its id and its holder.
    for (qsizetype i = 0; i < records.size(); ++i) {
      ids.append(key_(std::as_const(records)[i]));
      std::unique_ptr<T> holder;
      if (!spares_.empty()) {
        holder = std::move(spares_.back());
        spares_.pop_back();
      }
      if (owned)
        put(holder, std::move(records[i]));
      else
        put(holder, std::as_const(records)[i]);
      records_.push_back(std::move(holder));
    }
    reserveRows(static_cast<int>(ids.size()));
    insertRowIds(0, std::move(ids));
    // The holders left over keep no record alive.
    for (size_t k = emptySpares; k < spares_.size(); ++k) {
      if constexpr (std::is_default_constructible_v<T>)
        *spares_[k] = T();
      else
        spares_[k].reset();
    }
    endResetModel();
  }

  // Page 1, loaded by the owner: one reset, then paging goes on from page 2.
  void setFirstPage(quelva::ListResponse<T> page) {
    restartPaging(static_cast<bool>(loader_));
    const qsizetype count = page.data.size();
    beginResetModel();
    clearRecords();
    takeRecords(std::move(page.data), /*insideReset=*/true);
    endResetModel();
    adoptPage(1, page.currentPage, page.total, page.perPage, count);
  }

  // Another source (another query): the list empties and pages from page 1,
  // as soon as a view or the owner calls fetchMore.
  void setPageLoader(PageLoader loader) {
    loader_ = loader ? std::make_shared<const PageLoader>(std::move(loader)) : nullptr;
    restart();
  }
  // The same source from page 1 again.
  void restart() {
    restartPaging(static_cast<bool>(loader_));
    beginResetModel();
    clearRecords();
    endResetModel();
  }

  // The row of the record's id takes the record: one dataChanged over that
  // row. False (and nothing changes) when no row has that id.
  bool update(T record) {
    if (rowOfId(key_(record)) < 0) return false;
    upsert(std::move(record));
    return true;
  }

  // Each record takes the row of its id, as update() does, with one
  // dataChanged from the first to the last row changed: a batch of results
  // that reaches many rows at once costs the views one pass instead of one
  // per row. Records whose id has no row are left out; gives how many
  // rows changed.
  int updateMany(QList<T> records) {
    int first = -1;
    int last = -1;
    int changed = 0;
    for (T& record : records) {
      const int row = rowOfId(key_(record));
      if (row < 0) continue;
      *records_[static_cast<size_t>(row)] = std::move(record);
      first = first < 0 ? row : std::min(first, row);
      last = std::max(last, row);
      ++changed;
    }
    if (first >= 0) emit dataChanged(index(first, 0), index(last, columnCount() - 1));
    return changed;
  }

  // The rows `rows` (in increasing order, found already) take recordOf(k)
  // for their k-th, with their ids unchanged: no look-up by id, and one
  // dataChanged over each run of adjacent rows, so that a thousand changed
  // rows in a row tell the views once and the rows between runs not at all.
  template <typename F>
  void updateRows(const std::vector<int>& rows, F&& recordOf) {
    const int columns = columnCount();
    for (size_t k = 0; k < rows.size();) {
      const size_t first = k;
      for (;;) {
        *records_[static_cast<size_t>(rows[k])] = recordOf(k);
        if (++k == rows.size() || rows[k] != rows[k - 1] + 1) break;
      }
      emit dataChanged(index(rows[first], 0), index(rows[k - 1], columns - 1));
    }
  }

  // An update when the id has a row; otherwise one row inserted at
  // `rowIfNew` (kept within the list). True when a row was inserted.
  bool upsert(T record, int rowIfNew = 0) {
    const QString id = key_(record);
    const int row = rowOfId(id);
    if (row >= 0) {
      *records_[static_cast<size_t>(row)] = std::move(record);
      emitRowChanged(row);
      return false;
    }
    const int at = std::clamp(rowIfNew, 0, rowCount());
    beginInsertRows({}, at, at);
    records_.insert(static_cast<size_t>(at), std::make_unique<T>(std::move(record)));
    insertRowId(at, id);
    endInsertRows();
    return true;
  }

  // New rows at `row`, in their order (one rowsInserted); their ids must
  // have no row yet.
  void insertRecords(int row, QList<T> records) {
    std::vector<std::unique_ptr<T>> fresh;
    fresh.reserve(static_cast<size_t>(records.size()));
    for (T& record : records) fresh.push_back(std::make_unique<T>(std::move(record)));
    insertRecords(row, std::move(fresh));
  }
  // The same with records the owner holds already (rows it took out
  // before): none is copied.
  void insertRecords(int row, std::vector<std::unique_ptr<T>> records) {
    if (records.empty()) return;
    QStringList ids;
    ids.reserve(static_cast<qsizetype>(records.size()));
    for (const std::unique_ptr<T>& record : records) ids.append(key_(*record));
    beginInsertRows({}, row, row + static_cast<int>(records.size()) - 1);
    records_.insert(static_cast<size_t>(row), std::make_move_iterator(records.begin()),
                    std::make_move_iterator(records.end()));
    insertRowIds(row, std::move(ids));
    endInsertRows();
  }

  // Drops the rows [first, first + count) (one rowsRemoved) and hands their
  // records to `taken`, in their order, instead of freeing them: an owner
  // that may show them again soon (a search narrowed, then widened) keeps
  // them with whatever the view noted in them.
  void takeRowRange(int first, int count, std::vector<std::unique_ptr<T>>& taken) {
    if (count <= 0) return;
    taken_ = &taken;
    removeRowRange(first, count);
    taken_ = nullptr;
  }

  void fetchMore(const QModelIndex& parent = {}) override {
    if (parent.isValid()) return;
    quelva::CancelToken token;
    const std::optional<Fetch> fetch = beginFetch([token]() mutable { token.cancel(); });
    if (fetch) runFetch(*fetch, token, loader_);
  }

 protected:
  QList<RecordColumn<T>> columns_;

 private:
  void eraseRecords(int row, int count) override {
    if (taken_)
      records_.forRange(static_cast<size_t>(row), static_cast<size_t>(count),
                        [this](std::unique_ptr<T>& record) { taken_->push_back(std::move(record)); });
    records_.erase(static_cast<size_t>(row), static_cast<size_t>(count));
  }

  void clearRecords() {
    records_.clear();
    clearRows();
  }

  // Incoming records (a list, a page): one whose id has a row replaces it
  // (a dataChanged), the others are appended in one insertion. Inside a
  // reset nothing is announced. A list the caller handed over is moved
  // from, a shared one (a holder's state) copied once, record by record.
  void takeRecords(QList<T> records, bool insideReset) {
    QStringList ids;
    ids.reserve(records.size());
    for (const T& record : std::as_const(records)) ids.append(key_(record));
    const bool owned = records.isDetached();
    if (insideReset && rowCount() == 0) {
      // Filled from nothing: the index hashes each id once, which tells a
      // repeated id too, and keeps that hash for the look-ups that follow.
      const std::vector<int> rows = fillRowIds(std::move(ids));
      records_.reserve(static_cast<size_t>(rowCount()));
      for (qsizetype i = 0; i < records.size(); ++i) {
        const auto row = static_cast<size_t>(rows[static_cast<size_t>(i)]);
        if (row == records_.size()) records_.push_back(nullptr);
        if (owned)
          put(records_[row], std::move(records[i]));
        else
          put(records_[row], std::as_const(records)[i]);
      }
      return;
    }
    QStringList newIds;
    const std::vector<int> places = placeIncoming(ids, newIds);
    std::vector<std::unique_ptr<T>> fresh(static_cast<size_t>(newIds.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
      const int place = places[static_cast<size_t>(i)];
      std::unique_ptr<T>& target =
          place >= 0 ? records_[static_cast<size_t>(place)] : fresh[static_cast<size_t>(-1 - place)];
      if (owned)
        put(target, std::move(records[i]));
      else
        put(target, std::as_const(records)[i]);
      if (place >= 0 && !insideReset) emitRowChanged(place);
    }
    if (fresh.empty()) return;
    const int first = rowCount();
    if (!insideReset) beginInsertRows({}, first, first + static_cast<int>(fresh.size()) - 1);
    records_.reserve(records_.size() + fresh.size());
    reserveRows(first + static_cast<int>(fresh.size()));
    // One run: the ids are hashed at the first look-up by id, not here.
    insertRowIds(first, std::move(newIds));
    for (size_t k = 0; k < fresh.size(); ++k) records_.push_back(std::move(fresh[k]));
    if (!insideReset) endInsertRows();
  }

  template <typename Record>
  static void put(std::unique_ptr<T>& target, Record&& record) {
    if (target)
      *target = std::forward<Record>(record);
    else
      target = std::make_unique<T>(std::forward<Record>(record));
  }

  // Records of a page whose id already has a row (the list shifted on the
  // server, or a realtime event brought it first) replace that row.
  void takePage(qint64 requested, quelva::ListResponse<T> page) {
    const qsizetype count = page.data.size();
    takeRecords(std::move(page.data), /*insideReset=*/false);
    finishFetch(requested, page.currentPage, page.total, page.perPage, count);
  }

  // The loader comes as a parameter so that the fetch keeps it alive while
  // it runs, even when the owner sets another one meanwhile.
  QCoro::Task<void> runFetch(Fetch fetch, quelva::CancelToken token, std::shared_ptr<const PageLoader> loader) {
    // The model may be gone, or reset, when the reply comes: only the
    // pointer and the serial are read before that is known.
    QPointer<RecordListModelBase> self(this);
    std::exception_ptr error;
    try {
      QCoro::Task<quelva::ListResponse<T>> pending = (*loader)(fetch.page, token);
      quelva::ListResponse<T> page = co_await std::move(pending);
      if (self && isCurrentFetch(fetch.serial)) takePage(fetch.page, std::move(page));
      co_return;
    } catch (...) {
      error = std::current_exception();
    }
    if (self && isCurrentFetch(fetch.serial)) failFetch(error);
  }

  Key key_;
  std::shared_ptr<const PageLoader> loader_;
  // One allocation per record: rows move as pointers, and the record a
  // RecordRole pointer names stays where it is while other rows come and go.
  RecordRowVector<std::unique_ptr<T>> records_;
  // Where the rows being removed go, while takeRowRange runs.
  std::vector<std::unique_ptr<T>>* taken_ = nullptr;
  // Holders of no record, for setUniqueRecords (null ones among them when
  // T has no empty value).
  std::vector<std::unique_ptr<T>> spares_;
};

// A table: one column per entry of the screen's column table.
template <typename T>
class RecordTableModel : public RecordListModel<T> {
 public:
  using typename RecordListModel<T>::Key;

  explicit RecordTableModel(QList<RecordColumn<T>> columns, QObject* parent = nullptr)
      : RecordTableModel(std::move(columns), &recordIdOf<T>, parent) {}
  RecordTableModel(QList<RecordColumn<T>> columns, Key key, QObject* parent = nullptr)
      : RecordListModel<T>(std::move(key), parent) {
    this->columns_ = std::move(columns);
  }

  [[nodiscard]] const QList<RecordColumn<T>>& columns() const { return this->columns_; }

  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role = Qt::DisplayRole) const override {
    if (orientation != Qt::Horizontal || section < 0 || section >= this->columns_.size())
      return RecordListModel<T>::headerData(section, orientation, role);
    const RecordColumn<T>& column = this->columns_[section];
    if (role == Qt::DisplayRole) return column.header ? QVariant(column.header()) : QVariant();
    if (role == Qt::TextAlignmentRole) return static_cast<int>(column.alignment);
    return {};
  }
};

}  // namespace ravureda
