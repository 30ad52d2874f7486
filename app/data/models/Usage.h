#pragma once

#include <QString>
#include <QtGlobal>

#include <nlohmann/json.hpp>

namespace varnoq {

// What the server reports for a store: the number of linked tills and of
// staff members. Kept as the store meta "usage" in its JSON form.
class Usage {
public:
    Usage(qint64 tills, qint64 staff)
        : _tills(tills)
        , _staff(staff)
    {
    }

    qint64 tills() const { return _tills; }
    qint64 staff() const { return _staff; }

    // {"tills": tills, "staff": staff}, in that order.
    nlohmann::ordered_json toJson() const;
    // The JSON form encoded without blanks: {"tills":2,"staff":3}.
    QString encode() const;

    bool operator==(const Usage&) const = default;

private:
    qint64 _tills;
    qint64 _staff;
};

} // namespace varnoq
