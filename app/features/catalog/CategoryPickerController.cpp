/*
 * Keeps the sheet's option rows and turns a picked row into the record handed back. Each
 * setCategories call rebuilds the rows around the category id given at construction, and choiceAt
 * reads its index against the rows last built.
 */
#include "features/catalog/CategoryPickerController.h"

#include "features/catalog/CategoryOptions.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

CategoryPickerController::CategoryPickerController(std::shared_ptr<const AppLocalizations> strings,
                                                   std::optional<QString> categoryId, QObject* parent)
    : QObject(parent), _strings(std::move(strings)), _categoryId(std::move(categoryId))
{
    // An empty id also stands for no category, so it is folded into nullopt before the first rows
    // are built.
    if (_categoryId && _categoryId->isEmpty())
        _categoryId.reset();
    setCategories({});
}

void CategoryPickerController::setCategories(const std::vector<CategoryRow>& categories)
{
    QVariantList options = categoryPickerOptions(*_strings, categories, _categoryId);
    if (options == _options)
        return;
    _options = std::move(options);
    emit changed();
}

QVariantMap CategoryPickerController::text() const
{
    const AppLocalizations& s = *_strings;
    return {
        {"title", s.catalogueCategorySheet()},
        {"manage", s.catalogueManageCategories()},
        {"add", s.catalogueAddCategory()},
        {"close", s.catalogueClose()},
    };
}

QVariantMap CategoryPickerController::choiceAt(int index) const
{
    // The empty map has no id key, which sets it apart from the choice of no category, whose id is
    // null.
    if (index < 0 || index >= _options.size())
        return {};
    return choiceOf(_options[index].toMap().value(QStringLiteral("id")).toString());
}

QVariantMap CategoryPickerController::choiceOf(const QString& categoryId) const
{
    // fromValue(nullptr) reaches QML as null; a default QVariant would arrive as undefined.
    return {{QStringLiteral("id"), categoryId.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(categoryId)}};
}

} // namespace varnoq
