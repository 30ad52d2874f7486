#pragma once

#include "data/db/StockedProduct.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace varnoq {

// A search index over one products value: every product's name and barcode
// in lower case in one text buffer, the positions of the products holding
// each three-character sequence, and the active products by barcode. Built
// once per products value (off the UI thread when the list is long) and then
// only read, so one index may be shared by several screens.
//
// A search answers product positions (indexes into the list it was built
// from) in list order; the result equals testing every product with
// CatalogueFilter::textMatches.
class ProductSearchIndex
{
public:
    explicit ProductSearchIndex(const std::vector<StockedProduct>& products);

    int size() const { return int(_spans.size()); }

    // Positions of the products whose folded name or barcode contains
    // `foldedQuery` (trimmed, lower case); every position for an empty query.
    std::vector<int> matching(const QString& foldedQuery) const;
    // The same, testing only `candidates` (ascending): the result of a query
    // that the new one extends.
    std::vector<int> narrowed(const std::vector<int>& candidates, const QString& foldedQuery) const;

    // The active product with exactly this barcode; when several share it,
    // the one furthest down the list (the same product whichever road a code
    // takes: Enter, the scanner route or a wedge scan).
    std::optional<int> activeByBarcode(const QString& code) const;

    // Whether the products value holds the same searchable text as the one
    // this index was built from (stock-only changes keep the index).
    bool sameText(const std::vector<StockedProduct>& products) const;

private:
    struct Span {
        int nameStart;
        int nameLength;
        int barcodeStart;
        int barcodeLength;
    };

    bool spanContains(const Span& span, QStringView query) const;
    static quint64 trigramAt(QStringView text, qsizetype at);

    QString _text;
    std::vector<Span> _spans;
    // Identity of the source rows, for sameText.
    std::vector<QString> _names;
    std::vector<std::optional<QString>> _barcodes;
    std::vector<bool> _active;
    std::unordered_map<quint64, std::vector<int>> _trigrams;
    QHash<QString, int> _activeByBarcode;
};

} // namespace varnoq
