#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace varnoq {

// The account form's main button as published to a footer outside the form.
struct AuthPrimaryAction {
    QString label;
    bool busy = false;
    // Runs the submit step; does nothing while busy.
    std::function<void()> onPressed;
    std::optional<QString> error;
};

// The observable holder through which a caller shows the form's main button
// and failure line in its own footer.
class AuthPrimaryActionHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    using QObject::QObject;

    const AuthPrimaryAction& action() const { return _action; }
    void publish(AuthPrimaryAction action);

    QString label() const { return _action.label; }
    bool busy() const { return _action.busy; }
    QString error() const { return _action.error.value_or(QString()); }
    // The footer's button.
    Q_INVOKABLE void press() const;

signals:
    void changed();

private:
    AuthPrimaryAction _action;
};

} // namespace varnoq
