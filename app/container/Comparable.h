#pragma once

#include <QMap>

#include <concepts>
#include <optional>
#include <type_traits>
#include <vector>

namespace varnoq {

template <class T>
struct AsyncValue;

// Whether values of T can really be compared with ==: containers declare ==
// for any element type, so they are looked through.
template <class T>
struct Comparable : std::bool_constant<std::equality_comparable<T>> {};
template <class T>
struct Comparable<std::vector<T>> : Comparable<T> {};
template <class T>
struct Comparable<std::optional<T>> : Comparable<T> {};
template <class K, class V>
struct Comparable<QMap<K, V>> : Comparable<V> {};
template <class T>
struct Comparable<AsyncValue<T>> : Comparable<T> {};

template <class T>
inline constexpr bool comparable = Comparable<T>::value;

} // namespace varnoq
