#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace varnoq {

// The values PosDao::saveProduct writes for one product, as the catalogue
// screens validated them:
//   dao.saveProduct({.name = "Kopi Susu", .price = 15000, .tracked = true,
//                    .openingStock = 12, .changedByName = "Ani"});
struct ProductDraft
{
    // None makes a new product; an id that matches no row makes a new
    // product under that id.
    std::optional<QString> id = std::nullopt;
    QString name = QString();
    // Stored trimmed; none when blank.
    std::optional<QString> barcode = std::nullopt;
    std::optional<QString> categoryId = std::nullopt;
    qint64 price = 0;
    std::optional<qint64> costPrice = std::nullopt;
    bool tracked = false;
    // The opening stock written when tracking starts; 0 = none.
    qint64 openingStock = 0;
    bool soldOut = false;
    // False archives the product; saving with true restores it.
    bool active = true;
    // Who saves, for the price history (no staff id for the owner).
    std::optional<QString> changedByName = std::nullopt;
    std::optional<QString> changedByStaffId = std::nullopt;
    // Local photo file name and cloud photo key; none clears the column.
    std::optional<QString> imageFile = std::nullopt;
    std::optional<QString> imageKey = std::nullopt;
};

} // namespace varnoq
