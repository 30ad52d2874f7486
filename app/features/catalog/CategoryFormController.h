/*
 * Declares the object a QML category form binds to: the editable name, the labels and the state of
 * the save. Properties that vary share one changed signal, while title and text are constant
 * because they depend only on what the constructor received.
 */
#pragma once

#include "data/db/PosDao.h"

#include <QFuture>
#include <QObject>

#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;
class CatalogHost;

// "Tambah kategori" / "Ubah kategori": one name, refused when blank; a save
// reports the category's id (saved) and asks for a sync.
class CategoryFormController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    CategoryFormController(PosDao dao, CatalogHost* host, std::shared_ptr<const AppLocalizations> strings,
                           std::optional<CategoryRow> category, QObject* parent = nullptr);

    QString title() const;
    QString name() const { return _name; }
    void setName(const QString& name);
    QString errorText() const { return _error; }
    bool saving() const { return _saving; }
    QString saveLabel() const;
    QVariantMap text() const;

    // Runs as a coroutine, so it returns at the await while the write continues. The outcome
    // arrives through saved and changed.
    Q_INVOKABLE QFuture<void> save();

signals:
    void changed();
    void saved(const QString& id);

private:
    PosDao _dao;
    // Not owned. save uses it without a null check after the write, so it must still exist then.
    CatalogHost* _host;
    std::shared_ptr<const AppLocalizations> _strings;
    // Empty when a new category is being added.
    std::optional<CategoryRow> _category;
    // Kept as typed; save trims its own copy.
    QString _name;
    QString _error;
    bool _saving = false;
};

} // namespace varnoq
