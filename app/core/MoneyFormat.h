#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

namespace varnoq {

// The one path between amounts and text for one currency. An amount is a
// signed 64-bit count of the currency's minor units (rupiah have none).
// Immutable; cheap to copy.
//
// Texts follow the formatting locale's separators with the currency symbol
// directly before the digits, as the Indonesian pattern "¤#,##0.00" writes it:
// MoneyFormat("IDR", "id_ID").format(23500) is "Rp23.500", -5000 is "-Rp5.000".
class MoneyFormat {
public:
    MoneyFormat(const QString& currencyCode, const QString& localeName);

    const QString& currencyCode() const { return _currencyCode; }
    const QString& localeName() const { return _localeName; }
    int minorUnits() const { return _minorUnits; }
    qint64 scale() const { return _scale; }
    const QString& decimalSeparator() const { return _decimalSeparator; }
    const QString& groupSeparator() const { return _groupSeparator; }

    // Amount as currency text: "Rp23.500".
    QString format(qint64 amount) const;
    // Amount for an edit field: plain digits, "." before any minor units: "23500", "12.50".
    QString editText(qint64 amount) const;
    // Reads an amount typed by a user; nothing for unreadable text. With no
    // minor units every non-digit is dropped (the sign too).
    std::optional<qint64> parse(QStringView text) const;
    // Lenient reader of imported price cells; keeps a leading minus.
    std::optional<qint64> parseLoose(QStringView text) const;

    // A rate in basis points as a percent number without "%": 1125 gives "11,25".
    QString rateText(qint64 rateBp) const;
    // A typed percent number as basis points: "11,5" gives 1150; nothing for unreadable text.
    std::optional<qint64> parseRate(QStringView text) const;

    // Quick cash amounts for an amount due, ascending, the amount itself first;
    // empty when the amount due is below 1.
    QList<qint64> cashSuggestions(qint64 due) const;

    // The currency symbol ("Rp"); the currency code when the locale has none for it.
    QString symbol() const { return _symbol; }
    // Currency code and symbol: "IDR · Rp".
    QString label() const;
    // Input filters for amount fields: each takes the typed text and returns it
    // with the characters an amount cannot hold dropped.
    std::vector<std::function<QString(QStringView)>> amountFormatters() const;

    // The process-wide active format; MoneyFormat("IDR", "id_ID") until replaced.
    static MoneyFormat active();
    static void setActive(const MoneyFormat& format);

private:
    QString groupedDigits(quint64 whole) const;
    // Keeps [0-9.,], drops grouping separators, turns the decimal separator into ".".
    QString cleanDecimal(QStringView text) const;

    QString _currencyCode;
    QString _localeName;
    int _minorUnits;
    qint64 _scale;
    QString _decimalSeparator;
    QString _groupSeparator;
    QString _symbol;
};

// 0 for the zero-decimal currencies (IDR, JPY and 15 others), 2 for every other code.
int minorUnitsOf(QStringView currencyCode);

// format / parse / parseLoose of the active format.
QString money(qint64 amount);
std::optional<qint64> parseMoney(QStringView text);
std::optional<qint64> parseMoneyLoose(QStringView text);

// The formatting-locale name for a UI locale: "id_ID" for Indonesian (also
// the legacy "in"), otherwise that locale's language tag. The application's
// UI locale is always Indonesian.
QString intlLocaleOf(const QLocale& uiLocale = QLocale(QLocale::Indonesian, QLocale::Indonesia));
// Makes the formatting locale of intlLocaleOf() the default locale of the process.
void applyLocale();

} // namespace varnoq
