/*
 * Finds products by picking a few candidates and then testing the text of each. The constructor
 * gathers the lower-cased names and barcodes in one buffer, and the trigram lists and the name
 * order are derived from spans into it. Both searches use the query's shortest trigram list to
 * limit the candidates, and spanContains decides on each. Unfolded copies of the source fields are
 * kept so that sameKeys can compare a later list with them.
 */
#include "data/db/ProductSearchIndex.h"

#include <algorithm>

namespace varnoq {

namespace {

// Copies of a QString share one buffer, so the pointers settle an unchanged value and the
// characters are read only when the buffers differ.
bool sameText(const QString& a, const QString& b)
{
    return a.constData() == b.constData() || a == b;
}

bool sameText(const std::optional<QString>& a, const std::optional<QString>& b)
{
    return a.has_value() == b.has_value() && (!a || sameText(*a, *b));
}

} // namespace

// Packs three UTF-16 units into 48 bits, so different sequences never share a key: "abc" gives
// 0x006100620063. The caller must keep at + 3 within the text.
quint64 ProductSearchIndex::trigramAt(QStringView text, qsizetype at)
{
    return (quint64(text[at].unicode()) << 32) | (quint64(text[at + 1].unicode()) << 16) | text[at + 2].unicode();
}

ProductSearchIndex::ProductSearchIndex(const std::vector<StockedProduct>& products)
{
    const int count = int(products.size());
    _spans.reserve(size_t(count));
    _ids.reserve(size_t(count));
    _names.reserve(size_t(count));
    _barcodes.reserve(size_t(count));
    _active.reserve(size_t(count));
    _categoryKeys.reserve(size_t(count));
    _positionById.reserve(count);
    _text.reserve(qsizetype(count) * 40);
    QHash<QString, int> categoryKeys;
    for (int i = 0; i < count; ++i) {
        const ProductRow& row = products[size_t(i)].product();
        Span span{};
        span.nameStart = int(_text.size());
        _text += row.name.toLower();
        // Measured after the append, since lower-casing can change the length. For a first product
        // "Kopi Susu" with barcode "899", the name starts at 0 with length 9, the barcode at 10
        // with length 3, and the next product at 14.
        span.nameLength = int(_text.size()) - span.nameStart;
        _text += QChar(0);
        span.barcodeStart = int(_text.size());
        if (row.barcode)
            _text += row.barcode->toLower();
        span.barcodeLength = int(_text.size()) - span.barcodeStart;
        _text += QChar(0);
        _spans.push_back(span);
        _ids.push_back(row.id);
        _names.push_back(row.name);
        _barcodes.push_back(row.barcode);
        _active.push_back(row.active);
        _positionById.insert(row.id, i);
        if (row.active) {
            ++_activeCount;
            // A later insert replaces an earlier one, so the last active product with a barcode
            // wins. The key keeps its case, unlike the searched text.
            if (row.barcode)
                _activeByBarcode.insert(*row.barcode, i);
        }
        // Keys follow first appearance: categories A, B, A and none get 0, 1, 0 and -1, with
        // counts 2 and 1.
        int key = -1;
        if (row.categoryId) {
            const auto it = categoryKeys.constFind(*row.categoryId);
            if (it != categoryKeys.constEnd()) {
                key = *it;
            } else {
                key = int(_categoryIds.size());
                categoryKeys.insert(*row.categoryId, key);
                _categoryIds.push_back(*row.categoryId);
                _countByCategoryKey.push_back(0);
            }
            ++_countByCategoryKey[size_t(key)];
        } else {
            ++_withoutCategory;
        }
        _categoryKeys.push_back(key);
    }

    // Taken once _text is complete, because a growing string can move its buffer and leave a view
    // dangling.
    const QStringView text(_text);
    for (int i = 0; i < count; ++i) {
        const Span& span = _spans[size_t(i)];
        for (const auto& [start, length] : {std::pair(span.nameStart, span.nameLength),
                                            std::pair(span.barcodeStart, span.barcodeLength)}) {
            for (int at = start; at + 3 <= start + length; ++at) {
                std::vector<int>& list = _trigrams[trigramAt(text, at)];
                // Products come in ascending order, so checking the last entry keeps one per
                // product: "banana" holds "ana" twice but is listed once. The lists stay
                // ascending, which gives results in list order.
                if (list.empty() || list.back() != i)
                    list.push_back(i);
            }
        }
    }

    _byName.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        _byName[size_t(i)] = i;
    // Compares UTF-16 code units, not by locale.
    std::stable_sort(_byName.begin(), _byName.end(), [&](int a, int b) {
        const Span& x = _spans[size_t(a)];
        const Span& y = _spans[size_t(b)];
        return text.mid(x.nameStart, x.nameLength) < text.mid(y.nameStart, y.nameLength);
    });
}

// Tests name and barcode apart, so a match cannot run from one into the other. The comparison is
// case-sensitive, hence the folded query.
bool ProductSearchIndex::spanContains(const Span& span, QStringView query) const
{
    const QStringView text(_text);
    return text.mid(span.nameStart, span.nameLength).contains(query)
        || text.mid(span.barcodeStart, span.barcodeLength).contains(query);
}

// Null with absent set means some trigram occurs in no product, so nothing can match; null without
// it means the query is shorter than three characters. If "kop" lists 40 products and "opi" 3,
// "kopi" gets the list of 3.
const std::vector<int>* ProductSearchIndex::rarestTrigram(QStringView query, bool& absent) const
{
    absent = false;
    const std::vector<int>* rarest = nullptr;
    for (qsizetype at = 0; at + 3 <= query.size(); ++at) {
        const auto it = _trigrams.find(trigramAt(query, at));
        if (it == _trigrams.end()) {
            absent = true;
            return nullptr;
        }
        if (!rarest || it->second.size() < rarest->size())
            rarest = &it->second;
    }
    return rarest;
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
    if (query.size() < 3) {
        for (int i = 0; i < count; ++i) {
            if (spanContains(_spans[size_t(i)], query))
                result.push_back(i);
        }
        return result;
    }
    bool absent = false;
    const std::vector<int>* rarest = rarestTrigram(query, absent);
    if (absent || !rarest)
        return result;
    // Sharing one trigram does not prove a match, so the whole query is still tested.
    for (const int i : *rarest) {
        if (spanContains(_spans[size_t(i)], query))
            result.push_back(i);
    }
    return result;
}

std::vector<int> ProductSearchIndex::narrowed(const std::vector<int>& candidates, const QString& foldedQuery) const
{
    std::vector<int> result;
    const QStringView query(foldedQuery);
    const std::vector<int>* tested = &candidates;
    if (query.size() >= 3) {
        bool absent = false;
        const std::vector<int>* rarest = rarestTrigram(query, absent);
        if (absent)
            return result;
        // Both lists hold every match, so the shorter one gives the same result: with 200
        // candidates and a trigram list of 5, only 5 are tested.
        if (rarest && rarest->size() < candidates.size())
            tested = rarest;
    }
    for (const int i : *tested) {
        if (i >= 0 && i < size() && (query.isEmpty() || spanContains(_spans[size_t(i)], query)))
            result.push_back(i);
    }
    return result;
}

std::optional<int> ProductSearchIndex::activeByBarcode(const QString& code) const
{
    const auto it = _activeByBarcode.constFind(code);
    if (it == _activeByBarcode.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<int> ProductSearchIndex::positionOf(const QString& productId) const
{
    const auto it = _positionById.constFind(productId);
    if (it == _positionById.constEnd())
        return std::nullopt;
    return *it;
}

bool ProductSearchIndex::sameKeys(const std::vector<StockedProduct>& products) const
{
    if (products.size() != _spans.size())
        return false;
    for (size_t i = 0; i < products.size(); ++i) {
        const ProductRow& row = products[i].product();
        if (row.active != _active[i] || !sameText(row.id, _ids[i]) || !sameText(row.name, _names[i])
            || !sameText(row.barcode, _barcodes[i]))
            return false;
        const int key = _categoryKeys[i];
        // A row with a category against a key of -1 already differs in the first test, so
        // _categoryIds is never indexed with -1.
        if (row.categoryId.has_value() != (key >= 0)
            || (row.categoryId && !sameText(*row.categoryId, _categoryIds[size_t(key)])))
            return false;
    }
    return true;
}

} // namespace varnoq
