#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace varnoq {

// The input rules of the PIN pad. The pad holds no PIN: `value` is what the
// caller holds; every accepted digit or backspace is reported through
// `changed` with the new text, and the digit that makes four through
// `completed` right after.
class PinPadController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    static constexpr int kLength = 4;

    explicit PinPadController(QObject* parent = nullptr);

    QString value() const { return _value; }
    void setValue(const QString& value);
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);

    // A digit typed on the keypad or the keyboard.
    Q_INVOKABLE void type(const QString& digit);
    Q_INVOKABLE void backspace();
    // A key press: Backspace and the digits of the main keyboard and the keypad
    // count; auto-repeats of a held key do not. Returns whether the key was used.
    Q_INVOKABLE bool key(int key, bool autoRepeat);

    // The rules alone: the new value, or none when the input is refused.
    static std::optional<QString> typed(const QString& value, const QString& digit, bool enabled);
    static std::optional<QString> backspaced(const QString& value, bool enabled);
    static std::optional<QString> digitOfKey(int key);

signals:
    void valueChanged();
    void enabledChanged();
    void changed(const QString& value);
    void completed(const QString& value);

private:
    QString _value;
    bool _enabled = true;
};

} // namespace varnoq
