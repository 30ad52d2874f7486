#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace varnoq {

// The rules of the six-box code field. The field's text comes in through
// `setText` (typing, pasting, autofill); `completed` fires when the text
// reaches six digits from a shorter text, once, however the digits arrived.
class OtpCodeFieldController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    static constexpr int kLength = 6;
    static constexpr double kGap = 10;
    static constexpr double kMinBox = 36;
    static constexpr double kMaxBox = 56;

    explicit OtpCodeFieldController(QObject* parent = nullptr);

    QString text() const { return _text; }
    // A new text of the field; one that is no run of at most six digits is
    // refused and the text stays (returns whether it was taken).
    Q_INVOKABLE bool setText(const QString& text);

    // What input would leave the text, or none when it is refused.
    static std::optional<QString> accepted(const QString& text);
    // Box width for the available width: (width - 5 gaps) / 6, held to 36..56.
    Q_INVOKABLE static double boxWidth(double availableWidth);
    // The highlighted box: min(length, 5) while focused, -1 otherwise.
    Q_INVOKABLE static int activeIndex(int length, bool focused);

signals:
    void textChanged();
    void completed(const QString& code);

private:
    QString _text;
    int _lastLength = 0;
};

} // namespace varnoq
