/*
 * Converts between amounts counted in a currency's smallest unit and the text people read or type.
 * A MoneyFormat fixes its symbol, separators and scale when it is built, and its formatting and
 * parsing methods work from those. One shared format sits behind a mutex; money, parseMoney and
 * parseMoneyLoose each take the current one, which setActive replaces as a whole. Until setActive
 * is called, the first use creates a rupiah format.
 */
#include "core/MoneyFormat.h"

#include "core/DecimalText.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <mutex>

namespace varnoq {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Everything else is dropped, including a minus sign, symbols and spaces. A caller that cares
// about the sign has to look at the original text first, as parseLoose does.
QString keepOnly(QStringView text, bool allowSeparators)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (isAsciiDigit(c) || (allowSeparators && (c == u'.' || c == u',')))
            out += c;
    }
    return out;
}

// Reads a run of ASCII digits; nothing when empty or beyond 64 bits.
std::optional<qint64> readDigits(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : digits) {
        if (!isAsciiDigit(c))
            return std::nullopt;
        // Both builtins return true on overflow, so a number that is too long gives nothing
        // instead of a wrapped value.
        if (__builtin_mul_overflow(value, qint64(10), &value)
            || __builtin_add_overflow(value, qint64(c.unicode() - u'0'), &value))
            return std::nullopt;
    }
    return value;
}

// The mutex guards the pointer only. The format behind it is const and never altered, so readers
// can go on using it after the lock is released.
struct ActiveFormat {
    std::mutex mutex;
    std::shared_ptr<const MoneyFormat> format;
};

ActiveFormat& activeFormat()
{
    // A function-local static is built on first use, under a guard the language provides, so it
    // works even when called during static initialisation.
    static ActiveFormat active;
    return active;
}

std::shared_ptr<const MoneyFormat> currentFormat()
{
    ActiveFormat& active = activeFormat();
    // The check and the creation of the default share one lock, so a default cannot overwrite a
    // format set by another thread in between.
    std::lock_guard lock(active.mutex);
    if (!active.format)
        active.format = std::make_shared<const MoneyFormat>(QStringLiteral("IDR"), QStringLiteral("id_ID"));
    return active.format;
}

} // namespace

int minorUnitsOf(QStringView currencyCode)
{
    static const std::array<QLatin1StringView, 17> zeroDecimal = {
        QLatin1StringView("BIF"), QLatin1StringView("CLP"), QLatin1StringView("DJF"),
        QLatin1StringView("GNF"), QLatin1StringView("IDR"), QLatin1StringView("ISK"),
        QLatin1StringView("JPY"), QLatin1StringView("KMF"), QLatin1StringView("KRW"),
        QLatin1StringView("PYG"), QLatin1StringView("RWF"), QLatin1StringView("UGX"),
        QLatin1StringView("VND"), QLatin1StringView("VUV"), QLatin1StringView("XAF"),
        QLatin1StringView("XOF"), QLatin1StringView("XPF")};
    // Upper-casing lets "jpy" match. A code outside the list, even an unknown one, counts as
    // having two decimals.
    const QString upper = currencyCode.toString().toUpper();
    for (QLatin1StringView code : zeroDecimal) {
        if (upper == code)
            return 0;
    }
    return 2;
}

// _scale is computed from _minorUnits, so the class must declare _minorUnits first: members are
// initialised in declaration order, not in the order of this list.
MoneyFormat::MoneyFormat(const QString& currencyCode, const QString& localeName)
    : _currencyCode(currencyCode)
    , _localeName(localeName)
    , _minorUnits(minorUnitsOf(currencyCode))
    , _scale(_minorUnits == 0 ? 1 : 100)
{
    const QLocale locale(localeName);
    _decimalSeparator = locale.decimalPoint();
    _groupSeparator = locale.groupSeparator();
    // The locale's symbol belongs to its own currency, so it is used only when that is the
    // currency asked for. USD with id_ID shows the code USD, not the rupiah symbol.
    if (locale.currencySymbol(QLocale::CurrencyIsoCode) == currencyCode.toUpper())
        _symbol = locale.currencySymbol(QLocale::CurrencySymbol).trimmed();
    if (_symbol.isEmpty())
        _symbol = currencyCode;
}

