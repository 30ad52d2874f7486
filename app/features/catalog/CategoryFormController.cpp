/*
 * Holds the state of the form that adds or renames a category and writes the result. Whether a
 * category was passed at construction decides the title, the starting name and the id given to the
 * store. save moves the form through refused, saving and stored states, announcing each through
 * changed, and reports the stored id last.
 */
#include "features/catalog/CategoryFormController.h"

#include "data/sync/FutureCoroutine.h"
#include "features/catalog/CatalogHost.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QVariantMap>

namespace varnoq {

CategoryFormController::CategoryFormController(PosDao dao, CatalogHost* host,
                                               std::shared_ptr<const AppLocalizations> strings,
                                               std::optional<CategoryRow> category, QObject* parent)
    : QObject(parent)
    , _dao(std::move(dao))
    , _host(host)
    , _strings(std::move(strings))
    , _category(std::move(category))
    , _name(_category ? _category->name : QString())
{
}

QString CategoryFormController::title() const
{
    return _category ? _strings->catalogueEditCategory() : _strings->catalogueAddCategory();
}

void CategoryFormController::setName(const QString& name)
{
    if (_name == name)
        return;
    // Editing the name also removes the message left by a refused save.
    _name = name;
    _error.clear();
    emit changed();
}

QString CategoryFormController::saveLabel() const
{
    return _saving ? _strings->catalogueWorking() : _strings->catalogueSave();
}

QVariantMap CategoryFormController::text() const
{
    return {{"name", _strings->catalogueCategoryName()}, {"close", _strings->catalogueClose()}};
}

QFuture<void> CategoryFormController::save()
{
    // A second press while a write is running must not start another one.
    if (_saving)
        co_return;
    const QString name = _name.trimmed();
    if (name.isEmpty()) {
        _error = _strings->catalogueCategoryNameRequired();
        emit changed();
        co_return;
    }
    _saving = true;
    _error.clear();
    emit changed();
    // The argument is made before the await: GCC 12 read a disengaged
    // category's id when the choice sat inside the awaited expression.
    std::optional<QString> categoryId;
    if (_category)
        categoryId = _category->id;
    // Stays empty if the write throws, which is how the code after the catch tells success from
    // failure.
    std::optional<QString> id;
    try {
        QFuture<QString> stored = _dao.saveCategory(categoryId, name);
        id = co_await stored;
    } catch (...) {
        // Not announced: the form stays open for another try.
    }
    // Reset on both outcomes and before saved is emitted, so listeners find the form idle.
    _saving = false;
    emit changed();
    if (id) {
        _host->triggerSync();
        emit saved(*id);
    }
}

} // namespace varnoq
