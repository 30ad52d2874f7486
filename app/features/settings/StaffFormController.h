#pragma once

#include "data/db/PosDao.h"
#include "features/auth/SheetController.h"

#include <QVariantMap>

#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;

// The staff form: name, a four-digit cashier PIN from the PIN pad (empty
// keeps the old one; a new member needs one) and the active switch.
// A save closes the form with true.
class StaffFormController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString pin READ pin WRITE setPin NOTIFY changed)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
    Q_PROPERTY(bool isNew READ isNew CONSTANT)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString pinHint READ pinHint CONSTANT)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    StaffFormController(PosDao dao, std::optional<StaffRow> member, std::shared_ptr<const AppLocalizations> strings,
                        QObject* parent = nullptr);

    QString name() const { return _name; }
    void setName(const QString& v);
    QString pin() const { return _pin; }
    void setPin(const QString& v);
    bool active() const { return _active; }
    void setActive(bool v);
    bool isNew() const { return !_member; }
    bool saving() const { return _saving; }
    QString title() const;
    QString pinHint() const;
    QVariantMap text() const { return _text; }

    Q_INVOKABLE void save() { (void)saveNow(); }
    QFuture<void> saveNow();
    Q_INVOKABLE void close() { emit closeRequested(QVariant()); }

signals:
    void changed();
    void message(const QString& text);

private:
    PosDao _dao;
    std::optional<StaffRow> _member;
    std::shared_ptr<const AppLocalizations> _strings;
    QVariantMap _text;
    QString _name;
    QString _pin;
    bool _active = true;
    bool _saving = false;
};

} // namespace varnoq
