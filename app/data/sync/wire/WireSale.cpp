/*
 * Converts one sale with its lines to and from JSON and works out its total. The total is not a
 * key of the JSON; total() computes it from the lines, tax and discount held in the record. Its
 * sums go through helpers that stop at the qint64 limits, because signed overflow is undefined
 * behaviour in C++.
 */
#include "data/sync/wire/WireSale.h"

#include "data/sync/wire/WireJson.h"

#include <limits>

namespace varnoq {

nlohmann::ordered_json WireSale::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = WireJson::writeText(id);
    json["createdAt"] = WireJson::writeText(createdAt);
    json["queueNo"] = WireJson::writeOptionalInt(queueNo);
    json["queueCode"] = WireJson::writeOptionalText(queueCode);
    json["orderType"] = WireJson::writeText(orderType);
    json["tableLabel"] = WireJson::writeOptionalText(tableLabel);
    json["note"] = WireJson::writeOptionalText(note);
    // A sale without lines is written with an empty array, not null.
    json["items"] = nlohmann::ordered_json::array();
    for (const auto& record : items)
        json["items"].push_back(record.toJson());
    json["discount"] = static_cast<std::int64_t>(discount);
    json["taxRateBp"] = static_cast<std::int64_t>(taxRateBp);
    json["taxInclusive"] = taxInclusive;
    json["taxMinor"] = static_cast<std::int64_t>(taxMinor);
    json["method"] = WireJson::writeText(method);
    json["paid"] = static_cast<std::int64_t>(paid);
    json["staffId"] = WireJson::writeOptionalText(staffId);
    json["staffName"] = WireJson::writeText(staffName);
    return json;
}

WireSale WireSale::fromJson(const nlohmann::ordered_json& json)
{
    WireSale record;
    record.id = WireJson::requiredText(json, "id");
    record.createdAt = WireJson::requiredText(json, "createdAt");
    record.queueNo = WireJson::optionalInt(json, "queueNo");
    record.queueCode = WireJson::optionalText(json, "queueCode");
    record.orderType = WireJson::requiredText(json, "orderType");
    record.tableLabel = WireJson::optionalText(json, "tableLabel");
    record.note = WireJson::optionalText(json, "note");
    // Anything but an array gives no lines, and entries that are not objects are skipped; the rest
    // keep their order.
    record.items = WireJson::records<WireSaleLine>(json, "items", &WireSaleLine::fromJson);
    record.discount = WireJson::requiredInt(json, "discount");
    record.taxRateBp = WireJson::requiredInt(json, "taxRateBp");
    record.taxInclusive = WireJson::flagDefaultFalse(json, "taxInclusive");
    record.taxMinor = WireJson::requiredInt(json, "taxMinor");
    record.method = WireJson::requiredText(json, "method");
    record.paid = WireJson::requiredInt(json, "paid");
    record.staffId = WireJson::optionalText(json, "staffId");
    record.staffName = WireJson::requiredText(json, "staffName");
    return record;
}

namespace {

// Amounts from another till are trusted to be sane; absurd ones saturate
// instead of overflowing.
qint64 saturate(bool overflowed, qint64 value, bool positive)
{
    if (!overflowed)
        return value;
    return positive ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

qint64 plus(qint64 a, qint64 b)
{
    qint64 out = 0;
    const bool overflowed = __builtin_add_overflow(a, b, &out);
    // A sum can overflow only when both operands have the same sign, so the sign of b alone tells
    // which limit was crossed.
    return saturate(overflowed, out, b > 0);
}

qint64 times(qint64 a, qint64 b)
{
    qint64 out = 0;
    const bool overflowed = __builtin_mul_overflow(a, b, &out);
    // Equal signs give a positive product. Zero needs no care, since it cannot overflow: max times
    // 3 gives max, max times -3 gives min.
    return saturate(overflowed, out, (a < 0) == (b < 0));
}

} // namespace

// taxMinor is taken as given and not worked out from taxRateBp. An empty sale without tax or
// discount totals 0.
qint64 WireSale::total() const
{
    qint64 sum = 0;
    for (const WireSaleLine& line : items)
        sum = plus(sum, times(line.price, line.quantity));
    if (!taxInclusive)
        sum = plus(sum, taxMinor);
    // The lowest qint64 has no positive counterpart, so negating it would overflow. Adding max and
    // then 1 subtracts it in two steps: a sum of -5 becomes max - 4.
    if (discount == std::numeric_limits<qint64>::min())
        return plus(plus(sum, std::numeric_limits<qint64>::max()), 1);
    return plus(sum, -discount);
}

} // namespace varnoq