QString MoneyFormat::groupedDigits(quint64 whole) const
{
    const QString digits = QString::number(whole);
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes before a digit when a multiple of three digits remains. For 1234567
        // that is at i = 1 (six left) and i = 4 (three left), grouping it as 1, 234, 567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += _groupSeparator;
        out += digits[i];
    }
    return out;
}

QString MoneyFormat::format(qint64 amount) const
{
    // The magnitude as unsigned, so the lowest amount has one too.
    const quint64 magnitude = amount < 0 ? quint64(0) - quint64(amount) : quint64(amount);
    QString out;
    if (amount < 0)
        out += u'-';
    out += _symbol;
    out += groupedDigits(magnitude / quint64(_scale));
    if (_minorUnits > 0) {
        out += _decimalSeparator;
        out += QStringLiteral("%1").arg(magnitude % quint64(_scale), _minorUnits, 10, QLatin1Char('0'));
    }
    return out;
}

// Text for an input field: no symbol, no grouping and a dot before the decimals whatever the
// locale. With two decimals, 123456 gives "1234.56". The sign is written separately because -5 has
// a whole part of 0, which could not carry it in "-0.05".
QString MoneyFormat::editText(qint64 amount) const
{
    if (_minorUnits == 0)
        return QString::number(amount);
    const quint64 magnitude = amount < 0 ? quint64(0) - quint64(amount) : quint64(amount);
    return (amount < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / quint64(_scale))
        + u'.' + QStringLiteral("%1").arg(magnitude % quint64(_scale), _minorUnits, 10, QLatin1Char('0'));
}

QString MoneyFormat::cleanDecimal(QStringView text) const
{
    QString cleaned = keepOnly(text, true);
    // Grouping must go before the decimal separator becomes a dot. Where the dot groups and the
    // comma marks decimals, "1.234,56" becomes "1234,56" and then "1234.56"; in the other order
    // the new dot would be removed as well.
    if (!_groupSeparator.isEmpty())
        cleaned.remove(_groupSeparator);
    if (!_decimalSeparator.isEmpty() && _decimalSeparator != u".")
        cleaned.replace(_decimalSeparator, QStringLiteral("."));
    return cleaned;
}

std::optional<qint64> MoneyFormat::parse(QStringView text) const
{
    // Without decimals both separators can only be grouping, so "15.000" reads as 15000.
    if (_minorUnits == 0)
        return readDigits(keepOnly(text, false));
    return DecimalText::scaled(cleanDecimal(text), _minorUnits);
}

// Reads text whose separators may not follow the locale, taking dot and comma alike and deciding
// by position which one marks the decimals. A leading minus counts; text without digits gives
// nothing.
std::optional<qint64> MoneyFormat::parseLoose(QStringView text) const
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const bool negative = trimmed.startsWith(u'-');
    const QString kept = keepOnly(trimmed, true);
    if (kept.isEmpty())
        return std::nullopt;

    const auto withoutSeparators = [](QStringView part) {
        QString out = part.toString();
        out.remove(u'.');
        out.remove(u',');
        return out;
    };

    std::optional<qint64> amount;
    if (_minorUnits == 0) {
        amount = readDigits(withoutSeparators(kept));
    } else {
        // A last separator followed by one or two digits starts the decimals; followed by three,
        // it is grouping. "1.234" is therefore 1234 whole units, while "1.234,5" is 1234 and a
        // half.
        static const QRegularExpression fraction(QStringLiteral("[.,]([0-9]{1,2})\\z"));
        const QRegularExpressionMatch m = fraction.match(kept);
        qint64 minor = 0;
        std::optional<qint64> whole;
        if (m.hasMatch()) {
            whole = readDigits(withoutSeparators(QStringView(kept).first(m.capturedStart(0))));
            QString minorText = m.captured(1);
            // A single digit means tenths: "5" becomes "50", so 1234,5 ends as 1234 * 100 + 50 =
            // 123450.
            if (minorText.size() == 1)
                minorText += u'0';
            minor = minorText.toLongLong();
        } else {
            whole = readDigits(withoutSeparators(kept));
        }
        if (whole) {
            qint64 value = 0;
            // On overflow the amount stays empty, and the caller gets nothing.
            if (!__builtin_mul_overflow(*whole, _scale, &value) && !__builtin_add_overflow(value, minor, &value))
                amount = value;
        }
    }
    // readDigits never yields a negative number, so the amount here is zero or more and negating
    // it cannot overflow.
    if (amount && negative)
        amount = -*amount;
    return amount;
}

