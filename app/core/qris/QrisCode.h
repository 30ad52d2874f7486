#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace varnoq {

// A validated static QRIS payload (EMV merchant-presented QR text): its fields
// in text order, without the trailing CRC field "63". Immutable.
class QrisCode {
public:
    using Field = std::pair<QString, QString>; // (id, value)

    // The longest text (blanks around it not counted) that can be a payload;
    // real ones stay far below it.
    static constexpr qsizetype maxLength = 1024;

    // Checks a stored payload; nothing when it is malformed, longer than
    // maxLength or its CRC is wrong.
    static std::optional<QrisCode> parse(const QString& text);

    // The dynamic payload for one payment: point of initiation "12", the
    // amount as field "54" before the country code "58", and a fresh CRC.
    QString withAmount(qint64 amount) const;

    const QList<Field>& fields() const { return _fields; }

    bool operator==(const QrisCode&) const = default;

private:
    explicit QrisCode(QList<Field> fields)
        : _fields(std::move(fields))
    {
    }

    static std::optional<QList<Field>> _readFields(const QString& text);
    static QString _encode(const QList<Field>& fields);
    static QString _crc16(const QString& text);

    friend class QrisCodeProbe;

    QList<Field> _fields;
};

} // namespace varnoq
