#pragma once

#include <optional>
#include <type_traits>
#include <utility>

namespace varnoq {

// One field of an insert/update record: absent (the SQL default applies on
// insert, the stored value stays on update), present with null, or present
// with a value. Field<T>() is absent; Field<T>(v) present; Field<T>::null()
// present null; Field<T>(std::optional<T>) present, null when empty.
template <class T>
class Field
{
public:
    Field() = default;
    Field(const T& value) : _state(State::Value), _value(value) {}
    Field(T&& value) : _state(State::Value), _value(std::move(value)) {}
    Field(const std::optional<T>& value)
    {
        if (value) {
            _state = State::Value;
            _value = *value;
        } else {
            _state = State::Null;
        }
    }
    template <class U>
        requires(std::is_constructible_v<T, U> && !std::is_same_v<std::decay_t<U>, Field<T>> &&
                 !std::is_same_v<std::decay_t<U>, std::optional<T>> && !std::is_same_v<std::decay_t<U>, T>)
    Field(U&& value) : _state(State::Value), _value(T(std::forward<U>(value)))
    {
    }

    static Field absent() { return Field(); }
    static Field null()
    {
        Field f;
        f._state = State::Null;
        return f;
    }

    bool isPresent() const { return _state != State::Absent; }
    bool isNull() const { return _state == State::Null; }
    // The present value (nullopt when absent or null).
    std::optional<T> value() const { return _state == State::Value ? std::optional<T>(_value) : std::nullopt; }

    bool operator==(const Field&) const = default;

private:
    enum class State { Absent, Null, Value };
    State _state = State::Absent;
    T _value{};
};

} // namespace varnoq
