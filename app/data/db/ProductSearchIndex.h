#pragma once

#include "data/db/StockedProduct.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>
#include <unordered_map>
#include <vector>

namespace varnoq {

// A search index over one products value: every product's name and barcode
// in lower case in one text buffer, the positions of the products holding
// each three-character sequence, the active products by barcode, the
// products by id, the products by lower-case name (the menu's order within
// a category) and each product's category id as a small key. Built on the
// store worker with each products value and then only read, so one index is
// shared by every screen and by the values that only moved stock.
//
// A search answers product positions (indexes into the list it was built
// from) in list order; the result equals testing every product for a name
// or barcode that contains the query in lower case.
class ProductSearchIndex
{
public:
    explicit ProductSearchIndex(const std::vector<StockedProduct>& products);

    int size() const { return int(_spans.size()); }
    int activeCount() const { return _activeCount; }

    // Positions of the products whose folded name or barcode contains
    // `foldedQuery` (trimmed, lower case); every position for an empty query.
    std::vector<int> matching(const QString& foldedQuery) const;
    // The same, where `candidates` (ascending) hold every match: the result
    // of a query that the new one contains. The smaller of the candidates
    // and the query's rarest three-character sequence is tested.
    std::vector<int> narrowed(const std::vector<int>& candidates, const QString& foldedQuery) const;

    // The active product with exactly this barcode; when several share it,
    // the one furthest down the list (the same product whichever road a code
    // takes: Enter, the scanner route or a wedge scan).
    std::optional<int> activeByBarcode(const QString& code) const;
    std::optional<int> positionOf(const QString& productId) const;

    // Every position, by lower-case name; equal names keep list order.
    const std::vector<int>& byName() const { return _byName; }

    // The distinct category ids the products name, and per position the key
    // of its category id (an index into categoryIds), or -1 without one.
    const std::vector<QString>& categoryIds() const { return _categoryIds; }
    int categoryKeyAt(int position) const { return _categoryKeys[size_t(position)]; }
    // How many products (active or not) name each category id, by key.
    const std::vector<int>& countByCategoryKey() const { return _countByCategoryKey; }
    int withoutCategory() const { return _withoutCategory; }

    // Whether the products value holds the same ids, names, codes, active
    // flags and categories, in the same order, as the one this index was
    // built from (then the index serves it as well).
    bool sameKeys(const std::vector<StockedProduct>& products) const;

private:
    struct Span {
        int nameStart;
        int nameLength;
        int barcodeStart;
        int barcodeLength;
    };

    bool spanContains(const Span& span, QStringView query) const;
    const std::vector<int>* rarestTrigram(QStringView query, bool& absent) const;
    static quint64 trigramAt(QStringView text, qsizetype at);

    QString _text;
    std::vector<Span> _spans;
    // Identity of the source rows, for sameKeys.
    std::vector<QString> _ids;
    std::vector<QString> _names;
    std::vector<std::optional<QString>> _barcodes;
    std::vector<bool> _active;
    int _activeCount = 0;
    std::unordered_map<quint64, std::vector<int>> _trigrams;
    QHash<QString, int> _activeByBarcode;
    QHash<QString, int> _positionById;
    std::vector<int> _byName;
    std::vector<QString> _categoryIds;
    std::vector<int> _categoryKeys;
    std::vector<int> _countByCategoryKey;
    int _withoutCategory = 0;
};

} // namespace varnoq
