/*
 * Feeds the category management list and carries out its reorder, archive and restore actions.
 * setCategories brings in the live rows, and displayedActive alone chooses between their order and
 * a pending dragged order, so the list on screen and the next drag start from the same sequence.
 * Actions write through the DAO and then ask the host for a sync. They leave _categories
 * untouched, so an archived or restored category changes place only when setCategories delivers
 * new rows.
 */
#include "features/catalog/CategoryManagerController.h"

#include "data/sync/FutureCoroutine.h"
#include "features/catalog/CatalogHost.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QPointer>
#include <algorithm>
#include <QTimer>
#include <QVariantMap>

namespace varnoq {

CategoryManagerController::CategoryManagerController(PosDao dao, CatalogHost* host,
                                                     std::shared_ptr<const AppLocalizations> strings, bool embedded,
                                                     QObject* parent)
    : QObject(parent), _dao(std::move(dao)), _host(host), _strings(std::move(strings)), _embedded(embedded)
{
}

void CategoryManagerController::setCategories(std::vector<CategoryRow> categories)
{
    _categories = std::move(categories);
    if (!_draggedOrder.isEmpty()) {
        QStringList live;
        for (const CategoryRow& c : _categories) {
            if (c.active)
                live << c.id;
        }
        // displayedActive falls back to the live order when the dragged ids no longer fit the
        // active set. Adding or archiving a category therefore makes both lists equal and ends the
        // drag as well.
        QStringList shown;
        for (const CategoryRow& c : displayedActive())
            shown << c.id;
        // The store caught up (or the set changed elsewhere): forget the drag
        // once this change has been drawn.
        if (shown == live) {
            QPointer<CategoryManagerController> self(this);
            QTimer::singleShot(0, this, [self] {
                if (!self)
                    return;
                self->_draggedOrder.clear();
                emit self->changed();
            });
        }
    }
    emit changed();
}

std::vector<CategoryRow> CategoryManagerController::displayedActive() const
{
    std::vector<CategoryRow> active;
    for (const CategoryRow& c : _categories) {
        if (c.active)
            active.push_back(c);
    }
    // Equal sizes do not prove equal sets, so each id is still looked up below. A drag of a, b, c
    // against active a, b, d passes this test, then fails on c and gives the live order.
    if (_draggedOrder.isEmpty() || _draggedOrder.size() != qsizetype(active.size()))
        return active;
    std::vector<CategoryRow> ordered;
    for (const QString& id : _draggedOrder) {
        // Takes the row from the live list, so a rename shows even while a dragged order is in
        // force.
        auto it = std::find_if(active.begin(), active.end(), [&](const CategoryRow& c) { return c.id == id; });
        if (it == active.end())
            return active;
        ordered.push_back(*it);
    }
    return ordered;
}

QVariantList CategoryManagerController::activeRows() const
{
    QVariantList rows;
    for (const CategoryRow& c : displayedActive())
        rows.append(QVariantMap{{"id", c.id}, {"name", c.name}});
    return rows;
}

QVariantList CategoryManagerController::archivedRows() const
{
    QVariantList rows;
    for (const CategoryRow& c : _categories) {
        if (!c.active)
            rows.append(QVariantMap{{"id", c.id}, {"name", c.name}});
    }
    return rows;
}

QVariantMap CategoryManagerController::text() const
{
    const AppLocalizations& s = *_strings;
    return {
        {"title", s.catalogueCategoriesTitle()},
        {"back", s.catalogueBack()},
        {"close", s.catalogueClose()},
        {"add", s.catalogueAddCategory()},
        {"actions", s.catalogueCategoryActions()},
        {"edit", s.catalogueEdit()},
        {"archive", s.catalogueArchiveCategory()},
        {"archiveBody", s.catalogueArchiveCategoryBody()},
        {"archived", s.catalogueArchived()},
        {"restore", s.catalogueRestore()},
        {"cancel", s.catalogueCancel()},
        {"emptyTitle", s.catalogueNoCategoriesTitle()},
        {"emptyBody", s.catalogueNoCategoriesBody()},
    };
}

QFuture<void> CategoryManagerController::reorder(int from, int to)
{
    std::vector<CategoryRow> rows = displayedActive();
    // Both positions must be inside the list as shown. Dropping a row on its own place writes
    // nothing.
    if (from == to || from < 0 || to < 0 || from >= int(rows.size()) || to >= int(rows.size()))
        co_return;
    // Copied before the erase, which invalidates the element. Moving 0 to 2 in A B C D leaves B C
    // D and then gives B C A D. The highest allowed target equals the shortened list's end, so the
    // insert appends.
    const CategoryRow moved = rows[size_t(from)];
    rows.erase(rows.begin() + from);
    rows.insert(rows.begin() + to, moved);
    QStringList ids;
    for (const CategoryRow& c : rows)
        ids << c.id;
    // Set and announced before the await, so the view already shows the new order while the write
    // runs.
    _draggedOrder = ids;
    emit changed();
    co_await _dao.reorderCategories(ids);
    _host->triggerSync();
}

QFuture<void> CategoryManagerController::archive(const QString& id)
{
    // The sync is requested only after the write has finished, so it is not asked for ahead of the
    // change.
    co_await _dao.archiveCategory(id);
    _host->triggerSync();
}

QFuture<void> CategoryManagerController::restore(const QString& id)
{
    // Restoring goes through saveCategory, which takes a name, so the current one is looked up
    // first. An id that is not in the rows writes nothing.
    QString name;
    bool found = false;
    for (const CategoryRow& c : _categories) {
        if (c.id == id) {
            name = c.name;
            found = true;
        }
    }
    if (!found)
        co_return;
    co_await _dao.saveCategory(id, name);
    _host->triggerSync();
}

void CategoryManagerController::close()
{
    emit closed();
}

} // namespace varnoq
