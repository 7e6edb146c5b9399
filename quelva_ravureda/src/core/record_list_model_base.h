#pragma once
// The untyped half of the record list models (record_list_model.h): rows
// found by id, the paging state and its signals. moc cannot read class
// templates, so everything that needs no record type lives here and is
// compiled once; the templates above it only store and read the records.

#include "quelva_ravureda/src/core/record_list_model_rows.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace ravureda {

// Row of each id and id of each row. Lookups are one hash probe; an insert or
// a removal moves the rows between it and the last edit in plain integer
// arrays (the hash maps an id to a slot that keeps its place, the arrays map
// slots and rows to each other; see record_list_model_rows.h), so it costs no
// more than moving the records themselves. The rows of slots are numbered
// again lazily, at the first look-up that needs it: many runs inserted or
// removed in a row (a search keystroke) pay once.
// Runs inserted or removed drop the hash instead of changing it entry by
// entry: it is made again a part per idle turn or look-up by id (which reads
// the rest in place), so a keystroke that moves thousands of rows hashes
// none of them, and a list only ever read by row keeps no hash.
class RecordRowIndex {
 public:
  [[nodiscard]] int size() const { return static_cast<int>(slotOfRow_.size()); }
  // -1 when no row has that id.
  [[nodiscard]] int rowOf(const QString& id) const;
  [[nodiscard]] const QString& idAt(int row) const {
    return idOfSlot_[static_cast<size_t>(slotOfRow_[static_cast<size_t>(row)])];
  }

  void clear();
  // An empty index takes `ids` as its rows, in their order, each id hashed
  // once: an id met again takes no row of its own. Each id's row (a
  // repeated one's is the row of its first).
  [[nodiscard]] std::vector<int> fill(QStringList ids);
  void reserve(int rows);
  // Hashes up to `count` more slots of a dropped hash: built a part per
  // idle turn before a look-up needs it whole. True once it is whole.
  bool hashSome(int count) const;
  // Whether a look-up by id finds the hash whole (else it hashes first).
  [[nodiscard]] bool hashed() const { return hashed_; }
  // The id must not be in the index yet.
  void insert(int row, const QString& id);
  void remove(int row);
  // Runs of rows: the rows after them are renumbered once per run.
  void insert(int row, QStringList ids);
  void remove(int row, int count);

 private:
  // A slot for a new id at `row`.
  [[nodiscard]] int takeSlot(QString id, int row);
  void renumberFrom(int row);

  // Built again when a look-up finds it dropped.
  void hashAgain() const;
  void dropHash();
  void removeSlots(int row, int count);

  mutable QHash<QString, int> slotOfId_;
  mutable bool hashed_ = true;
  // While the hash is dropped: the slots below this one are in it already.
  mutable int hashedSlots_ = 0;
  std::vector<QString> idOfSlot_;
  // Right for the rows before renumberFrom_; a slot whose number is there
  // or later may have moved since.
  mutable std::vector<int> rowOfSlot_;
  mutable int renumberFrom_ = 0;
  RecordRowVector<int> slotOfRow_;
  std::vector<int> freeSlots_;
};

