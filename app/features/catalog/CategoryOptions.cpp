/*
 * Builds the category text and the picker lines for product forms from the given rows, keeping
 * their order and no state. Archived categories are marked in the label, and the picker offers one
 * only if the product already uses it.
 */
#include "features/catalog/CategoryOptions.h"

#include "varnoq_l10n/AppLocalizations.h"

#include <QVariantMap>

namespace varnoq {

QString categoryFieldLabel(const AppLocalizations& strings, const std::vector<CategoryRow>& categories,
                           const std::optional<QString>& categoryId)
{
    if (categoryId) {
        for (const CategoryRow& c : categories) {
            if (c.id == *categoryId)
                return c.active ? c.name : c.name + QStringLiteral(" · ") + strings.catalogueArchived();
        }
    }
    // Reached without an id, and also when no row carries the given id.
    return strings.catalogueNoCategory();
}

QVariantList categoryPickerOptions(const AppLocalizations& strings, const std::vector<CategoryRow>& categories,
                                   const std::optional<QString>& categoryId)
{
    QVariantList options{QVariantMap{{"id", QString()}, {"label", strings.catalogueNoCategory()}, {"selected", !categoryId}}};
    for (const CategoryRow& c : categories) {
        // Added ahead of the active lines so the product's present category stays visible as the
        // selected choice.
        if (categoryId && c.id == *categoryId && !c.active)
            options.append(QVariantMap{{"id", c.id},
                                       {"label", c.name + QStringLiteral(" · ") + strings.catalogueArchived()},
                                       {"selected", true}});
    }
    for (const CategoryRow& c : categories) {
        // An empty optional never equals a value, so no category line is selected when the product
        // has none.
        if (c.active)
            options.append(QVariantMap{{"id", c.id}, {"label", c.name}, {"selected", categoryId == c.id}});
    }
    return options;
}

} // namespace varnoq
