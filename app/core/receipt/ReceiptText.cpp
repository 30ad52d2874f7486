/*
 * Lays out a sale as plain text for a receipt printer, with lines of 32 or 48 characters.
 * buildReceiptText first does all the checked sums, so an overflow throws before any line is
 * written, and then adds the blocks from top to bottom. Free text goes through _paragraphs, which
 * splits it at line breaks, reduces it to printable ASCII and wraps it, while amounts go through
 * _leftRight. A last pass cuts each line to the width.
 */
#include "core/receipt/ReceiptText.h"

#include "core/DateTexts.h"
#include "core/MoneyFormat.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QRegularExpression>

#include <stdexcept>

namespace varnoq {

namespace {

    // The replacement of a code point that has a plain ASCII form, or nothing.
    const char* plainForm(char32_t c)
    {
        // Some letters become two characters and the ellipsis three, so text has to be converted
        // before its width is measured.
        switch (c) {
        case 0x2013:
        case 0x2014:
            return "-";
        case 0x201C:
        case 0x201D:
            return "\"";
        case 0x2018:
        case 0x2019:
            return "'";
        case 0x2026:
            return "...";
        case 0x00D7:
            return "x";
        case 0x00B7:
            return ".";
        case 0x00E6:
            return "ae";
        case 0x00E7:
            return "c";
        case 0x00F1:
            return "n";
        case 0x00F8:
            return "o";
        case 0x00FD:
        case 0x00FF:
            return "y";
        case 0x00DF:
            return "ss";
        case 0x00C6:
            return "AE";
        case 0x00C7:
            return "C";
        case 0x00D1:
            return "N";
        case 0x00D8:
            return "O";
        case 0x00DD:
            return "Y";
        default:
            break;
        }
        // The ranges leave gaps for the code points handled above, such as 0x00E6, which becomes
        // "ae" and not "a".
        if (c >= 0x00E0 && c <= 0x00E5)
            return "a";
        if (c >= 0x00E8 && c <= 0x00EB)
            return "e";
        if (c >= 0x00EC && c <= 0x00EF)
            return "i";
        if (c >= 0x00F2 && c <= 0x00F6)
            return "o";
        if (c >= 0x00F9 && c <= 0x00FC)
            return "u";
        if (c >= 0x00C0 && c <= 0x00C5)
            return "A";
        if (c >= 0x00C8 && c <= 0x00CB)
            return "E";
        if (c >= 0x00CC && c <= 0x00CF)
            return "I";
        if (c >= 0x00D2 && c <= 0x00D6)
            return "O";
        if (c >= 0x00D9 && c <= 0x00DC)
            return "U";
        // Null means no replacement. _printable then keeps the character if it is printable ASCII
        // and drops it otherwise.
        return nullptr;
    }

    bool isBlank(const std::optional<QString>& text) { return !text || text->trimmed().isEmpty(); }

