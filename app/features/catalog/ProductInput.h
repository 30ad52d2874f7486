#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace varnoq {

class AppLocalizations;

// The input a save error belongs to; a barcode error has none.
enum class ProductField { name, price, cost, stock };

// A product as a person typed it (texts not yet read), before it is checked
// and stored by ProductSaver. The record PosDao stores is ProductDraft.
struct ProductInput {
    QString name;      // already trimmed
    QString priceText;
    QString costText;  // blank: no cost
    QString stockText; // opening stock; blank: 0
    QString barcode;   // already trimmed; empty: none
    std::optional<QString> categoryId;
    bool active = true;
    bool soldOut = false;
    bool tracked = false;

    // The typed price in rupiah; none when unreadable.
    std::optional<qint64> price() const;
    // None for a blank cost, else the typed cost (none when unreadable).
    std::optional<qint64> cost() const;
    // 0 for a blank text, else a whole number with an optional sign; none
    // when it is no integer (also one too long for 64 bits).
    std::optional<qint64> stock() const;

    std::optional<QString> nameError(const AppLocalizations& strings) const;
    std::optional<QString> priceError(const AppLocalizations& strings) const;
    // A cost typed but unreadable (never erased as if left blank).
    std::optional<QString> costError(const AppLocalizations& strings) const;
    std::optional<QString> stockError(const AppLocalizations& strings) const;
};

// The outcome of a save: the stored id, or a message for an input (field
// none: the barcode), or nothing at all when a notice was already shown.
struct ProductSaveResult {
    std::optional<QString> productId;
    std::optional<ProductField> field;
    std::optional<QString> message;

    bool operator==(const ProductSaveResult&) const = default;
};

} // namespace varnoq
