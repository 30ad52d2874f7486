#pragma once

#include "data/db/PosDao.h"

#include <QFuture>
#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

namespace varnoq {

class AppLocalizations;
class CatalogHost;

// "Kelola kategori": the active categories in their order (dragged by a
// handle), the archived ones below with "Aktifkan lagi". After a drag the
// dragged order is shown until the live list delivers the same order, so the
// list does not jump back while the write runs.
class CategoryManagerController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool embedded READ embedded CONSTANT)
    Q_PROPERTY(QVariantList activeRows READ activeRows NOTIFY changed)
    Q_PROPERTY(QVariantList archivedRows READ archivedRows NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    CategoryManagerController(PosDao dao, CatalogHost* host, std::shared_ptr<const AppLocalizations> strings,
                              bool embedded, QObject* parent = nullptr);

    void setCategories(std::vector<CategoryRow> categories);

    bool embedded() const { return _embedded; }
    // The active categories as shown (dragged order or live order).
    std::vector<CategoryRow> displayedActive() const;
    QVariantList activeRows() const;
    QVariantList archivedRows() const;
    bool empty() const { return _categories.empty(); }
    QStringList draggedOrder() const { return _draggedOrder; }
    QVariantMap text() const;

    // Moves the row at `from` to `to` (counted after the row is taken out).
    Q_INVOKABLE QFuture<void> reorder(int from, int to);
    // After "Arsipkan kategori" was confirmed.
    Q_INVOKABLE QFuture<void> archive(const QString& id);
    Q_INVOKABLE QFuture<void> restore(const QString& id);
    Q_INVOKABLE void close();

signals:
    void changed();
    void closed();

private:
    PosDao _dao;
    CatalogHost* _host;
    std::shared_ptr<const AppLocalizations> _strings;
    bool _embedded;
    std::vector<CategoryRow> _categories;
    QStringList _draggedOrder;
};

} // namespace varnoq
