/*
 * Turns a merchant payment text into a list of fields, and that list back into a text that carries
 * an amount. parse trims and bounds the text, has _readFields split it, checks the CRC over the
 * characters as they were given and keeps the other fields. withAmount builds a new list from the
 * kept one, so one object can serve many payments, and lets _encode and _crc16 write the text
 * anew.
 */
#include "core/qris/QrisCode.h"

#include <algorithm>

namespace varnoq {

namespace {

    const QString kCrcId = QStringLiteral("63");
    const QString kInitiationId = QStringLiteral("01");
    const QString kAmountId = QStringLiteral("54");
    const QString kCountryId = QStringLiteral("58");

    // Reads a length the way a plain integer parse does: blanks around it and
    // one leading sign are allowed, nothing else.
    std::optional<int> readLength(const QString& text)
    {
        const QString trimmed = text.trimmed();
        int pos = 0;
        bool negative = false;
        if (pos < trimmed.size() && (trimmed[pos] == u'+' || trimmed[pos] == u'-')) {
            negative = trimmed[pos] == u'-';
            ++pos;
        }
        // Blanks alone or a lone sign are no number, so they give nothing rather than 0.
        if (pos >= trimmed.size())
            return std::nullopt;
        int value = 0;
        for (; pos < trimmed.size(); ++pos) {
            const char16_t c = trimmed[pos].unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            // The caller passes two characters, so the value stays at 99 or below and cannot
            // overflow.
            value = value * 10 + (c - u'0');
        }
        return negative ? -value : value;
    }

    qsizetype countId(const QList<QrisCode::Field>& fields, const QString& id)
    {
        return std::count_if(fields.cbegin(), fields.cend(), [&](const QrisCode::Field& f) { return f.first == id; });
    }

} // namespace

std::optional<QrisCode> QrisCode::parse(const QString& text)
{
    // Measured before any copy: a pasted text of megabytes is refused at
    // once instead of being split into fields.
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.size() < 12 || trimmed.size() > maxLength || !trimmed.startsWith(u"0002"))
        return std::nullopt;
    const QString payload = trimmed.toString();
    const auto fields = _readFields(payload);
    if (!fields)
        return std::nullopt;
    // With exactly one CRC field the search below finds it, so its iterator can be dereferenced.
    if (countId(*fields, kCrcId) != 1)
        return std::nullopt;
    const auto crcField = std::find_if(fields->cbegin(), fields->cend(), [](const Field& f) { return f.first == kCrcId; });
    // The sum leaves out the last four characters, since a CRC cannot cover its own digits. _crc16
    // returns capitals, hence toUpper on the stored value.
    if (_crc16(payload.left(payload.size() - 4)) != crcField->second.toUpper())
        return std::nullopt;
    if (countId(*fields, kInitiationId) != 1)
        return std::nullopt;
    QList<Field> kept;
    kept.reserve(fields->size() - 1);
    for (const Field& f : *fields) {
        if (f.first != kCrcId)
            kept.append(f);
    }
    return QrisCode(std::move(kept));
}

QString QrisCode::withAmount(qint64 amount) const
{
    QList<Field> out;
    out.reserve(_fields.size() + 1);
    for (const Field& f : _fields) {
        if (f.first == kAmountId)
            continue;
        out.append(f.first == kInitiationId ? Field(kInitiationId, QStringLiteral("12")) : f);
    }
    const Field amountField(kAmountId, QString::number(amount));
    // Without a country field this is end(), and the insert then appends the amount.
    const auto country = std::find_if(out.begin(), out.end(), [](const Field& f) { return f.first == kCountryId; });
    out.insert(country, amountField);

    // The tag and length go in before the CRC is computed, because parse sums over them too.
    QString body = _encode(out) + QStringLiteral("6304");
    return body + _crc16(body);
}

std::optional<QList<QrisCode::Field>> QrisCode::_readFields(const QString& text)
{
    QList<Field> fields;
    qsizetype pos = 0;
    while (pos < text.size()) {
        if (text.size() - pos < 4)
            return std::nullopt;
        const QString id = text.mid(pos, 2);
        const auto length = readLength(text.mid(pos + 2, 2));
        // A negative length would move pos back over text already read.
        if (!length || *length < 0)
            return std::nullopt;
        const qsizetype valueStart = pos + 4;
        if (valueStart + *length > text.size())
            return std::nullopt;
        fields.append(Field(id, text.mid(valueStart, *length)));
        // Even an empty value moves pos on by four, so the loop ends.
        pos = valueStart + *length;
    }
    return fields;
}

QString QrisCode::_encode(const QList<Field>& fields)
{
    // Lengths are written as two digits whatever form was read: "+2" comes back as "02". Parsed
    // values hold at most 99 characters, so two digits are enough.
    QString out;
    for (const Field& f : fields)
        out += f.first + QStringLiteral("%1").arg(f.second.size(), 2, 10, QChar(u'0')) + f.second;
    return out;
}

QString QrisCode::_crc16(const QString& text)
{
    // CRC-16/CCITT-FALSE over the low byte of each UTF-16 unit.
    quint16 crc = 0xFFFF;
    for (const QChar c : text) {
        crc ^= static_cast<quint16>((c.unicode() & 0xFF) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<quint16>((crc << 1) ^ 0x1021) : static_cast<quint16>(crc << 1);
    }
    return QStringLiteral("%1").arg(crc, 4, 16, QChar(u'0')).toUpper();
}

} // namespace varnoq
