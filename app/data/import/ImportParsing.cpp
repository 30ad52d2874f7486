/*
 * Turns the text cells of an import table into classified product rows. Titles are reduced to keys
 * and matched with the field words to guess a mapping; buildImportPreview then walks the rows in
 * table order, picks each cell through the mapping and lets classifyImportRow parse the figures
 * and find the first problem. Two sets of seen barcodes and name keys travel from row to row, so
 * the order of the rows decides which of two repeats is the duplicate. A figure that cannot be
 * read is an empty optional, not zero.
 */
#include "data/import/ImportParsing.h"

#include "core/Amounts.h"
#include "core/MoneyFormat.h"
#include "varnoq_l10n/TextFold.h"
#include "data/import/CsvReader.h"

#include <algorithm>
#include <limits>

namespace varnoq {

namespace {

bool isImportDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isSeparator(QChar c)
{
    return c == u'.' || c == u',';
}

bool isFieldWord(const QString& key)
{
    for (ImportField field : kImportFields) {
        if (importFieldWords(field).contains(key))
            return true;
    }
    return false;
}

// 1 to 3 digits, then one or more groups of a separator and exactly 3 digits.
bool isGroupedNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isImportDigit(text[i]))
        ++i;
    // Digits without any separator are refused too, so the caller asks only after it has seen one.
    if (i < 1 || i > 3 || i == text.size())
        return false;
    while (i < text.size()) {
        // A group needs three characters after its separator: "1.250" passes, while "12.50" ends
        // too early and is refused. The separators may differ from group to group.
        if (!isSeparator(text[i]) || i + 3 >= text.size())
            return false;
        for (qsizetype k = 1; k <= 3; ++k) {
            if (!isImportDigit(text[i + k]))
                return false;
        }
        i += 4;
    }
    return true;
}

// Expects nothing but ASCII digits, as the characters are not checked here. Empty input gives no
// value rather than 0.
std::optional<qint64> parseDigits(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : digits) {
        const int d = c.unicode() - u'0';
        // Tested before multiplying, since signed overflow is undefined: value * 10 + d fits
        // exactly when value is at most (max - d) / 10.
        if (value > (std::numeric_limits<qint64>::max() - d) / 10)
            return std::nullopt;
        value = value * 10 + d;
    }
    return value;
}

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

bool holdsControl(QStringView text)
{
    return std::any_of(text.begin(), text.end(), isControl);
}

// A number in scientific notation ("1e9", "1,5E+05"), as a spreadsheet
// writes a large figure: dropping the letter would read another amount.
bool holdsExponent(QStringView text)
{
    // The first and last characters are left out because the letter needs a neighbour on both
    // sides.
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        if (text[i] != u'e' && text[i] != u'E')
            continue;
        // The letter must follow a digit directly, or a separator that itself follows a digit
        // ("1.e5"), so the "e" of an ordinary word does not count.
        if (!isImportDigit(text[i - 1]) && !(isSeparator(text[i - 1]) && i >= 2 && isImportDigit(text[i - 2])))
            continue;
        qsizetype next = i + 1;
        if ((text[next] == u'+' || text[next] == u'-') && next + 1 < text.size())
            ++next;
        if (isImportDigit(text[next]))
            return true;
    }
    return false;
}

// The amount bound: a figure beyond it is no figure this till takes.
std::optional<qint64> admissible(std::optional<qint64> value)
{
    return value && amountAdmissible(*value) ? value : std::nullopt;
}

// A money cell that reads as a figure beyond the amount bound, or past 64
// bits, or in scientific notation: refused, where other unreadable text in
// an optional cell is only left out.
bool beyondBound(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (holdsExponent(trimmed))
        return true;
    if (const auto value = parseMoneyLoose(trimmed))
        return !amountAdmissible(*value);
    // With no value read, the digits anywhere in the cell are counted: 18 of them always fit in 64
    // bits, whose maximum has 19, so more are taken as a figure too large.
    return std::count_if(trimmed.begin(), trimmed.end(), isImportDigit) > 18;
}

// A text cell without control characters: a line break or tab (a quoted
// cell may hold them) becomes a blank, anything else (a NUL byte...) goes.
QString withoutControls(const QString& text)
{
    if (!holdsControl(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Each control character is handled by itself, so a CR LF pair leaves two blanks.
        if (!isControl(c))
            out.append(c);
        else if (c.isSpace())
            out.append(u' ');
    }
    return out;
}

QString cell(const QStringList& row, std::optional<int> column)
{
    // An unmapped field and a row shorter than the table both read as empty text. Callers cannot
    // tell the two apart, which is why the stock column is tested separately in
    // buildImportPreview.
    if (!column || *column < 0 || *column >= row.size())
        return QString();
    return row[*column];
}

} // namespace

