/*
 * Keeps the product catalogue and its categories in the local database. Each method hands a lambda
 * to the database object, which passes it a connection, and the caller gets a future or a live
 * query. A catalogue edit takes a fresh stamp with _nextHlcIn and writes the row with synced set
 * to false, while the photo bookkeeping further down changes neither. Saving reads the stored row
 * first, and whether it exists decides between insert and update. Products and categories are not
 * deleted here, only switched inactive.
 */
#include "data/db/PosDao.h"

#include "core/Amounts.h"
#include "core/Identifiers.h"
#include "data/db/DataErrorCode.h"
#include "data/db/DataFormatException.h"
#include "data/db/engine/Connection.h"

#include "varnoq_l10n/AppLocalizationsId.h"

namespace varnoq {

namespace {

const QString kProductById = QStringLiteral("SELECT * FROM products WHERE id = ?");
const QString kCategoryById = QStringLiteral("SELECT * FROM categories WHERE id = ?");

// The barcode as stored and compared: trimmed, none when blank.
std::optional<QString> cleanBarcode(const std::optional<QString>& barcode)
{
    // Only the ends are trimmed, so " 899 1 " becomes "899 1". A blank barcode turns into none,
    // which also skips the duplicate check in saveProduct, so many products can go without a
    // barcode.
    if (!barcode)
        return std::nullopt;
    QString trimmed = barcode->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// Runs a query that takes no parameters: the argument list is empty, so the SQL must not contain a
// placeholder. It has to select all product columns, since each row goes through the full table
// mapping.
std::vector<ProductRow> productsOf(Connection& c, const QString& sql)
{
    const ProductsTable table;
    return c.selectMapped(sql, {}, [&](const SqlRow& row) { return table.map(row); });
}

} // namespace

// Works on the connection it is given, so it can run inside a caller's open transaction and then
// sees that transaction's own writes. An unknown id gives an empty result, not an error.
std::optional<ProductRow> PosDao::_productIn(Connection& c, const QString& id)
{
    const auto row = c.selectOne(kProductById, {id});
    if (!row)
        return std::nullopt;
    return ProductsTable().map(*row);
}

std::optional<CategoryRow> PosDao::_categoryIn(Connection& c, const QString& id)
{
    const auto row = c.selectOne(kCategoryById, {id});
    if (!row)
        return std::nullopt;
    return CategoriesTable().map(*row);
}

// Places a new category after the last one, archived ones included. With a highest order of 30 the
// result is 40; in an empty table COALESCE turns the null maximum into 0 and the result is 10. The
// aggregate always yields one row, so the result can be dereferenced. The step of ten matches
// reorderCategories.
qint64 PosDao::_nextCategoryOrder(Connection& c)
{
    return c.selectOne(QStringLiteral("SELECT COALESCE(MAX(sort_order), 0) AS last FROM categories"))
               ->integer(u"last") +
           10;
}

// ---------------------------------------------------------------------------
// Products
// ---------------------------------------------------------------------------

QFuture<QString> PosDao::saveProduct(const ProductDraft& product) const
{
    // Uses run and opens two transactions of its own, one for the stamp and one for the rows. The
    // amount and barcode checks throw before either, so a rejected draft consumes no stamp and
    // writes nothing. A missing cost price is checked as 0.
    return _database.run([env = _env, product](Connection& c) {
        if (!amountAdmissible(product.price) || !amountAdmissible(product.costPrice.value_or(0))
            || !amountAdmissible(product.openingStock))
            throw DataFormatException(AppLocalizationsId().amountTooLarge());
        // A draft without an id gets a new one and skips the lookup. A draft with an id that is
        // not in the table has no stored row either, so it is inserted under the id it brought.
        const QString id = product.id.value_or(newId());
        const std::optional<ProductRow> stored = product.id ? _productIn(c, id) : std::nullopt;
        const std::optional<QString> barcode = cleanBarcode(product.barcode);

        // Every other product counts, archived ones included.
        if (barcode && c.selectOne(QStringLiteral("SELECT id FROM products WHERE barcode = ? AND id <> ? LIMIT 1"),
                                   {*barcode, id}))
            throw DataFormatException(QString::fromLatin1(DataErrorCode::barcodeTaken));

        // The stamp is taken on its own: a failed write below still consumes it.
        const QString hlc = c.transaction([&](Connection& t) { return _nextHlcIn(t, env); });

        // Without a photo key there is nothing to upload; a key this till
        // has not uploaded yet waits for the upload.
        bool imageUploaded = true;
        // An unchanged key keeps its stored state, so editing the name of a product with an
        // uploaded photo does not queue the photo again. A different key, or a new product with a
        // key, starts as not uploaded.
        if (product.imageKey)
            imageUploaded = stored && stored->imageKey == product.imageKey ? stored->imageUploaded : false;

        // One record serves both insert and update, so each save writes all of these fields. The
        // draft must therefore carry the complete product, not just the edited parts.
        const auto record = ProductsCompanion::insert(id, product.name, product.price, hlc)
                                .withBarcode(Field<QString>(barcode))
                                .withCostPrice(Field<qint64>(product.costPrice))
                                .withCategoryId(Field<QString>(product.categoryId))
                                .withImageFile(Field<QString>(product.imageFile))
                                .withImageKey(Field<QString>(product.imageKey))
                                .withImageUploaded(imageUploaded)
                                .withTracked(product.tracked)
                                .withSoldOut(product.soldOut)
                                .withActive(product.active)
                                .withSynced(false);

        // The product row, its price change and its stock movement commit together, so a failure
        // in one leaves none of them behind.
        c.transaction([&](Connection& t) {
            if (!stored) {
                // The opening movement's id is built from the product id, so it is the same for a
                // given product each time. No movement is written for an untracked product or an
                // opening stock of zero, and a new product gets no price change entry.
                t.insert(ProductsTable(), record);
                if (product.tracked && product.openingStock != 0)
                    _insertMovement(t, env, QStringLiteral("open:") + id, id, product.openingStock,
                                    QStringLiteral("opening"));
                return;
            }

            t.update(ProductsTable(), record.withId(Field<QString>()), QStringLiteral("id = ?"), {id});

            // The comparison uses the row read before the update. Going from 5000 to 6000 logs
            // both figures, and a change of cost price alone also logs an entry, with the same
            // price on both sides. Setting a cost price where there was none counts as a change.
            if (stored->price != product.price || stored->costPrice != product.costPrice) {
                t.insert(PriceChangesTable(),
                         PriceChangesCompanion::insert(newId(), id, stored->price, product.price,
                                                       product.changedByName.value_or(QString()), env.nowText())
                             .withCostFrom(Field<qint64>(stored->costPrice))
                             .withCostTo(Field<qint64>(product.costPrice))
                             .withStaffId(Field<QString>(product.changedByStaffId))
                             .withSynced(false));
            }

            // Applies only when this save switches tracking on. For a product that was already
            // tracked, the draft's opening stock is ignored, so saving it again does not add the
            // stock twice.
            if (product.tracked && !stored->tracked && product.openingStock != 0) {
                const qint64 movements =
                    t.selectOne(QStringLiteral("SELECT COUNT(*) AS total FROM stock_movements WHERE product_id = ?"),
                                {id})
                        ->integer(u"total");
                // Stock recorded before tracking started stays; the new
                // figure then comes on top as an adjustment.
                if (movements == 0)
                    _insertMovement(t, env, QStringLiteral("open:") + id, id, product.openingStock,
                                    QStringLiteral("opening"));
                else
                    _insertMovement(t, env, newId(), id, product.openingStock, QStringLiteral("adjustment"));
            }
        });
        return id;
    });
}

QFuture<void> PosDao::setProductActive(const QString& id, bool active) const
{
    // The stamp and the update share one transaction, unlike in saveProduct, so a failed update
    // gives the stamp back too. An unknown id matches no row and changes nothing in the products
    // table.
    return _database.transaction([env = _env, id, active](Connection& c) {
        const QString hlc = _nextHlcIn(c, env);
        c.update(ProductsTable(), ProductsCompanion().withActive(active).withHlc(hlc).withSynced(false),
                 QStringLiteral("id = ?"), {id});
    });
}

QFuture<void> PosDao::setProductSoldOut(const QString& id, bool soldOut) const
{
    return _database.transaction([env = _env, id, soldOut](Connection& c) {
        const QString hlc = _nextHlcIn(c, env);
        c.update(ProductsTable(), ProductsCompanion().withSoldOut(soldOut).withHlc(hlc).withSynced(false),
                 QStringLiteral("id = ?"), {id});
    });
}

QFuture<std::optional<ProductRow>> PosDao::productById(const QString& id) const
{
    return _database.run([id](Connection& c) { return _productIn(c, id); });
}

QFuture<std::optional<CategoryRow>> PosDao::categoryById(const QString& id) const
{
    return _database.run([id](Connection& c) { return _categoryIn(c, id); });
}

// ---------------------------------------------------------------------------
// Categories
// ---------------------------------------------------------------------------

std::unique_ptr<LiveQuery<std::vector<CategoryRow>>> PosDao::watchCategories() const
{
    // Archived categories are included, so a caller that wants only active ones must filter. The
    // name settles the order between equal sort_order values.
    return _database.watch<std::vector<CategoryRow>>(
        QStringLiteral("SELECT * FROM categories ORDER BY sort_order ASC, name ASC"), {}, [](const SqlRows& rows) {
            const CategoriesTable table;
            std::vector<CategoryRow> categories;
            categories.reserve(rows.size());
            for (const auto& row : rows)
                categories.push_back(table.map(row));
            return categories;
        });
}

QFuture<QString> PosDao::saveCategory(const std::optional<QString>& id, const QString& name) const
{
    // An existing category keeps its place, and a new one goes to the end. The record always sets
    // active to true, so saving an archived category brings it back.
    return _database.run([env = _env, id, name](Connection& c) {
        const QString categoryId = id.value_or(newId());
        const std::optional<CategoryRow> stored = id ? _categoryIn(c, categoryId) : std::nullopt;
        const qint64 sortOrder = stored ? stored->sortOrder : _nextCategoryOrder(c);
        const QString hlc = c.transaction([&](Connection& t) { return _nextHlcIn(t, env); });

        c.transaction([&](Connection& t) {
            const auto record = CategoriesCompanion::insert(categoryId, name, hlc)
                                    .withSortOrder(sortOrder)
                                    .withActive(true)
                                    .withSynced(false);
            if (stored)
                t.update(CategoriesTable(), record.withId(Field<QString>()), QStringLiteral("id = ?"), {categoryId});
            else
                t.insert(CategoriesTable(), record);
        });
        return categoryId;
    });
}

QFuture<void> PosDao::reorderCategories(const QStringList& ids) const
{
    // Numbers the categories by their position in the list: the first gets 10, the second 20, the
    // third 30. An unknown id is skipped but still uses up its number, and categories missing from
    // the list keep their old order. If an id appears twice, its later position wins, because the
    // row is read again on each pass.
    return _database.transaction([env = _env, ids](Connection& c) {
        for (qsizetype i = 0; i < ids.size(); ++i) {
            const auto stored = _categoryIn(c, ids[i]);
            if (!stored)
                continue;
            const qint64 target = qint64(i) * 10 + 10;
            // Rows already in place keep their stamp and sync state.
            if (stored->sortOrder == target)
                continue;
            // Each moved row takes its own stamp. All of them share the one transaction, so the
            // new order is stored completely or not at all.
            const QString hlc = _nextHlcIn(c, env);
            c.update(CategoriesTable(), CategoriesCompanion().withSortOrder(target).withHlc(hlc).withSynced(false),
                     QStringLiteral("id = ?"), {ids[i]});
        }
    });
}

QFuture<void> PosDao::archiveCategory(const QString& id) const
{
    // Only the flag changes. The row stays, and its products keep their category id.
    return _database.transaction([env = _env, id](Connection& c) {
        const QString hlc = _nextHlcIn(c, env);
        c.update(CategoriesTable(), CategoriesCompanion().withActive(false).withHlc(hlc).withSynced(false),
                 QStringLiteral("id = ?"), {id});
    });
}

std::unique_ptr<LiveQuery<std::vector<PriceChangeRow>>> PosDao::watchPriceChanges(const QString& productId) const
{
    return _database.watch<std::vector<PriceChangeRow>>(
        QStringLiteral("SELECT * FROM price_changes WHERE product_id = ? ORDER BY at DESC"), {productId},
        [](const SqlRows& rows) {
            const PriceChangesTable table;
            std::vector<PriceChangeRow> changes;
            changes.reserve(rows.size());
            for (const auto& row : rows)
                changes.push_back(table.map(row));
            return changes;
        });
}

// ---------------------------------------------------------------------------
// Photo references
// ---------------------------------------------------------------------------

QFuture<void> PosDao::setProductImageFile(const QString& id, const std::optional<QString>& fileName) const
{
    // Takes no stamp and leaves the synced flag alone, so recording a local file name does not by
    // itself queue the product for a push. The same holds for markImageUploaded.
    return _database.run([id, fileName](Connection& c) {
        c.update(ProductsTable(), ProductsCompanion().withImageFile(Field<QString>(fileName)), QStringLiteral("id = ?"),
                 {id});
    });
}

QFuture<void> PosDao::markImageUploaded(const QString& id) const
{
    return _database.run([id](Connection& c) {
        c.update(ProductsTable(), ProductsCompanion().withImageUploaded(true), QStringLiteral("id = ?"), {id});
    });
}

QFuture<std::vector<ProductRow>> PosDao::productsMissingImage() const
{
    // Finds products that have a photo key but no local file. They cannot appear in
    // productsPendingImageUpload at the same time, since that query requires a file.
    return _database.run([](Connection& c) {
        return productsOf(c, QStringLiteral("SELECT * FROM products WHERE image_key IS NOT NULL AND image_file IS NULL"));
    });
}

QFuture<std::vector<ProductRow>> PosDao::productsPendingImageUpload() const
{
    // Needs both the key and the local file, as well as the cleared upload flag. A product leaves
    // this list once markImageUploaded has set the flag, and returns when saveProduct stores a
    // different key.
    return _database.run([](Connection& c) {
        return productsOf(c, QStringLiteral("SELECT * FROM products WHERE image_uploaded = 0 AND image_key IS NOT "
                                            "NULL AND image_file IS NOT NULL"));
    });
}

} // namespace varnoq
