#pragma once

#include "container/Comparable.h"

#include <QString>

#include <concepts>
#include <optional>

namespace varnoq {

// The state of a live or deferred value: loading, a value or an error. While
// it loads again after its stream was re-opened it keeps the last value, so
// that readers that only want "the current value" do not flicker.
template <class T>
struct AsyncValue {
    std::optional<T> value;
    bool loading = true;
    std::optional<QString> error;

    static AsyncValue pending(std::optional<T> previous = std::nullopt)
    {
        AsyncValue v;
        v.value = std::move(previous);
        return v;
    }
    static AsyncValue data(T value)
    {
        AsyncValue v;
        v.value = std::move(value);
        v.loading = false;
        return v;
    }
    static AsyncValue failure(QString error, std::optional<T> previous = std::nullopt)
    {
        AsyncValue v;
        v.value = std::move(previous);
        v.loading = false;
        v.error = std::move(error);
        return v;
    }

    bool hasValue() const { return value.has_value(); }
    bool hasError() const { return error.has_value(); }
    // The value, or `fallback` while there is none.
    T valueOr(T fallback) const { return value ? *value : std::move(fallback); }

    bool operator==(const AsyncValue& other) const
        requires comparable<T>
    {
        return value == other.value && loading == other.loading && error == other.error;
    }
};

} // namespace varnoq