// Takes the rate in hundredths and drops trailing zeros after the separator: 1100 gives 11, 1150
// gives 11 and 5, and 1105 gives 11 and 05, where the padding keeps it apart from 11 and 5.
QString MoneyFormat::rateText(qint64 rateBp) const
{
    const quint64 magnitude = rateBp < 0 ? quint64(0) - quint64(rateBp) : quint64(rateBp);
    QString out;
    if (rateBp < 0)
        out += u'-';
    out += groupedDigits(magnitude / 100);
    const quint64 hundredths = magnitude % 100;
    if (hundredths != 0) {
        out += _decimalSeparator;
        if (hundredths % 10 == 0)
            out += QString::number(hundredths / 10);
        else
            out += QStringLiteral("%1").arg(hundredths, 2, 10, QLatin1Char('0'));
    }
    return out;
}

std::optional<qint64> MoneyFormat::parseRate(QStringView text) const
{
    // A rate has two decimals whatever the currency, so _minorUnits plays no part here.
    return DecimalText::scaled(cleanDecimal(text), 2);
}

// Offers the exact amount and the amount rounded up to each step. Without decimals, 23500 gives
// 23500, 24000, 30000, 50000 and 100000. An amount below 1 gives an empty list.
QList<qint64> MoneyFormat::cashSuggestions(qint64 due) const
{
    if (due < 1)
        return {};
    static const std::array<qint64, 4> wholeSteps = {1000, 10000, 50000, 100000};
    static const std::array<qint64, 4> minorSteps = {100, 1000, 5000, 10000};
    const auto& steps = _minorUnits == 0 ? wholeSteps : minorSteps;
    QList<qint64> amounts{due};
    for (qint64 step : steps) {
        qint64 rounded = due;
        if (due % step != 0) {
            // The next multiple of the step; skipped when it would not fit.
            if (__builtin_mul_overflow(due / step + 1, step, &rounded))
                continue;
        }
        // Steps often round to the same amount: 50000 is already a multiple of the first three
        // steps, so only 100000 is added.
        if (!amounts.contains(rounded))
            amounts.append(rounded);
    }
    std::sort(amounts.begin(), amounts.end());
    return amounts;
}

QString MoneyFormat::label() const
{
    return _currencyCode + QStringLiteral(" \u00b7 ") + _symbol;
}

std::vector<std::function<QString(QStringView)>> MoneyFormat::amountFormatters() const
{
    const bool allowSeparators = _minorUnits != 0;
    // The flag is captured by value, not through this, so the formatter may outlive the
    // MoneyFormat that made it.
    return {[allowSeparators](QStringView text) { return keepOnly(text, allowSeparators); }};
}

MoneyFormat MoneyFormat::active()
{
    // Returns a copy, which a later setActive does not change.
    return *currentFormat();
}

void MoneyFormat::setActive(const MoneyFormat& format)
{
    // The copy is made before locking, so the lock covers only the pointer swap. A reader still
    // holding the former format keeps it alive through its own shared_ptr.
    auto replacement = std::make_shared<const MoneyFormat>(format);
    ActiveFormat& active = activeFormat();
    std::lock_guard lock(active.mutex);
    active.format = std::move(replacement);
}

QString money(qint64 amount)
{
    // The temporary shared_ptr lasts until the end of the statement, so the format survives a
    // setActive on another thread meanwhile.
    return currentFormat()->format(amount);
}

std::optional<qint64> parseMoney(QStringView text)
{
    return currentFormat()->parse(text);
}

std::optional<qint64> parseMoneyLoose(QStringView text)
{
    return currentFormat()->parseLoose(text);
}

QString intlLocaleOf(const QLocale& uiLocale)
{
    // QLocale already reads the legacy code "in" as Indonesian.
    if (uiLocale.language() == QLocale::Indonesian)
        return QStringLiteral("id_ID");
    // QLocale names use an underscore; "en_US" is returned as "en-US".
    return uiLocale.name().replace(u'_', u'-');
}

void applyLocale()
{
    // Affects QLocale objects default-constructed after this call; existing ones keep their
    // locale.
    QLocale::setDefault(QLocale(intlLocaleOf()));
}

} // namespace varnoq
