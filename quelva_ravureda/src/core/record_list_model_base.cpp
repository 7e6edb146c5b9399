#include "quelva_ravureda/src/core/record_list_model_base.h"

#include <algorithm>
#include <utility>

namespace ravureda {

namespace {
// Slots a look-up hashes when it comes before the hash is whole again:
// about a millisecond, as an idle turn's part.
constexpr int kHashedPerLookUp = 4000;
}  // namespace

// ---- RecordRowIndex ---------------------------------------------------------
//
// A look-up while the hash is dropped reads the slots not hashed yet in
// place and hashes one more part of them: it is whole again after a few
// look-ups or idle turns (hashSome), never built whole inside one event.

void RecordRowIndex::hashAgain() const { hashSome(static_cast<int>(idOfSlot_.size())); }

bool RecordRowIndex::hashSome(int count) const {
  if (hashed_) return true;
  if (hashedSlots_ == 0) slotOfId_.reserve(size());
  // By slot: a slot keeps its place while rows move; a free one has no id.
  const int slotCount = static_cast<int>(idOfSlot_.size());
  const int end = std::min(slotCount, hashedSlots_ + count);
  for (; hashedSlots_ < end; ++hashedSlots_) {
    const QString& id = idOfSlot_[static_cast<size_t>(hashedSlots_)];
    if (!id.isEmpty()) slotOfId_.insert(id, hashedSlots_);
  }
  if (hashedSlots_ < slotCount) return false;
  hashed_ = true;
  hashedSlots_ = 0;
  return true;
}

int RecordRowIndex::rowOf(const QString& id) const {
  int found = -1;
  if (!hashed_) {
    // A look-up before the idle turns hashed the slots whole: the slots not
    // hashed yet are read in place and one more part is hashed, never the
    // whole hash inside the event that asks.
    const int slotCount = static_cast<int>(idOfSlot_.size());
    for (int slot = hashedSlots_; slot < slotCount && found < 0 && !id.isEmpty(); ++slot)
      if (idOfSlot_[static_cast<size_t>(slot)] == id) found = slot;
    hashSome(kHashedPerLookUp);
  }
  if (found < 0) {
    const auto it = slotOfId_.constFind(id);
    if (it == slotOfId_.cend()) return -1;
    found = *it;
  }
  const size_t slot = static_cast<size_t>(found);
  if (rowOfSlot_[slot] >= renumberFrom_ && renumberFrom_ < size()) {
    for (size_t i = static_cast<size_t>(renumberFrom_); i < slotOfRow_.size(); ++i)
      rowOfSlot_[static_cast<size_t>(slotOfRow_[i])] = static_cast<int>(i);
    renumberFrom_ = size();
  }
  return rowOfSlot_[slot];
}

void RecordRowIndex::renumberFrom(int row) { renumberFrom_ = std::min(renumberFrom_, row); }

void RecordRowIndex::clear() {
  renumberFrom_ = 0;
  hashed_ = true;
  hashedSlots_ = 0;
  slotOfId_.clear();
  idOfSlot_.clear();
  rowOfSlot_.clear();
  slotOfRow_.clear();
  freeSlots_.clear();
}

std::vector<int> RecordRowIndex::fill(QStringList ids) {
  clear();
  std::vector<int> rows;
  rows.reserve(static_cast<size_t>(ids.size()));
  reserve(static_cast<int>(ids.size()));
  for (QString& id : ids) {
    const qsizetype before = slotOfId_.size();
    // One probe: the entry of an id met before, or a new one.
    int& slot = slotOfId_[id];
    if (slotOfId_.size() != before) {
      slot = static_cast<int>(idOfSlot_.size());
      idOfSlot_.push_back(std::move(id));
      rowOfSlot_.push_back(slot);
      slotOfRow_.push_back(slot);
    }
    rows.push_back(slot);
  }
  renumberFrom_ = size();
  return rows;
}

void RecordRowIndex::reserve(int rows) {
  if (hashed_) slotOfId_.reserve(rows);
  idOfSlot_.reserve(static_cast<size_t>(rows));
  rowOfSlot_.reserve(static_cast<size_t>(rows));
  slotOfRow_.reserve(static_cast<size_t>(rows));
}

int RecordRowIndex::takeSlot(QString id, int row) {
  // Its real row: at or past renumberFrom_ once the caller marks it, so it
  // is numbered again at the next look-up along with the rows it pushed on.
  int slot;
  if (freeSlots_.empty()) {
    slot = static_cast<int>(idOfSlot_.size());
    idOfSlot_.push_back(QString());
    rowOfSlot_.push_back(row);
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
    rowOfSlot_[static_cast<size_t>(slot)] = row;
  }
  // A hash built in part holds the slots below hashedSlots_.
  if (hashed_ || slot < hashedSlots_) slotOfId_.insert(id, slot);
  idOfSlot_[static_cast<size_t>(slot)] = std::move(id);
  return slot;
}

void RecordRowIndex::insert(int row, const QString& id) {
  slotOfRow_.insert(static_cast<size_t>(row), takeSlot(id, row));
  renumberFrom(row);
}

void RecordRowIndex::insert(int row, QStringList ids) {
  dropHash();
  std::vector<int> newSlots;
  newSlots.reserve(static_cast<size_t>(ids.size()));
  for (QString& id : ids) newSlots.push_back(takeSlot(std::move(id), row + static_cast<int>(newSlots.size())));
  slotOfRow_.insert(static_cast<size_t>(row), newSlots.begin(), newSlots.end());
  renumberFrom(row);
}

void RecordRowIndex::dropHash() {
  if (!hashed_ && hashedSlots_ == 0) return;
  hashed_ = false;
  hashedSlots_ = 0;
  slotOfId_ = {};
}

void RecordRowIndex::remove(int row, int count) {
  dropHash();
  removeSlots(row, count);
}

// One row (a realtime removal) keeps the hash.
void RecordRowIndex::remove(int row) { removeSlots(row, 1); }

void RecordRowIndex::removeSlots(int row, int count) {
  for (int i = row; i < row + count; ++i) {
    const int slot = slotOfRow_[static_cast<size_t>(i)];
    if (hashed_ || slot < hashedSlots_) slotOfId_.remove(idOfSlot_[static_cast<size_t>(slot)]);
    idOfSlot_[static_cast<size_t>(slot)].clear();
    freeSlots_.push_back(slot);
  }
  slotOfRow_.erase(static_cast<size_t>(row), static_cast<size_t>(count));
  renumberFrom(row);
}


// ---- RecordListModelBase ----------------------------------------------------

RecordListModelBase::RecordListModelBase(QObject* parent) : QAbstractTableModel(parent) {}

RecordListModelBase::~RecordListModelBase() {
  // A cancelled request may resume its coroutine right here, inside cancel():
  // the serial and the flag tell it first that the model is gone.
  ++fetchSerial_;
  fetching_ = false;
  if (const auto cancel = std::exchange(cancelRunning_, {})) cancel();
}

int RecordListModelBase::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.size(); }