    QString saleCode(const QString& saleId)
    {
        // An id such as "3fa85f64-5717" shortens to "3FA85F64"; one without a dash is used whole.
        const qsizetype dash = saleId.indexOf(u'-');
        return (dash < 0 ? saleId : saleId.left(dash)).toUpper();
    }

} // namespace

std::optional<QString> saleQueueLabel(const SaleRow& sale)
{
    if (!sale.queueNo)
        return std::nullopt;
    const QString number = QString::number(*sale.queueNo);
    if (!sale.queueCode || sale.queueCode->isEmpty())
        return number;
    // Number 7 with code "A" gives "A-007". Padding does not cut longer numbers, so 1234 gives
    // "A-1234".
    return *sale.queueCode + u'-' + number.rightJustified(3, u'0');
}

QString buildReceiptText(int columns, const QList<SaleItemRow>& lines, const AppLocalizations& strings,
    const StoreProfileRow& profile, const SaleRow& sale, bool voided)
{
    using R = ReceiptText;
    // Any value other than 48 falls back to the narrow layout, so the helpers below get a width
    // above zero.
    const int width = columns == 48 ? 48 : 32;
    const MoneyFormat format = MoneyFormat::active();
    QStringList out;
    // Empty lines pass through as they are, so a blank line carries no padding.
    const auto centredLines = [&](const QStringList& lines) {
        for (const QString& line : lines)
            out << (line.isEmpty() ? line : R::_center(line, width));
    };
    const auto row = [&](const QString& left, const QString& right) { out << R::_leftRight(left, right, width); };

    // Amounts of a sale pulled from another till are not checked on entry:
    // a line or sum beyond 64 bits refuses the receipt rather than print a
    // wrong amount.
    QList<qint64> lineTotals;
    qint64 subtotal = 0;
    for (const SaleItemRow& line : lines) {
        qint64 lineTotal = 0;
        if (__builtin_mul_overflow(line.price, line.quantity, &lineTotal))
            throw std::overflow_error("Receipt line total beyond 64 bits");
        if (__builtin_add_overflow(subtotal, lineTotal, &subtotal))
            throw std::overflow_error("Receipt subtotal beyond 64 bits");
        lineTotals << lineTotal;
    }
    const bool cash = sale.method == QStringLiteral("cash");
    qint64 change = 0;
    // Change is computed for cash only, so the amounts of other payments cannot raise this error.
    if (cash && __builtin_sub_overflow(sale.paid, sale.total, &change))
        throw std::overflow_error("Receipt change beyond 64 bits");

    if (const auto label = saleQueueLabel(sale)) {
        out << R::_center(*label, width);
        out << QString();
    }
    // Capitals come after wrapping. The lines are ASCII by then, so toUpper cannot make one
    // longer, as it would a sharp s.
    QStringList shopName = R::_paragraphs(profile.name, width);
    for (QString& line : shopName)
        line = line.toUpper();
    centredLines(shopName);
    for (const auto& part : { profile.address, profile.phone }) {
        if (!isBlank(part))
            centredLines(R::_paragraphs(*part, width));
    }
    out << R::_rule(width);

    out << R::_printable(formatDateTime(sale.createdAt));
    out << strings.receiptSaleNo(saleCode(sale.id));
    out << R::_paragraphs(strings.saleCashier() + QStringLiteral(": ") + sale.staffName, width);
    if (sale.queueNo || sale.tableLabel) {
        QString orderType = strings.saleOrderType() + QStringLiteral(": ")
            + (sale.orderType == QStringLiteral("takeaway") ? strings.orderTakeaway() : strings.orderDineIn());
        // The middle dot becomes a plain "." when _paragraphs converts the line.
        if (sale.tableLabel)
            orderType += QStringLiteral(" \u00B7 ") + strings.saleTable() + u' ' + *sale.tableLabel;
        out << R::_paragraphs(orderType, width);
    }
    out << R::_rule(width);

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const SaleItemRow& line = lines[i];
        out << R::_paragraphs(line.name, width);
        // The totals were stored in the order of the lines, so index i fits both lists.
        row(QString::number(line.quantity) + QStringLiteral(" x ") + money(line.price), money(lineTotals[i]));
    }
    out << R::_rule(width);

    // The subtotal is the sum of the lines, while the discount, tax and total below are printed as
    // the sale stores them.
    row(strings.saleSubtotal(), money(subtotal));
    if (sale.discount > 0)
        row(strings.saleDiscount(), u'-' + money(sale.discount));
    // Tax on top of the prices is listed before the total as part of the sum. Tax already within
    // them follows the total as information.
    if (!sale.taxInclusive && sale.taxMinor > 0)
        row(strings.receiptTaxAdded(format.rateText(sale.taxRateBp)), money(sale.taxMinor));
    row(strings.saleTotal(), money(sale.total));
    if (sale.taxInclusive && sale.taxMinor > 0)
        row(strings.receiptTaxIncluded(format.rateText(sale.taxRateBp)), money(sale.taxMinor));
    row(cash ? strings.paymentCash() : strings.paymentNonCash(), money(sale.paid));
    // An exact or short cash payment gets no change row.
    if (cash && change > 0)
        row(strings.saleChange(), money(change));