QString columnKey(QStringView text)
{
    // Plain ASCII text (nearly every name) is keyed in one pass; other text
    // goes through the Unicode case folding, which can turn a non-ASCII
    // letter into an ASCII one.
    QString key;
    key.reserve(text.size());
    bool ascii = true;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80) {
            ascii = false;
            break;
        }
        if (u >= u'A' && u <= u'Z')
            key.append(QChar(u + (u'a' - u'A')));
        else if ((u >= u'a' && u <= u'z') || isImportDigit(c))
            key.append(c);
    }
    if (ascii)
        return key;
    // The loop may already have added letters before it met the non-ASCII one (the "caf" of
    // "Café"); they would appear twice without this.
    key.clear();

    const QString folded = foldedText(text);
    for (QChar c : folded) {
        if ((c >= u'a' && c <= u'z') || isImportDigit(c))
            key.append(c);
    }
    return key;
}

QString nameKey(QStringView name)
{
    QString key = columnKey(name);
    // Without an ASCII letter or digit in the folded text, the folded text
    // holds none either: it never equals another name's non-empty key.
    if (key.isEmpty())
        key = foldedText(trimCell(name));
    return key;
}

bool looksLikeHeader(const QStringList& row)
{
    for (const QString& title : row) {
        // A blank cell has the empty key, which is in no word list, so it never makes a row a
        // header.
        if (isFieldWord(columnKey(title)))
            return true;
    }
    return false;
}

ImportMapping guessMapping(const QStringList& titles)
{
    QStringList keys;
    keys.reserve(titles.size());
    for (const QString& title : titles)
        keys.append(columnKey(title));

    std::vector<bool> taken(static_cast<size_t>(keys.size()), false);
    std::map<ImportField, int> columns;
    // Fields are the outer loop, so column order matters only within one field: for "Harga",
    // "Nama", "Harga Jual" the name takes column 1 and the price column 0, and column 2 stays
    // unmapped although its key is a price word too.
    for (ImportField field : kImportFields) {
        const QStringList& words = importFieldWords(field);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (!taken[static_cast<size_t>(i)] && words.contains(keys[i])) {
                columns[field] = static_cast<int>(i);
                taken[static_cast<size_t>(i)] = true;
                break;
            }
        }
    }
    return ImportMapping(std::move(columns));
}

std::optional<qint64> parseImportCount(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = trimCell(*text);
    // These tests need the whole text: the loop below drops signs, letters and control characters,
    // and "1e9" would come out as 19.
    if (trimmed.isEmpty() || trimmed.startsWith(u'-') || holdsControl(trimmed) || holdsExponent(trimmed))
        return std::nullopt;

    QString kept;
    bool hasSeparator = false;
    for (QChar c : trimmed) {
        if (isImportDigit(c)) {
            kept.append(c);
        } else if (isSeparator(c)) {
            kept.append(c);
            hasSeparator = true;
        }
    }
    if (kept.isEmpty())
        return std::nullopt;
    if (hasSeparator) {
        // The separators are kept until their positions have been checked. "1.250 pcs" becomes
        // "1.250" and then 1250, whereas "12.5" is refused instead of becoming 125.
        if (!isGroupedNumber(kept))
            return std::nullopt;
        kept.removeIf([](QChar c) { return isSeparator(c); });
    }
    return admissible(parseDigits(kept));
}

std::optional<qint64> parseImportPrice(const QString& text)
{
    const QString trimmed = trimCell(text);
    // A control character inside the number ("3\u000000") or an exponent
    // ("1e9") makes it unreadable rather than a different amount.
    if (holdsControl(trimmed) || holdsExponent(trimmed))
        return std::nullopt;
    // Applies only to a currency without minor units; otherwise a fraction is part of the amount
    // and is left to parseMoneyLoose.
    if (MoneyFormat::active().minorUnits() == 0) {
        // The last "." or "," followed by one or two digits (other characters
        // ignored) is a decimal fraction, not a thousands separator.
        qsizetype separator = -1;
        // The search runs from the end because only the last separator can start a fraction: in
        // "15.000,00" it is the comma.
        for (qsizetype i = trimmed.size() - 1; i >= 0; --i) {
            if (isSeparator(trimmed[i])) {
                separator = i;
                break;
            }
        }
        if (separator >= 0) {
            int digits = 0;
            bool zero = true;
            for (qsizetype i = separator + 1; i < trimmed.size(); ++i) {
                if (isImportDigit(trimmed[i])) {
                    ++digits;
                    zero = zero && trimmed[i] == u'0';
                }
            }
            // Three digits make a thousands group, so "15.000" goes to the parser whole.
            // "15.000,00" is cut to "15.000", and "15.000,50" is unreadable.
            if (digits == 1 || digits == 2) {
                if (!zero)
                    return std::nullopt;
                return admissible(parseMoneyLoose(QStringView(trimmed).first(separator)));
            }
        }
    }
    return admissible(parseMoneyLoose(trimmed));
}

