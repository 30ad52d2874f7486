/*
 * Finds products by a piece of their name or barcode without scanning every text. The constructor
 * joins the lower-cased texts into one string and notes, for each three-character sequence, which
 * products contain it. A search takes the shortest such list and then checks each candidate in
 * full. Results are positions in the vector the index was built from, so they fit only that vector
 * or one for which sameText() is true. Queries must arrive already lower-cased.
 */
#include "ProductSearchIndex.h"

#include <algorithm>

namespace varnoq {

namespace {

// Copies of a QString share their data until one is changed, so an untouched name is settled by
// the pointer without comparing characters.
bool sameText(const QString& a, const QString& b)
{
    return a.constData() == b.constData() || a == b;
}

} // namespace

quint64 ProductSearchIndex::trigramAt(QStringView text, qsizetype at)
{
    // Packs three 16-bit units side by side, so different triples never share a key: "abc" becomes
    // 0x006100620063. The caller makes sure that two more characters follow at.
    return (quint64(text[at].unicode()) << 32) | (quint64(text[at + 1].unicode()) << 16) | text[at + 2].unicode();
}

ProductSearchIndex::ProductSearchIndex(const std::vector<StockedProduct>& products)
{
    const int count = int(products.size());
    _spans.reserve(size_t(count));
    _names.reserve(size_t(count));
    _barcodes.reserve(size_t(count));
    _active.reserve(size_t(count));
    _text.reserve(qsizetype(count) * 24);
    for (int i = 0; i < count; ++i) {
        const ProductRow& row = products[size_t(i)].product();
        Span span{};
        span.nameStart = int(_text.size());
        _text += row.name.toLower();
        // Measured after the append, since lower-casing can change the length of a text. "Teh"
        // with barcode "12" gives a name span of 0, 3 and a barcode span of 4, 2, with the
        // separator between them.
        span.nameLength = int(_text.size()) - span.nameStart;
        _text += QChar(0);
        span.barcodeStart = int(_text.size());
        if (row.barcode)
            _text += row.barcode->toLower();
        span.barcodeLength = int(_text.size()) - span.barcodeStart;
        _text += QChar(0);
        _spans.push_back(span);
        _names.push_back(row.name);
        _barcodes.push_back(row.barcode);
        _active.push_back(row.active);
        // Keeps the barcode as stored, not lower-cased. If two active products share one, the
        // later insert replaces the earlier.
        if (row.active && row.barcode)
            _activeByBarcode.insert(*row.barcode, i);
    }
    // The view is taken only once _text is complete, because appending could move its buffer.
    const QStringView text(_text);
    for (int i = 0; i < count; ++i) {
        const Span& span = _spans[size_t(i)];
        for (const auto& [start, length] : {std::pair(span.nameStart, span.nameLength),
                                            std::pair(span.barcodeStart, span.barcodeLength)}) {
            // Sequences stay within one span, and a text shorter than three characters adds none.
            for (int at = start; at + 3 <= start + length; ++at) {
                std::vector<int>& list = _trigrams[trigramAt(text, at)];
                // Products are visited in rising order, so looking at the last entry is enough to
                // avoid duplicates: "aaaa" holds "aaa" twice but is listed once.
                if (list.empty() || list.back() != i)
                    list.push_back(i);
            }
        }
    }
}

bool ProductSearchIndex::spanContains(const Span& span, QStringView query) const
{
    const QStringView text(_text);
    return text.mid(span.nameStart, span.nameLength).contains(query)
        || text.mid(span.barcodeStart, span.barcodeLength).contains(query);
}

std::vector<int> ProductSearchIndex::matching(const QString& foldedQuery) const
{
    std::vector<int> result;
    const int count = size();
    if (foldedQuery.isEmpty()) {
        result.resize(size_t(count));
        for (int i = 0; i < count; ++i)
            result[size_t(i)] = i;
        return result;
    }
    const QStringView query(foldedQuery);
    // A query of one or two characters has no three-character sequence to look up, so every
    // product is scanned.
    if (query.size() < 3) {
        for (int i = 0; i < count; ++i) {
            if (spanContains(_spans[size_t(i)], query))
                result.push_back(i);
        }
        return result;
    }
    // The rarest three-character sequence of the query names the candidates.
    const std::vector<int>* rarest = nullptr;
    for (qsizetype at = 0; at + 3 <= query.size(); ++at) {
        const auto it = _trigrams.find(trigramAt(query, at));
        // A sequence that no product contains rules out the whole query.
        if (it == _trigrams.end())
            return result;
        // For "kopi", if "kop" lists 40 products and "opi" lists 6, only the 6 are checked.
        if (!rarest || it->second.size() < rarest->size())
            rarest = &it->second;
    }
    // Sharing one sequence does not prove the whole query is there, so the candidates are still
    // checked. At least one sequence was found, so rarest is set.
    return narrowed(*rarest, foldedQuery);
}

std::vector<int> ProductSearchIndex::narrowed(const std::vector<int>& candidates, const QString& foldedQuery) const
{
    std::vector<int> result;
    const QStringView query(foldedQuery);
    for (const int i : candidates) {
        // Positions outside the index are dropped, and the rest keep the order of the candidates.
        if (i >= 0 && i < size() && (query.isEmpty() || spanContains(_spans[size_t(i)], query)))
            result.push_back(i);
    }
    return result;
}

std::optional<int> ProductSearchIndex::activeByBarcode(const QString& code) const
{
    // The code must match exactly, including upper and lower case.
    const auto it = _activeByBarcode.constFind(code);
    if (it == _activeByBarcode.constEnd())
        return std::nullopt;
    return *it;
}

// Compares position by position, so a reordered list counts as different. Only the active flag,
// name and barcode matter; a changed price alone still gives true.
bool ProductSearchIndex::sameText(const std::vector<StockedProduct>& products) const
{
    if (products.size() != _spans.size())
        return false;
    for (size_t i = 0; i < products.size(); ++i) {
        const ProductRow& row = products[i].product();
        if (row.active != _active[i] || !varnoq::sameText(row.name, _names[i]))
            return false;
        const auto& barcode = _barcodes[i];
        if (row.barcode.has_value() != barcode.has_value() || (barcode && !varnoq::sameText(*row.barcode, *barcode)))
            return false;
    }
    return true;
}

} // namespace varnoq