    if (!isBlank(sale.note)) {
        out << R::_rule(width);
        out << R::_printable(strings.saleOrderNote());
        out << R::_paragraphs(*sale.note, width);
    }
    if (voided) {
        out << QString();
        out << R::_center(QStringLiteral("*** DIBATALKAN ***"), width);
    }
    out << R::_rule(width);
    if (!isBlank(profile.footer))
        centredLines(R::_paragraphs(*profile.footer, width));

    // Wrapped lines already fit. This catches lines that were never wrapped, such as a long sale
    // number or queue label.
    for (QString& line : out)
        line.truncate(width);
    return out.join(u'\n');
}

QString ReceiptText::_printable(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Going by whole code points drops an emoji as one unit instead of looking at its two UTF-16
    // halves separately.
    for (const char32_t c : text.toUcs4()) {
        if (const char* plain = plainForm(c))
            out += QLatin1String(plain);
        else if (c >= 32 && c <= 126)
            out += QChar(char16_t(c));
    }
    return out;
}

// Fills lines greedily and collapses runs of blanks into one. The width must be at least 1, or the
// loop that splits long words would not end.
QStringList ReceiptText::_wrap(const QString& text, int width)
{
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!word.isEmpty())
                words << word;
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words << word;

    QStringList lines;
    QString current;
    for (const QString& next : words) {
        const QString candidate = current.isEmpty() ? next : current + u' ' + next;
        if (candidate.size() <= width) {
            current = candidate;
            continue;
        }
        if (!current.isEmpty())
            lines << current;
        current = next;
        // A word wider than the line is cut into pieces: 70 characters at width 32 give 32, 32 and
        // 6. The last piece stays in current, so the next word can still join it.
        while (current.size() > width) {
            lines << current.left(width);
            current = current.mid(width);
        }
    }
    if (!current.isEmpty())
        lines << current;
    // Empty text still gives one empty line, which is how blank lines between paragraphs survive.
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

QStringList ReceiptText::_leftRight(const QString& left, const QString& right, int width)
{
    // The extra 1 keeps at least one blank between the two. At width 32, texts of 8 and 5
    // characters get 19 blanks.
    if (left.size() + 1 + right.size() <= width)
        return { left + QString(width - left.size() - right.size(), u' ') + right };
    // No room for both: the left text on its own line(s), the amount flush
    // right below it, so that neither is cut.
    QStringList lines = _wrap(left, width);
    lines << (right.size() < width ? QString(width - right.size(), u' ') + right : right);
    return lines;
}

QStringList ReceiptText::_paragraphs(const QString& text, int width)
{
    // Trimming first keeps breaks at either end from printing as blank lines.
    QString plain = text.trimmed();
    // Without this, each "\r\n" would split twice and add a blank line.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    static const QRegularExpression lineBreak(QStringLiteral("[\\n\\r\\x{2028}\\x{2029}]"));
    QStringList lines;
    for (QString paragraph : plain.split(lineBreak)) {
        // _printable drops tabs, which would join the words on both sides, so they become blanks
        // first.
        paragraph.replace(u'\t', u' ');
        lines << _wrap(_printable(paragraph), width);
    }
    return lines;
}

QString ReceiptText::_center(const QString& text, int width)
{
    if (text.size() >= width)
        return text;
    // An odd remainder leans left: 11 characters at width 32 get 10 blanks in front. The right
    // side is not filled.
    return QString((width - text.size()) / 2, u' ') + text;
}

QString ReceiptText::_rule(int width) { return QString(width, u'-'); }

} // namespace varnoq
