#pragma once
// A nullable value held behind a pointer, for record fields whose type
// contains the record itself (a category's parent and children, a variant
// option's next level). std::optional needs a complete type, which a record
// is not inside its own declaration. Records never change once built, so
// copies share the one held value.
//
//   struct Category {
//     Boxed<Category> parent;               // read like std::optional<Category>
//     Boxed<QList<Category>> children;
//     QUELVA_RECORD(Category, ..., QF(parent), QF(children))
//   };
//
// For the record toolkit a Boxed<T> field behaves as std::optional<T>:
// absent or null reads as empty and is written as null; equality, hash and
// text form are those of the held value.

#include "quelva/core/record.h"

#include <memory>
#include <optional>
#include <stdexcept>

namespace quelva {

template <typename T>
class Boxed {
 public:
  Boxed() = default;
  Boxed(std::nullopt_t) {}
  Boxed(T value) : value_(std::make_shared<const T>(std::move(value))) {}

  [[nodiscard]] bool has_value() const noexcept { return value_ != nullptr; }
  explicit operator bool() const noexcept { return has_value(); }
  [[nodiscard]] const T& operator*() const noexcept { return *value_; }
  [[nodiscard]] const T* operator->() const noexcept { return value_.get(); }
  [[nodiscard]] const T& value() const {
    if (!value_) throw std::bad_optional_access();
    return *value_;
  }

  friend bool operator==(const Boxed& a, const Boxed& b) {
    if (!a.value_ || !b.value_) return !a.value_ && !b.value_;
    return a.value_ == b.value_ || *a.value_ == *b.value_;
  }
  friend bool operator==(const Boxed& a, std::nullopt_t) noexcept { return !a.value_; }

 private:
  std::shared_ptr<const T> value_;
};

namespace record {

template <typename T>
struct IsOptional<Boxed<T>> : std::true_type {};

// Raw is only declared here: what touches it goes through Json or through
// the codecs, which are instantiated where record_codec.h has the whole type.
template <typename T>
struct Codec<Boxed<T>> {
  static Boxed<T> read(const Raw& v) {
    if (Json::isNull(v)) return {};
    return Boxed<T>(Codec<T>::read(v));
  }
  static void write(Raw& out, const Boxed<T>& v) {
    if (v)
      Codec<T>::write(out, *v);
    else
      Codec<std::optional<T>>::write(out, std::nullopt);
  }
  static void text(QString& out, const Boxed<T>& v) {
    if (v)
      Codec<T>::text(out, *v);
    else
      out += QLatin1String("null");
  }
  // The same mixing as std::optional's, so a boxed and an unboxed field of
  // equal value hash alike.
  static std::size_t hash(const Boxed<T>& v, std::size_t seed) {
    return v ? Codec<T>::hash(*v, combine(seed, 7)) : combine(seed, 0x5bd1e995);
  }
};

}  // namespace record

}  // namespace quelva
