/*
 * Holds the people rows for a list view and turns each new list into small model changes. sync
 * matches rows by key from both ends, signals changed values in the kept rows, then removes and
 * inserts the stretch between them. The views read the result through data and the role names.
 */
#include "features/session/SessionPeopleModel.h"

#include <algorithm>

namespace varnoq {

int SessionPeopleModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a row has no children.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant SessionPeopleModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(_rows.size()))
        return {};
    const Row& row = _rows[size_t(index.row())];
    switch (role) {
    case KeyRole:
        return row.key;
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case SubtitleRole:
        return row.subtitle;
    case IsOwnerRole:
        return row.isOwner;
    case DisabledRole:
        return row.disabled;
    case TappableRole:
        return row.tappable;
    case SelectedRole:
        return row.selected;
    case RevealStartRole:
        return row.revealStart;
    default:
        return {};
    }
}

QHash<int, QByteArray> SessionPeopleModel::roleNames() const
{
    return {
        {KeyRole, "key"},
        {TitleRole, "title"},
        {SubtitleRole, "subtitle"},
        {IsOwnerRole, "isOwner"},
        {DisabledRole, "disabled"},
        {TappableRole, "tappable"},
        {SelectedRole, "selected"},
        {RevealStartRole, "revealStart"},
    };
}

QVariantMap SessionPeopleModel::get(int row) const
{
    QVariantMap map;
    if (row < 0 || row >= int(_rows.size()))
        return map;
    const QModelIndex at = index(row);
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.begin(); it != names.end(); ++it)
        map.insert(QString::fromUtf8(it.value()), data(at, it.key()));
    return map;
}

// Held A B C D and next A X D give head 1 and tail 1, so B and C (rows 1 to 2) are removed and X
// is inserted at row 1.
void SessionPeopleModel::sync(std::vector<Row> next)
{
    // The rows whose keys stand the same at the start and at the end of both
    // lists are kept; the ones between are replaced.
    const size_t oldCount = _rows.size();
    const size_t newCount = next.size();
    size_t head = 0;
    while (head < oldCount && head < newCount && _rows[head].key == next[head].key)
        ++head;
    size_t tail = 0;
    // The limits leave out the head, so that no row is counted at both ends. When [A] becomes [A,
    // A], head is 1 and tail stays 0.
    while (tail < oldCount - head && tail < newCount - head
        && _rows[oldCount - 1 - tail].key == next[newCount - 1 - tail].key)
        ++tail;

    // Changed values of the kept rows, signalled row by row with the roles
    // that changed.
    const auto signalChanges = [&](size_t from, size_t to) {
        // Compares the same index in both lists. That holds for the head straight away, but for
        // the tail only after the middle has been replaced.
        for (size_t i = from; i < to; ++i) {
            Row& held = _rows[i];
            const Row& row = next[i];
            if (held == row)
                continue;
            QList<int> roles;
            // The title serves two roles, so both are signalled. The key is not compared, since
            // kept rows have equal keys.
            if (held.title != row.title)
                roles << TitleRole << Qt::DisplayRole;
            if (held.subtitle != row.subtitle)
                roles << SubtitleRole;
            if (held.isOwner != row.isOwner)
                roles << IsOwnerRole;
            if (held.disabled != row.disabled)
                roles << DisabledRole;
            if (held.tappable != row.tappable)
                roles << TappableRole;
            if (held.selected != row.selected)
                roles << SelectedRole;
            if (held.revealStart != row.revealStart)
                roles << RevealStartRole;
            held = row;
            emit dataChanged(index(int(i)), index(int(i)), roles);
        }
    };
    signalChanges(0, head);

    const size_t oldMiddle = oldCount - head - tail;
    const size_t newMiddle = newCount - head - tail;
    if (oldMiddle > 0) {
        // Qt takes the last row inclusively and needs this call before the vector changes.
        beginRemoveRows({}, int(head), int(head + oldMiddle - 1));
        _rows.erase(_rows.begin() + ptrdiff_t(head), _rows.begin() + ptrdiff_t(head + oldMiddle));
        endRemoveRows();
    }
    if (newMiddle > 0) {
        beginInsertRows({}, int(head), int(head + newMiddle - 1));
        // Only the middle rows are moved out of `next`; its tail must stay intact for the
        // comparison at the end.
        _rows.insert(_rows.begin() + ptrdiff_t(head), std::make_move_iterator(next.begin() + ptrdiff_t(head)),
            std::make_move_iterator(next.begin() + ptrdiff_t(head + newMiddle)));
        endInsertRows();
    }
    // The kept end: now at the same place in both lists.
    signalChanges(newCount - tail, newCount);
}

} // namespace varnoq