CatalogueImportRow classifyImportRow(int index,
                                     const QString& nameText,
                                     const QString& priceText,
                                     const std::optional<QString>& costText,
                                     const std::optional<QString>& barcodeText,
                                     const QString& categoryText,
                                     const std::optional<QString>& stockText,
                                     bool tracked,
                                     const ImportContext& context,
                                     QSet<QString>& seenBarcodes,
                                     QSet<QString>& seenNameKeys)
{
    // Trimming comes last because a line break at the edge of a cell has just become a blank.
    const QString name = trimCell(withoutControls(nameText));
    const QString barcode = barcodeText ? trimCell(withoutControls(*barcodeText)) : QString();
    const QString category = trimCell(withoutControls(categoryText));

    // The figures are parsed from the raw cell, without withoutControls, so that a control
    // character makes them unreadable instead of vanishing.
    const std::optional<qint64> price = parseImportPrice(priceText);
    std::optional<qint64> cost;
    if (costText && !trimCell(*costText).isEmpty())
        cost = parseImportPrice(*costText);

    const std::optional<qint64> stock = parseImportCount(stockText);
    // Separates a stock cell with unreadable text, which blocks the row, from a blank or absent
    // one, which only leaves the stock empty.
    const bool badStock = stockText && !trimCell(*stockText).isEmpty() && !stock;

    const QString key = nameKey(name);

    std::optional<ImportIssueKind> issue;
    std::optional<QString> existingProductId;
    // The order of the branches decides which problem is reported when a row has several. A price
    // of zero counts as bad. A cost that is merely unreadable is left empty, but one that
    // beyondBound recognises blocks the row as badPrice.
    if (name.isEmpty()) {
        issue = ImportIssueKind::missingName;
    } else if (!price || *price <= 0 || (costText && beyondBound(*costText))) {
        issue = ImportIssueKind::badPrice;
    } else if (badStock) {
        issue = ImportIssueKind::badStock;
    } else if (!barcode.isEmpty() && seenBarcodes.contains(barcode)) {
        issue = ImportIssueKind::duplicateBarcode;
    } else if (barcode.isEmpty() && seenNameKeys.contains(key)) {
        issue = ImportIssueKind::duplicateName;
    } else {
        // Only one of the two hashes is asked: a barcode unknown to the catalogue is not tried
        // again by name. Inside this branch `index` hides the row number of the same name.
        const QHash<QString, QString>& index = barcode.isEmpty() ? context.productIdByNameKey
                                                                 : context.productIdByBarcode;
        const auto match = index.constFind(barcode.isEmpty() ? key : barcode);
        if (match != index.cend()) {
            issue = ImportIssueKind::exists;
            // Set together with `exists` only, so no blocked row carries a product id.
            existingProductId = match.value();
        } else if (context.categoryRequired && category.isEmpty()) {
            // Tested only when no product matched, so a row for an existing product passes without
            // a category.
            issue = ImportIssueKind::missingCategory;
        }
    }

    // Must follow the checks above, or the row would find its own barcode or name and be its own
    // duplicate.
    if (!barcode.isEmpty())
        seenBarcodes.insert(barcode);
    if (!key.isEmpty())
        seenNameKeys.insert(key);

    CatalogueImportRow row;
    row.index = index;
    row.name = name;
    row.price = price;
    row.cost = cost;
    if (!barcode.isEmpty())
        row.barcode = barcode;
    if (!category.isEmpty())
        row.category = category;
    row.stock = stock;
    row.tracked = tracked;
    row.existingProductId = existingProductId;
    row.issue = issue;
    return row;
}

ImportPreview buildImportPreview(const ImportContext& context,
                                 const ImportMapping& mapping,
                                 const CsvTable& table)
{
    // Start empty for each preview, so repeats are found within one table only.
    QSet<QString> seenBarcodes;
    QSet<QString> seenNameKeys;
    const std::optional<int> stockColumn = mapping[ImportField::stock];
    const bool stockMapped = stockColumn.has_value();
    // Without a stock column, retail rows are tracked and food-and-beverage
    // rows are not.
    const bool tracked = stockMapped || !context.categoryRequired;

    ImportPreview preview;
    preview.stockMapped = stockMapped;
    preview.rows.reserve(table.rows.size());
    for (qsizetype i = 0; i < table.rows.size(); ++i) {
        const QStringList& row = table.rows[i];
        // Stays empty without a stock column. With one, a row too short to reach it gives empty
        // text, which counts as blank and is no issue.
        std::optional<QString> stock;
        if (stockMapped)
            stock = cell(row, stockColumn);
        // The index is the 0-based place among the data rows, not the line in the file, as blank
        // lines and the header are not in the table.
        preview.rows.append(classifyImportRow(static_cast<int>(i),
                                              cell(row, mapping[ImportField::name]),
                                              cell(row, mapping[ImportField::price]),
                                              cell(row, mapping[ImportField::cost]),
                                              cell(row, mapping[ImportField::barcode]),
                                              cell(row, mapping[ImportField::category]),
                                              stock,
                                              tracked,
                                              context,
                                              seenBarcodes,
                                              seenNameKeys));
    }
    return preview;
}

} // namespace varnoq
