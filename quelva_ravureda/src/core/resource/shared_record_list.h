#pragma once
// A list of records held shared, read like a QList<T> of const records.
//
// Records never change once built, and a record may carry a whole tree (a
// landing page's defaults, a generation's metadata), so a copy of the list
// shares the records: a change of one record makes a new list of the same
// pointers with one new record, instead of copying every record. Equality is
// element by element, in order; the same pointer is equal without a look at
// the record, so comparing two lists that share all but one record compares
// that one record's fields.

#include <QList>

#include <iterator>
#include <memory>
#include <utility>

namespace ravureda {

template <typename T>
class SharedRecordList {
  using Ref = std::shared_ptr<const T>;
  using Refs = QList<Ref>;

 public:
  using value_type = T;
  using size_type = qsizetype;
  using difference_type = qsizetype;
  using const_reference = const T&;

  // Walks the records as const T&.
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = qsizetype;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    explicit const_iterator(typename Refs::const_iterator at) : at_(at) {}

    reference operator*() const { return **at_; }
    pointer operator->() const { return at_->get(); }
    reference operator[](difference_type n) const { return *at_[n]; }
    const_iterator& operator++() { ++at_; return *this; }
    const_iterator operator++(int) { const_iterator was = *this; ++at_; return was; }
    const_iterator& operator--() { --at_; return *this; }
    const_iterator operator--(int) { const_iterator was = *this; --at_; return was; }
    const_iterator& operator+=(difference_type n) { at_ += n; return *this; }
    const_iterator& operator-=(difference_type n) { at_ -= n; return *this; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.at_ - b.at_; }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }
    friend bool operator<(const const_iterator& a, const const_iterator& b) { return a.at_ < b.at_; }
    friend bool operator>(const const_iterator& a, const const_iterator& b) { return b < a; }
    friend bool operator<=(const const_iterator& a, const const_iterator& b) { return !(b < a); }
    friend bool operator>=(const const_iterator& a, const const_iterator& b) { return !(a < b); }

   private:
    typename Refs::const_iterator at_;
  };
  using iterator = const_iterator;

  SharedRecordList() = default;
  // Takes the records over, one shared copy each (a reply's page).
  SharedRecordList(const QList<T>& records) { append(records); }  // NOLINT: read like the QList it replaces

  [[nodiscard]] qsizetype size() const { return refs_.size(); }
  [[nodiscard]] qsizetype count() const { return refs_.size(); }
  [[nodiscard]] bool isEmpty() const { return refs_.isEmpty(); }
  [[nodiscard]] bool empty() const { return refs_.isEmpty(); }

  [[nodiscard]] const T& operator[](qsizetype i) const { return *refs_[i]; }
  [[nodiscard]] const T& at(qsizetype i) const { return *refs_.at(i); }
  [[nodiscard]] const T& first() const { return *refs_.first(); }
  [[nodiscard]] const T& front() const { return *refs_.first(); }
  [[nodiscard]] const T& constFirst() const { return *refs_.first(); }
  [[nodiscard]] const T& last() const { return *refs_.last(); }
  [[nodiscard]] const T& back() const { return *refs_.last(); }
  [[nodiscard]] const T& constLast() const { return *refs_.last(); }
  // The shared record itself, for holders that keep it beyond the list.
  [[nodiscard]] const Ref& refAt(qsizetype i) const { return refs_.at(i); }

  [[nodiscard]] const_iterator begin() const { return const_iterator(refs_.cbegin()); }
  [[nodiscard]] const_iterator end() const { return const_iterator(refs_.cend()); }
  [[nodiscard]] const_iterator cbegin() const { return begin(); }
  [[nodiscard]] const_iterator cend() const { return end(); }
  [[nodiscard]] const_iterator constBegin() const { return begin(); }
  [[nodiscard]] const_iterator constEnd() const { return end(); }

  void prepend(T record) { refs_.prepend(std::make_shared<const T>(std::move(record))); }
  void append(T record) { refs_.append(std::make_shared<const T>(std::move(record))); }
  void append(const QList<T>& records) {
    refs_.reserve(refs_.size() + records.size());
    for (const T& record : records) refs_.append(std::make_shared<const T>(record));
  }
  void replace(qsizetype i, T record) { refs_[i] = std::make_shared<const T>(std::move(record)); }
  void removeAt(qsizetype i) { refs_.removeAt(i); }

  // A plain copy of every record, for code that needs a QList<T>.
  [[nodiscard]] QList<T> toList() const {
    QList<T> out;
    out.reserve(refs_.size());
    for (const Ref& ref : refs_) out.append(*ref);
    return out;
  }

  friend bool operator==(const SharedRecordList& a, const SharedRecordList& b) {
    if (a.refs_.size() != b.refs_.size()) return false;
    if (a.refs_.constData() == b.refs_.constData()) return true;
    for (qsizetype i = 0; i < a.refs_.size(); ++i) {
      const Ref& x = a.refs_[i];
      const Ref& y = b.refs_[i];
      if (x != y && !(*x == *y)) return false;
    }
    return true;
  }

 private:
  Refs refs_;
};

}  // namespace ravureda
