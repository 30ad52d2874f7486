#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace varnoq {

// The person operating the till. No staff id means the owner. `at` is the
// sign-in time as ISO-8601 UTC text (empty in the demo store). Stored in the
// store meta "activeOperator" as {"staffId": text or null, "name": text, "at": text}.
class ActiveOperator {
public:
    ActiveOperator(std::optional<QString> staffId, QString name, QString at);

    const std::optional<QString>& staffId() const { return _staffId; }
    const QString& name() const { return _name; }
    const QString& at() const { return _at; }
    bool isOwner() const { return !_staffId.has_value(); }

    // The three keys in stored order.
    nlohmann::ordered_json toJson() const;
    // toJson as compact JSON text, as it is stored.
    QString encode() const;
    // Nothing for absent or empty text, text that is not a JSON object, or an
    // object without a non-empty "name" text. An empty or non-text "staffId"
    // means the owner; a missing or null "at" reads as "null".
    static std::optional<ActiveOperator> decode(const std::optional<QString>& text);

    ActiveOperator copyWith(const QString& name) const;

    friend bool operator==(const ActiveOperator&, const ActiveOperator&) = default;

private:
    std::optional<QString> _staffId;
    QString _name;
    QString _at;
};

} // namespace varnoq
