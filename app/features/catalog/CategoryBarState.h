#pragma once

#include "data/db/schema/CategoryRow.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace varnoq {

// What the chip row over the category pages shows: "Semua", one chip per
// active category, and "Lainnya" while products without an active category
// exist or that page is selected; and the measures of its scrolling (the
// arrow buttons, a step, a vertical wheel turned sideways).
class CategoryBarState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    explicit CategoryBarState(std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);

    // Each chip: pageId (null for the all page), label, selected, key (the
    // chip's identity: the page id, or "\0all" for the all page).
    QVariantList chips() const { return _chips; }
    // False when there is no active category: the bar takes no space.
    bool shown() const { return _shown; }
    QVariantMap text() const { return _text; }

    void update(const std::vector<CategoryRow>& categories, const std::optional<QString>& selectedId,
                int uncategorisedCount);

    // Arrows over the row's ends: [canScrollLeft, canScrollRight].
    Q_INVOKABLE QVariantList arrows(qreal offset, qreal maxExtent) const;
    // Where an arrow press scrolls to: 80 % of the visible width onwards.
    Q_INVOKABLE qreal stepTarget(qreal offset, int direction, qreal visibleWidth, qreal maxExtent) const;
    // Where a wheel turn scrolls to; the offset itself when the row keeps
    // still (no vertical part, or a mostly horizontal swipe).
    Q_INVOKABLE qreal wheelTarget(qreal offset, qreal dx, qreal dy, qreal maxExtent) const;

signals:
    void changed();

private:
    std::shared_ptr<const AppLocalizations> _strings;
    QVariantMap _text;
    QVariantList _chips;
    bool _shown = false;
};

} // namespace varnoq