// A flat model of records, one row each; the list is a table of one column.
// Records are told apart by id: one id is one row, so a record that comes
// again (in a later page, from a realtime event) replaces its row.
//
// Paging: with a page loader set, the model asks for page 1, 2, ... through
// canFetchMore/fetchMore, which views call as the user scrolls to the end.
// One fetch runs at a time; a reset cancels it and drops its reply even when
// the loader ignored the token. A failed page keeps every row loaded and
// stops the paging until retryFetch(), so a view that calls fetchMore on each
// layout cannot hammer a failing server.
class RecordListModelBase : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Role : int {
    // QVariant of `const T*`; it stays valid until that row is removed or
    // the list reset (an update changes the record in place).
    RecordRole = Qt::UserRole + 1,
    // The record's id (QString).
    IdRole,
    // The column's sort key, else its display text; the proxy sorts on it.
    SortKeyRole,
  };

  ~RecordListModelBase() override;

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

  // -1 when no row has that id.
  [[nodiscard]] int rowOfId(const QString& id) const { return rows_.rowOf(id); }
  // Makes up to `count` more of what rowOfId() reads, after many rows moved
  // at once: a part per idle turn, so that the next look-up finds it made.
  // True once it is whole.
  bool prepareRowLookups(int count) const { return rows_.hashSome(count); }
  // Whether rowOfId() finds what it reads made (else it makes it whole).
  [[nodiscard]] bool rowLookupsReady() const { return rows_.hashed(); }
  [[nodiscard]] const QString& idAt(int row) const { return rows_.idAt(row); }
  [[nodiscard]] bool contains(const QString& id) const { return rows_.rowOf(id) >= 0; }

  // Drops the row of that id (one rowsRemoved); false when there is none.
  bool removeById(const QString& id);
  // Drops the rows [first, first + count) (one rowsRemoved).
  void removeRowRange(int first, int count);

  [[nodiscard]] bool canFetchMore(const QModelIndex& parent = {}) const override;
  [[nodiscard]] bool isFetching() const { return fetching_; }
  // The last page that loaded, 0 before the first.
  [[nodiscard]] qint64 loadedPage() const { return loadedPage_; }
  // Whether the pages say more follow (false without a page loader).
  [[nodiscard]] bool hasMorePages() const { return morePages_; }
  // A reply without paging numbers (a bare list): the whole list (the
  // default), or, when set, one page of a list that only an empty page ends.
  void setBareRepliesContinue(bool continues) { bareRepliesContinue_ = continues; }
  // What the last page's reply held: its records and its total, if it gave one.
  [[nodiscard]] qsizetype lastPageCount() const { return lastPageCount_; }
  [[nodiscard]] std::optional<qint64> lastPageTotal() const { return lastPageTotal_; }
  // The error of the last failed page while paging is stopped by it.
  [[nodiscard]] std::exception_ptr fetchError() const { return fetchError_; }
  // Fetches the page that failed, again.
  void retryFetch();
  // Stops a running fetch; its reply is dropped and the page can be asked
  // for again.
  void cancelFetch();

  // Headers and cells ask their texts again (after a language change).
  void retranslate();

 signals:
  void fetchingChanged(bool fetching);
  void pageLoaded(qint64 page);
  // The rows loaded so far stay; see retryFetch().
  void fetchFailed(qint64 page, std::exception_ptr error);

 protected:
  explicit RecordListModelBase(QObject* parent);

  // A fetch handed to the typed model: the page to ask for and the serial
  // that tells a current reply from a late one.
  struct Fetch {
    qint64 page = 0;
    quint64 serial = 0;
  };
  // Starts a fetch when one can start (a loader, more pages, none running);
  // `cancel` stops its request (it cancels the token the loader was given).
  [[nodiscard]] std::optional<Fetch> beginFetch(std::function<void()> cancel);
  // Whether a reply of `serial` still belongs to the running fetch.
  [[nodiscard]] bool isCurrentFetch(quint64 serial) const { return fetching_ && serial == fetchSerial_; }
  // Ends the running fetch with its page's numbers; `count` records came.
  void finishFetch(qint64 requested, std::optional<qint64> currentPage, std::optional<qint64> total,
                   std::optional<qint64> perPage, qsizetype count);
  void failFetch(std::exception_ptr error);

  // Paging starts again from page 1 (with a loader) or stays off (without);
  // a running fetch is cancelled.
  void restartPaging(bool hasLoader);
  void stopPaging();
  // Paging goes on after `page`, which the owner loaded itself.
  void adoptPage(qint64 page, std::optional<qint64> currentPage, std::optional<qint64> total,
                 std::optional<qint64> perPage, qsizetype count);

  // Between beginResetModel() and endResetModel(): forgets every row.
  void clearRows();
  // One row more at `row`; the typed model inserts its record at the same row.
  void insertRowId(int row, const QString& id) { rows_.insert(row, id); }
  void insertRowIds(int row, QStringList ids) { rows_.insert(row, std::move(ids)); }
  void reserveRows(int rows) { rows_.reserve(rows); }
  // Inside a reset, rows of an empty model: see RecordRowIndex::fill.
  [[nodiscard]] std::vector<int> fillRowIds(QStringList ids) { return rows_.fill(std::move(ids)); }
  // Where each of the incoming `ids` goes: the row that has the id (>= 0),
  // or -1 - k for the k-th new row, the same k for an id repeated among the
  // new ones. `newIds` gets the new ids in their order.
  [[nodiscard]] std::vector<int> placeIncoming(const QStringList& ids, QStringList& newIds) const;
  // Every column of one row changed.
  void emitRowChanged(int row);

  // Drops the stored records of rows [row, row + count); the index and
  // signals are done here.
  virtual void eraseRecords(int row, int count) = 0;

 private:
  void setFetching(bool fetching);

  RecordRowIndex rows_;
  // Cancels the running fetch's token; each fetch has a token of its own,
  // since a cancelled token stays cancelled.
  std::function<void()> cancelRunning_;
  quint64 fetchSerial_ = 0;
  bool fetching_ = false;
  bool hasLoader_ = false;
  bool morePages_ = false;
  bool bareRepliesContinue_ = false;
  qint64 loadedPage_ = 0;
  qsizetype lastPageCount_ = 0;
  std::optional<qint64> lastPageTotal_;
  std::exception_ptr fetchError_;
};

}  // namespace ravureda
