#pragma once
// The row vectors of the record list models: a vector with a gap at the
// place of the last edit. Removing or inserting a run moves only the rows
// between the last edit and this one, not every row after it, so a set of
// runs applied in order (a search keystroke: runs removed from the bottom
// up, then runs inserted from the top down) moves each row once for the
// whole set, however many runs it has. Rows are read through the gap at the
// cost of one comparison.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace ravureda {

template <typename V>
class RecordRowVector {
 public:
  [[nodiscard]] std::size_t size() const { return cells_.size() - gap_; }
  [[nodiscard]] bool empty() const { return size() == 0; }

  [[nodiscard]] V& operator[](std::size_t row) { return cells_[cellOf(row)]; }
  [[nodiscard]] const V& operator[](std::size_t row) const { return cells_[cellOf(row)]; }

  void clear() {
    cells_.clear();
    gapAt_ = 0;
    gap_ = 0;
  }

  // Room for `rows` rows in all.
  void reserve(std::size_t rows) {
    if (rows > size() + gap_) regrow(rows - size());
  }

  void push_back(V value) { insert(size(), std::move(value)); }

  void insert(std::size_t row, V value) {
    openAt(row, 1);
    cells_[gapAt_] = std::move(value);
    ++gapAt_;
    --gap_;
  }

  // The values of [first, last) at `row`, moved (pass move iterators) or
  // copied.
  template <typename It>
  void insert(std::size_t row, It first, It last) {
    const auto count = static_cast<std::size_t>(std::distance(first, last));
    if (count == 0) return;
    openAt(row, count);
    std::copy(first, last, cells_.begin() + static_cast<std::ptrdiff_t>(gapAt_));
    gapAt_ += count;
    gap_ -= count;
  }

  // Drops the rows [row, row + count); the gap takes their cells.
  void erase(std::size_t row, std::size_t count) {
    if (count == 0) return;
    moveGapTo(row);
    // Left as fresh values: a gap holds nothing (no record kept alive).
    for (std::size_t cell = gapAt_ + gap_; cell < gapAt_ + gap_ + count; ++cell) cells_[cell] = V();
    gap_ += count;
  }

  // Calls f(value) for the rows [row, row + count), in order.
  template <typename F>
  void forRange(std::size_t row, std::size_t count, F&& f) {
    for (std::size_t i = row; i < row + count; ++i) f(cells_[cellOf(i)]);
  }

 private:
  [[nodiscard]] std::size_t cellOf(std::size_t row) const { return row < gapAt_ ? row : row + gap_; }

  // The gap at `row`, at least `count` cells wide.
  void openAt(std::size_t row, std::size_t count) {
    if (gap_ < count) {
      // The gap is put at `row` while the cells move to the new storage.
      regrow(std::max(count, size()), row);
      return;
    }
    moveGapTo(row);
  }

  void moveGapTo(std::size_t row) {
    const auto cells = cells_.begin();
    const auto at = static_cast<std::ptrdiff_t>(gapAt_);
    const auto to = static_cast<std::ptrdiff_t>(row);
    const auto gap = static_cast<std::ptrdiff_t>(gap_);
    if (gap == 0) {
      gapAt_ = row;
      return;
    }
    if (row < gapAt_)
      std::move_backward(cells + to, cells + at, cells + at + gap);
    else if (row > gapAt_)
      std::move(cells + at + gap, cells + to + gap, cells + at);
    gapAt_ = row;
  }

  // New storage whose gap, at `row`, is `gap` cells wide.
  void regrow(std::size_t gap, std::size_t row) {
    const std::size_t rows = size();
    std::vector<V> cells;
    cells.reserve(rows + gap);
    for (std::size_t i = 0; i < row; ++i) cells.push_back(std::move(cells_[cellOf(i)]));
    cells.resize(row + gap);
    for (std::size_t i = row; i < rows; ++i) cells.push_back(std::move(cells_[cellOf(i)]));
    cells_ = std::move(cells);
    gapAt_ = row;
    gap_ = gap;
  }
  void regrow(std::size_t gap) { regrow(gap, gapAt_); }

  std::vector<V> cells_;
  // The gap: cells_[gapAt_, gapAt_ + gap_) hold no row.
  std::size_t gapAt_ = 0;
  std::size_t gap_ = 0;
};

}  // namespace ravureda
