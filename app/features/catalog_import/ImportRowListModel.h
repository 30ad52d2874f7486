#pragma once

#include <QAbstractListModel>
#include <QList>

namespace varnoq {

class ImportReviewController;

// The visible rows of the review page for its list: the page's rows in file
// order that pass the filter and the search; each tile's values are read
// from the page when the list asks for them, so only tiles on screen cost.
class ImportRowListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        FileIndexRole = Qt::UserRole + 1,
        RowNumberRole,
        NameRole,
        DetailRole,
        IssueLabelRole,
        BlockedRole,
        SelectableRole,
        CheckedRole,
        ExistingRole,
        WillUpdateRole,
    };

    explicit ImportRowListModel(const ImportReviewController& page, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<int>& visible() const { return _visible; }
    // Takes a new list of visible rows (indexes into the page's rows).
    void reset(QList<int> visible);
    // The values of every shown tile may have changed.
    void refreshAll();

private:
    const ImportReviewController& _page;
    QList<int> _visible;
};

} // namespace varnoq