Qt::ItemFlags RecordListModelBase::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool RecordListModelBase::removeById(const QString& id) {
  const int row = rows_.rowOf(id);
  if (row < 0) return false;
  beginRemoveRows({}, row, row);
  eraseRecords(row, 1);
  rows_.remove(row);
  endRemoveRows();
  return true;
}

void RecordListModelBase::removeRowRange(int first, int count) {
  if (count <= 0) return;
  beginRemoveRows({}, first, first + count - 1);
  eraseRecords(first, count);
  rows_.remove(first, count);
  endRemoveRows();
}

bool RecordListModelBase::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && hasLoader_ && morePages_ && !fetching_ && !fetchError_;
}

void RecordListModelBase::retryFetch() {
  if (!fetchError_) return;
  fetchError_ = nullptr;
  fetchMore({});
}

void RecordListModelBase::cancelFetch() {
  if (!fetching_) return;
  ++fetchSerial_;
  const auto cancel = std::exchange(cancelRunning_, {});
  setFetching(false);
  // Last: cancelling may resume the fetch's coroutine at once, which must
  // already see it as stale.
  if (cancel) cancel();
}

std::optional<RecordListModelBase::Fetch> RecordListModelBase::beginFetch(std::function<void()> cancel) {
  if (!canFetchMore()) return std::nullopt;
  cancelRunning_ = std::move(cancel);
  ++fetchSerial_;
  setFetching(true);
  return Fetch{loadedPage_ + 1, fetchSerial_};
}

