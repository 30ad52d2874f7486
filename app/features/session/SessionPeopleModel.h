#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace varnoq {

// The people list of the session page: the owner first, then the active
// staff. Each new list is reconciled with the rows held: rows that keep
// their key keep their row (only the values that changed are signalled, so a
// tap redraws the two rows whose selection moved); the rows between the
// unchanged start and end of the list are removed and inserted.
class SessionPeopleModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        IsOwnerRole,
        DisabledRole,
        TappableRole,
        SelectedRole,
        RevealStartRole,
    };

    struct Row {
        QString key; // "owner" or the staff id
        QString title;
        QString subtitle;
        bool isOwner = false;
        bool disabled = false;
        bool tappable = true;
        bool selected = false;
        double revealStart = 0;

        bool operator==(const Row&) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void sync(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return _rows; }
    // One row by its role names (for a test or a script).
    Q_INVOKABLE QVariantMap get(int row) const;

private:
    std::vector<Row> _rows;
};

} // namespace varnoq
