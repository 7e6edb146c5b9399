#pragma once
// Writing records back as they were read. A record read from the platform
// remembers which keys its object held; inside writtenAsRead, a declared
// member that the object read did not hold at all, and that the program left
// empty, is left out of the write rather than written as null: another
// client's entry without "ordersRateLimit" stays without it, while a member
// read as null, or emptied by the program, is still written as null. Outside
// it, every writer gives every member it declares, as records always do. The
// store's integrations are written so (storeIntegrationsToJson): they
// replace the stored container whole.
//
// Only the kinds of record written so remember their keys; every other read
// (an order, a product) does no such work. A kind declares it where its
// functions are compiled, beside QUELVA_DEFINE_RECORD:
//
//   QUELVA_WRITTEN_AS_READ(StoreIntegrations)
//
// which declares the kind and every kind of record its fields hold, at any
// depth (through optionals, lists, maps and unions, and what derives from a
// list or a map), so that a record added to the container is declared with
// it. An update payload (a record with setToNull) keeps nothing of the kind,
// declared or not. A record of a kind not declared, written inside
// writtenAsRead, gives every member it declares.

#include "quelva/core/record_codec.h"

#include <concepts>
#include <functional>

namespace quelva::record {

// What `write` gives, its records written as they were read.
[[nodiscard]] Json writtenAsRead(const std::function<Json()>& write);

// The kind whose field table names `known` remembers the keys it reads; false
// when it was declared already. Called before main (QUELVA_WRITTEN_AS_READ).
bool declareWrittenAsRead(const KnownKeys& known);
// Whether the kind whose field table names `known` remembers its keys.
[[nodiscard]] bool writtenAsReadKind(const KnownKeys& known) noexcept;

// Declares `T` and the kinds of record it holds; nothing for a type that
// holds no record.
template <typename T>
struct WrittenAsReadKinds {
  static void declare() {}
};
template <typename T>
struct WrittenAsReadKinds<std::optional<T>> : WrittenAsReadKinds<T> {};
template <typename T>
struct WrittenAsReadKinds<std::vector<T>> : WrittenAsReadKinds<T> {};
// A list or a map, and what derives from one (a list that keeps its
// unreadable entries).
template <typename T>
  requires std::derived_from<T, QList<typename T::value_type>>
struct WrittenAsReadKinds<T> : WrittenAsReadKinds<typename T::value_type> {};
template <typename T>
  requires std::derived_from<T, QMap<QString, typename T::mapped_type>>
struct WrittenAsReadKinds<T> : WrittenAsReadKinds<typename T::mapped_type> {};
template <typename... Alternatives>
struct WrittenAsReadKinds<std::variant<Alternatives...>> {
  static void declare() { (WrittenAsReadKinds<Alternatives>::declare(), ...); }
};
template <Record R>
struct WrittenAsReadKinds<R> {
  static void declare() {
    if (!declareWrittenAsRead(knownKeys<R>())) return;
    R::template quelvaVisitFields<R>(
        [](const auto&... field) { (WrittenAsReadKinds<typename std::decay_t<decltype(field)>::Type>::declare(), ...); });
  }
};

}  // namespace quelva::record

#define QUELVA_WRITTEN_AS_READ(Type)                                                                    \
  namespace {                                                                                         \
  [[maybe_unused]] const bool quelvaWrittenAsRead##Type = (::quelva::record::WrittenAsReadKinds<Type>::declare(), true); \
  }
