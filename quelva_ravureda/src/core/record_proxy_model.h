#pragma once
// Local sorting and filtering over a record list model, for lists loaded
// whole (see record_list_model.h for why these are proxies). It follows the
// model's changes row by row: an update re-sorts and re-filters that row only.

#include "quelva_ravureda/src/core/record_list_model_base.h"

#include <QSortFilterProxyModel>

#include <functional>

namespace ravureda {

template <typename T>
class RecordProxyModel final : public QSortFilterProxyModel {
 public:
  using Predicate = std::function<bool(const T&)>;
  using Less = std::function<bool(const T&, const T&)>;

  // Without an order of its own it sorts a column by the column's sort key
  // (a header click).
  explicit RecordProxyModel(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {
    setSortRole(RecordListModelBase::SortKeyRole);
    setDynamicSortFilter(true);
  }

  // Rows whose record passes; every row when none is set.
  void setPredicate(Predicate predicate) {
    predicate_ = std::move(predicate);
    invalidateRowsFilter();
  }

  // An order over whole records, used for every column; then sort(0) (or a
  // header click) applies it. The column's sort key when none is set.
  void setLess(Less less) {
    less_ = std::move(less);
    invalidate();
  }

  // The record of a row of this proxy, or null.
  [[nodiscard]] const T* recordAt(int row) const { return recordOf(index(row, 0)); }

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override {
    if (!predicate_) return true;
    const T* record = recordOf(sourceModel()->index(sourceRow, 0, sourceParent));
    return record && predicate_(*record);
  }

  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
    if (!less_) return QSortFilterProxyModel::lessThan(left, right);
    const T* a = recordOf(left);
    const T* b = recordOf(right);
    return a && b && less_(*a, *b);
  }

 private:
  [[nodiscard]] static const T* recordOf(const QModelIndex& index) {
    return index.data(RecordListModelBase::RecordRole).template value<const T*>();
  }

  Predicate predicate_;
  Less less_;
};

}  // namespace ravureda
