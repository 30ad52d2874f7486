/*
 * Serves a Qt list view from a list of indexes into the review page's rows. Tile values are worked
 * out from the page on each data() call, so nothing about a tile is stored here, and whoever
 * changes the page must announce it through reset() or refreshAll(). The page is held by reference
 * and must outlive the model.
 */
#include "features/catalog_import/ImportRowListModel.h"

#include "features/catalog_import/ImportReviewController.h"

namespace varnoq {

ImportRowListModel::ImportRowListModel(const ImportReviewController& page, QObject* parent)
    : QAbstractListModel(parent)
    , _page(page)
{ }

int ImportRowListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a tile, and tiles have no children.
    return parent.isValid() ? 0 : int(_visible.size());
}

QVariant ImportRowListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= _visible.size())
        return QVariant();
    // List position and page index differ once rows are hidden: with _visible {2, 5}, list row 1
    // reads page row 5.
    const int at = _visible.at(index.row());
    const ImportRowState& row = _page.rows().at(at);
    switch (role) {
    case FileIndexRole:
        return at;
    case RowNumberRole:
        return row.index + 1;
    case NameRole:
        return _page.tileName(row);
    case DetailRole:
        return _page.tileDetail(row);
    case IssueLabelRole:
        return _page.issueLabel(row);
    case BlockedRole:
        return row.blocked();
    case SelectableRole:
        return _page.selectable(row);
    case CheckedRole:
        // A row can be included without being selectable, so its tile shows unchecked while the
        // choice is kept.
        return row.included && _page.selectable(row);
    case ExistingRole:
        return row.exists();
    case WillUpdateRole:
        return row.exists() && _page.updateExisting();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ImportRowListModel::roleNames() const
{
    return {
        { FileIndexRole, "fileIndex" },
        { RowNumberRole, "rowNumber" },
        { NameRole, "name" },
        { DetailRole, "detail" },
        { IssueLabelRole, "issueLabel" },
        { BlockedRole, "blocked" },
        { SelectableRole, "selectable" },
        { CheckedRole, "checked" },
        { ExistingRole, "existing" },
        { WillUpdateRole, "willUpdate" },
    };
}

void ImportRowListModel::reset(QList<int> visible)
{
    // An equal list avoids a reset, which would make the view rebuild its tiles; the values may
    // still have changed.
    if (visible == _visible) {
        refreshAll();
        return;
    }
    beginResetModel();
    _visible = std::move(visible);
    endResetModel();
}

void ImportRowListModel::refreshAll()
{
    // An empty list would give -1 as the last row, which is no valid index.
    if (!_visible.isEmpty())
        emit dataChanged(index(0), index(int(_visible.size()) - 1));
}

} // namespace varnoq
