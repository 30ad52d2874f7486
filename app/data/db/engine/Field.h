#pragma once

#include <optional>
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
    Field(const T& value) : _present(true), _value(value) {}
    Field(T&& value) : _present(true), _value(std::move(value)) {}
    Field(const std::optional<T>& value) : _present(true), _value(value) {}
    template <class U>
        requires(std::is_constructible_v<T, U> && !std::is_same_v<std::decay_t<U>, Field<T>> &&
                 !std::is_same_v<std::decay_t<U>, std::optional<T>> && !std::is_same_v<std::decay_t<U>, T>)
    Field(U&& value) : _present(true), _value(T(std::forward<U>(value)))
    {
    }

    static Field absent() { return Field(); }
    static Field null()
    {
        Field f;
        f._present = true;
        return f;
    }

    bool isPresent() const { return _present; }
    bool isNull() const { return _present && !_value; }
    // The present value (nullopt when absent or null).
    const std::optional<T>& value() const { return _value; }

    bool operator==(const Field&) const = default;

private:
    bool _present = false;
    std::optional<T> _value;
};

} // namespace varnoq
