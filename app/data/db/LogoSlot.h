#pragma once

#include <QString>

#include <array>

namespace varnoq {

// The two logos of a store, shop and receipt. Each names the three store
// meta keys of its local bookkeeping (this till's file, that file's content
// key, the content key already uploaded) and the profile column that holds
// the content key the whole store uses.
class LogoSlot
{
public:
    enum Value { shop, receipt };

    constexpr LogoSlot(Value value) : _value(value) {}
    static constexpr std::array<Value, 2> values{shop, receipt};

    Value value() const { return _value; }
    // "shop" or "receipt".
    QString name() const;
    // "shopLogo" / "receiptLogo".
    QString fileKey() const;
    // "shopLogoKey" / "receiptLogoKey".
    QString contentKey() const;
    // "shopLogoUploaded" / "receiptLogoUploaded".
    QString uploadedKey() const;
    // The profile's SQL column: "logo_key" / "receipt_logo_key".
    QString profileColumn() const;

    friend bool operator==(LogoSlot a, LogoSlot b) { return a._value == b._value; }

private:
    Value _value;
};

} // namespace varnoq
