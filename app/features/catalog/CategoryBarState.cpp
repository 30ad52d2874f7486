/*
 * Turns the category rows and the selection into chip maps for QML, and works out scroll positions
 * for the row. update rebuilds the whole chip list and emits changed only if the list or the shown
 * flag differs from the stored one. The scroll methods depend on their arguments alone.
 */
#include "CategoryBarState.h"

#include <QtGlobal>

#include <algorithm>

#include <cmath>

namespace varnoq {

CategoryBarState::CategoryBarState(std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : QObject(parent), _strings(std::move(strings))
{
    _text = {
        {"scrollLeft", _strings->categoryBarScrollLeft()},
        {"scrollRight", _strings->categoryBarScrollRight()},
    };
}

void CategoryBarState::update(const std::vector<CategoryRow>& categories, const std::optional<QString>& selectedId,
                              int uncategorisedCount)
{
    QVariantList chips;
    auto chip = [&](const std::optional<QString>& id, const QString& label) {
        // The leading NUL character keeps the all page's key apart from a category whose id is the
        // text "all".
        chips << QVariantMap{
            {"pageId", id ? QVariant(*id) : QVariant()},
            {"label", label},
            {"selected", id == selectedId},
            {"key", id ? *id : QString(QChar(0)) + QStringLiteral("all")},
        };
    };
    bool anyActive = false;
    chip(std::nullopt, _strings->categoryBarAll());
    for (const CategoryRow& row : categories) {
        if (!row.active)
            continue;
        anyActive = true;
        chip(row.id, row.name);
    }
    // The selected page keeps its chip even after its last product has moved to a category.
    const bool otherSelected = selectedId && selectedId->isEmpty();
    if (uncategorisedCount > 0 || otherSelected)
        chip(QString(QLatin1String("")), _strings->categoryBarOther());
    if (!anyActive)
        chips.clear();
    if (chips == _chips && anyActive == _shown)
        return;
    _chips = chips;
    _shown = anyActive;
    emit changed();
}

QVariantList CategoryBarState::arrows(qreal offset, qreal maxExtent) const
{
    // Half a unit of tolerance keeps rounding at either end from showing an arrow.
    return {offset > 0.5, offset < maxExtent - 0.5};
}

qreal CategoryBarState::stepTarget(qreal offset, int direction, qreal visibleWidth, qreal maxExtent) const
{
    // With offset 100, width 500, direction 1 and extent 450, the step aims at 500 and is held to
    // 450. The inner max keeps the bounds in order if the extent is negative.
    return qBound<qreal>(0, offset + direction * visibleWidth * 0.8, std::max<qreal>(0, maxExtent));
}

qreal CategoryBarState::wheelTarget(qreal offset, qreal dx, qreal dy, qreal maxExtent) const
{
    if (dy == 0 || std::abs(dx) >= std::abs(dy))
        return offset;
    return qBound<qreal>(0, offset + dy, std::max<qreal>(0, maxExtent));
}

} // namespace varnoq
