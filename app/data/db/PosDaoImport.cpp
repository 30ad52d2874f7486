/*
 * Writes a reviewed list of catalogue rows into the products and categories tables, and can take
 * such an import back. New rows get ids built from the file key, so a repeated import meets its
 * own earlier products by id and the undo finds them by the same prefix. Everything one import
 * writes carries a single stamp, which is appended to a local note kept per file. The undo reads
 * that note and deletes only unsynced rows that still carry one of its stamps and that nothing
 * else refers to.
 */
#include "data/db/PosDao.h"

#include "varnoq_l10n/TextFold.h"
#include "data/db/engine/Connection.h"

#include <QHash>
#include <QSet>

#include <nlohmann/json.hpp>

namespace varnoq {

namespace {

// The stamps kept in an import's local note (a JSON array of texts); an
// absent or unreadable note holds none.
QStringList decodeStamps(const std::optional<QString>& note)
{
    QStringList stamps;
    if (!note)
        return stamps;
    // With exceptions switched off, broken text gives a discarded value instead of a throw.
    // is_array() is false for it, so it leaves by the same check as an object or a plain number.
    const auto json = nlohmann::json::parse(note->toStdString(), nullptr, false);
    if (!json.is_array())
        return stamps;
    for (const auto& item : json)
        if (item.is_string())
            stamps << QString::fromStdString(item.get<std::string>());
    return stamps;
}

// The counterpart of decodeStamps; an empty list is written as an empty array and reads back as no
// stamps.
QString encodeStamps(const QStringList& stamps)
{
    nlohmann::json array = nlohmann::json::array();
    for (const auto& stamp : stamps)
        array.push_back(stamp.toStdString());
    return QString::fromStdString(array.dump());
}

// The key under which categories are matched by name (the review page
// lists them by the same folding).
QString categoryKey(const QString& name)
{
    // Trimmed before folding, so that a name with stray spaces in the file still meets the stored
    // category.
    return foldedText(name.trimmed());
}

// Turns blank text into none, so that a cell holding only spaces never counts as a barcode; " 899
// " becomes "899".
std::optional<QString> trimmedOrNone(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

bool exists(Connection& c, const QString& sql, const SqlParams& params)
{
    return c.selectOne(sql, params).has_value();
}

} // namespace

// The import and the undo must build the note's key the same way, or the undo would find no stamps
// and keep every row.
QString PosDao::_importStampsNote(const QString& fileKey)
{
    return QStringLiteral("catalogueImport:") + fileKey;
}

// Each row ends in exactly one place of the result: added, updated, skipped or barcodeTaken. The
// category is settled before the price and barcode checks, so a row that is then skipped can still
// create or reactivate one.
QFuture<ImportResult> PosDao::importCatalogueFile(const QString& fileKey, bool includeStock,
                                                  const std::set<ImportField>& mappedFields,
                                                  const QList<CatalogueImportRow>& rows, bool updateExisting) const
{
    return _database.run([env = _env, fileKey, includeStock, mappedFields, rows, updateExisting](Connection& c) {
        // One stamp for every row this import writes, taken on its own: a
        // failed import below still consumes it.
        const QString stamp = c.transaction([&](Connection& t) { return _nextHlcIn(t, env); });

        // A second transaction for all the rows and the stamp note: if one row throws, no
        // category, product or movement of this import stays behind.
        return c.transaction([&](Connection& t) {
            QHash<QString, QString> categoryIdByKey;
            QHash<QString, bool> categoryActiveById;
            const CategoriesTable categories;
            for (const auto& row : t.select(QStringLiteral("SELECT * FROM categories ORDER BY rowid"))) {
                const CategoryRow category = categories.map(row);
                // Where two stored names fold to the same key, the later rowid replaces the
                // earlier one, so the fixed order makes the choice repeatable.
                categoryIdByKey.insert(categoryKey(category.name), category.id);
                // Besides the active flag, this map serves as the set of all category ids in use
                // when a new number is sought below.
                categoryActiveById.insert(category.id, category.active);
            }
            qint64 nextOrder = _nextCategoryOrder(t);
            const bool categoryMapped = mappedFields.count(ImportField::category) > 0;
            const QString productPrefix = QStringLiteral("import:") + fileKey + QLatin1Char(':');
            const QString categoryPrefix = productPrefix + QStringLiteral("category:");
            int categoryNumber = 0;
            // Products an earlier import of this file created (one range read
            // of the primary key instead of a look-up per row).
            QSet<QString> importedIds;
            // ';' directly follows ':' in ASCII, so with ids compared byte by byte the half-open
            // range from "import:k:" to "import:k;" holds just the ids that begin with
            // "import:k:". The closing ':' also keeps a file key "k2" out of the range of "k".
            const QString productPrefixEnd = QStringLiteral("import:") + fileKey + QLatin1Char(';');
            for (const auto& row : t.select(QStringLiteral("SELECT id FROM products WHERE id >= ? AND id < ?"),
                                            {productPrefix, productPrefixEnd}))
                importedIds.insert(row.text(u"id"));

            // Who holds each barcode now: the review classified the rows
            // against an earlier catalogue, and a product saved since may
            // have taken a row's barcode.
            QHash<QString, QString> productByBarcode;
            // The reverse of productByBarcode, needed to find the barcode a product gives up when
            // it gets another.
            QHash<QString, QString> barcodeOfProduct;
            for (const auto& row : t.select(QStringLiteral("SELECT id, barcode FROM products"
                                                           " WHERE barcode IS NOT NULL AND barcode <> ''"))) {
                // The rows' barcodes are trimmed as well, so both sides of the comparison have the
                // same form.
                const QString code = row.text(u"barcode").trimmed();
                if (code.isEmpty())
                    continue;
                productByBarcode.insert(code, row.text(u"id"));
                barcodeOfProduct.insert(row.text(u"id"), code);
            }
            // A product's own barcode does not count as taken, so an update that leaves the
            // barcode unchanged passes. No barcode is never a conflict.
            const auto takenByOther = [&](const std::optional<QString>& barcode, const QString& id) {
                if (!barcode)
                    return false;
                const auto holder = productByBarcode.constFind(*barcode);
                return holder != productByBarcode.cend() && *holder != id;
            };
            // Keeps both maps in step with the writes of this loop. If two rows of the file carry
            // barcode 111, the first takes it and the second is reported; if a product moves from
            // 111 to 222, a later row may take 111. A row without a barcode changes nothing here,
            // just as the update leaves the stored barcode alone.
            const auto holdBarcode = [&](const std::optional<QString>& barcode, const QString& id) {
                if (!barcode)
                    return;
                if (const auto before = barcodeOfProduct.constFind(id); before != barcodeOfProduct.cend())
                    productByBarcode.remove(*before);
                productByBarcode.insert(*barcode, id);
                barcodeOfProduct.insert(id, *barcode);
            };

            ImportResult result;
            for (const CatalogueImportRow& row : rows) {
                std::optional<QString> categoryId;
                const QString categoryName = row.category.value_or(QString()).trimmed();
                // With the category column unmapped, or the cell blank, the row has no category
                // and no category is created for it.
                if (categoryMapped && !categoryName.isEmpty()) {
                    const QString key = categoryKey(categoryName);
                    if (const auto found = categoryIdByKey.constFind(key); found != categoryIdByKey.cend()) {
                        categoryId = *found;
                        // A row naming an inactive category switches it on again. The map is
                        // updated too, so further rows of that category do not repeat the write.
                        if (!categoryActiveById.value(*found, true)) {
                            t.update(CategoriesTable(),
                                     CategoriesCompanion().withActive(true).withHlc(stamp).withSynced(false),
                                     QStringLiteral("id = ?"), {*found});
                            categoryActiveById.insert(*found, true);
                        }
                    } else {
                        // A category of an earlier import of this file may
                        // have been renamed since; its number stays taken.
                        QString id;
                        // With numbers 1 and 2 stored, the first new category gets 3. The counter
                        // runs on across the rows, so the next search starts at 4.
                        do
                            id = categoryPrefix + QString::number(++categoryNumber);
                        while (categoryActiveById.contains(id));
                        t.insert(CategoriesTable(), CategoriesCompanion::insert(id, categoryName, stamp)
                                                        .withSortOrder(nextOrder)
                                                        .withActive(true)
                                                        .withSynced(false));
                        ++result.categoriesCreated;
                        // Later rows with the same folded name now find this category instead of
                        // creating a second one.
                        categoryIdByKey.insert(key, id);
                        categoryActiveById.insert(id, true);
                        categoryId = id;
                        // New categories are spaced 10 apart in the order in which the rows first
                        // name them: starting at 40, they get 40, 50, 60.
                        nextOrder += 10;
                    }
                }

                // A missing, zero or negative price ends the row here, for new and existing
                // products alike.
                if (!row.price || *row.price <= 0) {
                    ++result.skipped;
                    continue;
                }
                const std::optional<QString> barcode = trimmedOrNone(row.barcode);

                if (!row.existingProductId) {
                    // The id depends only on the file key and the row's index: key "k" and index 7
                    // always give "import:k:7". Recognising a repeated import rests on this.
                    const QString id = productPrefix + QString::number(row.index);
                    // The same file imported again: its product stays as it is.
                    if (importedIds.contains(id)) {
                        // updateExisting has no say here; it governs only the rows that carry an
                        // existingProductId.
                        ++result.skipped;
                        continue;
                    }
                    if (takenByOther(barcode, id)) {
                        result.barcodeTaken.append(row.index);
                        continue;
                    }
                    // Should the list hold the same index twice, the second row is then skipped
                    // instead of colliding with this id.
                    importedIds.insert(id);
                    holdBarcode(barcode, id);
                    t.insert(ProductsTable(), ProductsCompanion::insert(id, row.name, *row.price, stamp)
                                                  .withBarcode(Field<QString>(barcode))
                                                  .withCostPrice(Field<qint64>(row.cost))
                                                  .withCategoryId(Field<QString>(categoryId))
                                                  .withTracked(row.tracked)
                                                  .withSynced(false));
                    const qint64 stock = row.stock.value_or(0);
                    // The movement's id, "open:" plus the product id, is how the undo tells the
                    // opening stock from later movements. A negative stock is booked too; only
                    // zero is left out.
                    if (includeStock && row.tracked && stock != 0) {
                        _insertMovement(t, env, QStringLiteral("open:") + id, id, stock, QStringLiteral("opening"));
                        ++result.openingStockRows;
                    }
                    ++result.added;
                    continue;
                }

                // The product is looked up again inside the transaction, since it may have gone
                // after the rows were reviewed.
                if (!updateExisting || !_productIn(t, *row.existingProductId)) {
                    ++result.skipped;
                    continue;
                }
                if (takenByOther(barcode, *row.existingProductId)) {
                    result.barcodeTaken.append(row.index);
                    continue;
                }
                holdBarcode(barcode, *row.existingProductId);
                // Absent fields keep the product's values; photo, tracking,
                // sold-out and active state are never touched.
                auto update = ProductsCompanion()
                                  .withName(row.name)
                                  .withPrice(*row.price)
                                  .withHlc(stamp)
                                  .withSynced(false);
                if (barcode)
                    update = update.withBarcode(*barcode);
                if (row.cost)
                    update = update.withCostPrice(*row.cost);
                if (categoryMapped && categoryId)
                    update = update.withCategoryId(*categoryId);
                t.update(ProductsTable(), update, QStringLiteral("id = ?"), {*row.existingProductId});
                ++result.updated;
            }

            // Remembered so that the undo can tell the rows that nobody
            // touched since an import of this file.
            const QString note = _importStampsNote(fileKey);
            QStringList stamps = decodeStamps(_readLocalIn(t, note));
            // The stamp joins the earlier ones instead of replacing them, so that rows from a
            // first and a second import of the file can both be undone.
            if (!stamps.contains(stamp)) {
                stamps << stamp;
                _writeLocalIn(t, note, encodeStamps(stamps));
            }
            return result;
        });
    });
}

// Runs as one transaction, products before categories, because a category can go only once no
// product refers to it. The counts in the result cover products alone, and the note with the
// stamps stays in place.
QFuture<ImportUndo> PosDao::undoCatalogueImport(const QString& fileKey) const
{
    return _database.transaction([fileKey](Connection& c) {
        const QStringList stampList = decodeStamps(_readLocalIn(c, _importStampsNote(fileKey)));
        const QSet<QString> stamps(stampList.cbegin(), stampList.cend());
        const QString productPrefix = QStringLiteral("import:") + fileKey + QLatin1Char(':');
        const QString categoryPrefix = productPrefix + QStringLiteral("category:");
        // A prefix compared as text: the key is never read as a pattern.
        const QString byPrefix = QStringLiteral(" WHERE substr(id, 1, length(?)) = ?");

        ImportUndo undo;
        // The prefix is bound twice, first for length() and then for the comparison.
        const SqlRows products = c.select(QStringLiteral("SELECT id, hlc, synced FROM products") + byPrefix,
                                          {productPrefix, productPrefix});
        for (const SqlRow& product : products) {
            const QString id = product.text(u"id");
            // Only a row exactly as an import left it goes: never pushed,
            // not edited since (its stamp is an import's), unsold, uncounted
            // and without stock movements besides its unpushed opening stock.
            const bool untouched =
                !product.boolean(u"synced") && stamps.contains(product.text(u"hlc")) &&
                !exists(c, QStringLiteral("SELECT 1 FROM sale_items WHERE product_id = ? LIMIT 1"), {id}) &&
                !exists(c, QStringLiteral("SELECT 1 FROM opname_lines WHERE product_id = ? LIMIT 1"), {id}) &&
                !exists(c,
                        QStringLiteral("SELECT 1 FROM stock_movements WHERE product_id = ? AND (id <> ? OR synced = 1) "
                                       "LIMIT 1"),
                        {id, QStringLiteral("open:") + id});
            if (!untouched) {
                ++undo.kept;
                continue;
            }
            // After the checks above, the only movement the product can still have is its unpushed
            // opening stock, so deleting by product_id takes nothing else.
            c.execute(QStringLiteral("DELETE FROM stock_movements WHERE product_id = ?"), {id});
            c.execute(QStringLiteral("DELETE FROM products WHERE id = ?"), {id});
            ++undo.removed;
        }

        const SqlRows categories = c.select(QStringLiteral("SELECT id, hlc, synced FROM categories") + byPrefix,
                                            {categoryPrefix, categoryPrefix});
        for (const SqlRow& category : categories) {
            const QString id = category.text(u"id");
            if (category.boolean(u"synced") || !stamps.contains(category.text(u"hlc")))
                continue;
            // Any product counts here, imported or not. Those deleted above no longer do, which is
            // why this runs after them.
            if (exists(c, QStringLiteral("SELECT 1 FROM products WHERE category_id = ? LIMIT 1"), {id}))
                continue;
            c.execute(QStringLiteral("DELETE FROM categories WHERE id = ?"), {id});
        }
        return undo;
    });
}

} // namespace varnoq
