#pragma once

#include "features/session/OwnerPinServices.h"

#include "features/auth/SheetController.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace varnoq {

class AppLocalizations;

// The owner PIN sheet: the new PIN, then the same PIN again; the second
// completes the save (owner lock with a fresh verifier, the prompt settled,
// a sync asked for). Closes with true after a save.
class OwnerPinSetupController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(bool changing READ changing CONSTANT)
    Q_PROPERTY(QString nameText READ nameText WRITE setNameText NOTIFY nameTextChanged)
    Q_PROPERTY(QString pinValue READ pinValue NOTIFY stateChanged)
    Q_PROPERTY(bool confirming READ confirming NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString intro READ intro CONSTANT)
    Q_PROPERTY(QString stageLabel READ stageLabel NOTIFY stateChanged)
    Q_PROPERTY(QString stageHint READ stageHint NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    OwnerPinSetupController(OwnerPinServices services, bool changing, std::optional<QString> ownerName,
        QObject* parent = nullptr);

    bool changing() const { return _changing; }
    QString nameText() const { return _nameText; }
    void setNameText(const QString& text);
    // What the pad shows: the confirmation in the second stage, else the PIN.
    QString pinValue() const { return _confirming ? _confirmation : _pin; }
    bool confirming() const { return _confirming; }
    bool busy() const { return _busy; }
    QString error() const { return _error.value_or(QString()); }
    QString title() const;
    QString intro() const;
    QString stageLabel() const;
    QString stageHint() const;
    QVariantMap text() const;

    // The pad's change and completion, in either stage.
    Q_INVOKABLE void padChanged(const QString& value);
    Q_INVOKABLE void padCompleted(const QString& value);
    // "Atur nanti".
    Q_INVOKABLE void later();

signals:
    void nameTextChanged();
    void stateChanged();

private:
    void startConfirmation(const QString& pin);
    void save(const QString& confirmation);
    void fail(const QString& line);

    OwnerPinServices _services;
    std::shared_ptr<const AppLocalizations> _strings;
    bool _changing;
    std::optional<QString> _ownerName;
    QString _nameText;
    QString _pin;
    QString _confirmation;
    bool _confirming = false;
    bool _busy = false;
    std::optional<QString> _error;
};

} // namespace varnoq