void RecordListModelBase::finishFetch(qint64 requested, std::optional<qint64> currentPage,
                                      std::optional<qint64> total, std::optional<qint64> perPage, qsizetype count) {
  cancelRunning_ = nullptr;
  adoptPage(requested, currentPage, total, perPage, count);
  setFetching(false);
  emit pageLoaded(requested);
}

void RecordListModelBase::adoptPage(qint64 page, std::optional<qint64> currentPage, std::optional<qint64> total,
                                    std::optional<qint64> perPage, qsizetype count) {
  loadedPage_ = page;
  lastPageCount_ = count;
  lastPageTotal_ = total;
  fetchError_ = nullptr;
  if (!hasLoader_ || count == 0) {
    // An empty page ends the list whatever the numbers say.
    morePages_ = false;
  } else if (currentPage && *currentPage != page) {
    // A server that answers another page than the one asked for would
    // otherwise be asked for the same rows for ever.
    morePages_ = false;
  } else if (total && perPage && *perPage > 0) {
    const qint64 lastPage = (*total + *perPage - 1) / *perPage;
    morePages_ = page < lastPage;
  } else if (perPage && *perPage > 0) {
    morePages_ = count >= *perPage;
  } else {
    // A reply without paging numbers is the whole list, unless this list
    // goes on until an empty page.
    morePages_ = bareRepliesContinue_;
  }
}

void RecordListModelBase::failFetch(std::exception_ptr error) {
  cancelRunning_ = nullptr;
  fetchError_ = error;
  setFetching(false);
  emit fetchFailed(loadedPage_ + 1, error);
}

void RecordListModelBase::restartPaging(bool hasLoader) {
  cancelFetch();
  hasLoader_ = hasLoader;
  morePages_ = hasLoader;
  loadedPage_ = 0;
  fetchError_ = nullptr;
}

void RecordListModelBase::stopPaging() {
  cancelFetch();
  morePages_ = false;
  loadedPage_ = 0;
  fetchError_ = nullptr;
}

void RecordListModelBase::clearRows() { rows_.clear(); }

std::vector<int> RecordListModelBase::placeIncoming(const QStringList& ids, QStringList& newIds) const {
  std::vector<int> places;
  places.reserve(static_cast<size_t>(ids.size()));
  QHash<QString, int> newIndex;
  // A whole list comes in at once: one table of its size, not one grown
  // step by step.
  newIndex.reserve(ids.size());
  const bool empty = rows_.size() == 0;
  for (const QString& id : ids) {
    if (const int row = empty ? -1 : rows_.rowOf(id); row >= 0) {
      places.push_back(row);
      continue;
    }
    auto it = newIndex.constFind(id);
    if (it == newIndex.cend()) {
      it = newIndex.insert(id, static_cast<int>(newIds.size()));
      newIds.append(id);
    }
    places.push_back(-1 - *it);
  }
  return places;
}

void RecordListModelBase::emitRowChanged(int row) {
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void RecordListModelBase::retranslate() {
  const int columns = columnCount();
  emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
  if (rowCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columns - 1), {Qt::DisplayRole, SortKeyRole});
}

void RecordListModelBase::setFetching(bool fetching) {
  if (fetching_ == fetching) return;
  fetching_ = fetching;
  emit fetchingChanged(fetching);
}

}  // namespace ravureda

#include "moc_record_list_model_base.cpp"
