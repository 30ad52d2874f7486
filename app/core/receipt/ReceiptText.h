#pragma once

#include "data/db/schema/SaleItemRow.h"
#include "data/db/schema/SaleRow.h"
#include "data/db/schema/StoreProfileRow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace varnoq {

class AppLocalizations;

// The customer receipt of one sale as plain text for a thermal printer: 48
// characters a line when `columns` is 48, else 32. Lines are joined by "\n"
// with none after the last, and none is longer than the width. Line breaks in
// the shop's texts, a note or a name start new lines. A line total or sum
// beyond 64 bits raises std::overflow_error and nothing is built. The same text
// is printed, shown as the on-screen receipt and used for the sample receipt.
QString buildReceiptText(int columns, const QList<SaleItemRow>& lines, const AppLocalizations& strings,
    const StoreProfileRow& profile, const SaleRow& sale, bool voided);

// The queue label that heads the receipt: nothing without a queue number, the
// number alone without a queue code, else code-number with the number padded
// to three digits ("A-007").
std::optional<QString> saleQueueLabel(const SaleRow& sale);

// Line layout of the receipt text.
class ReceiptText {
public:
    ReceiptText() = delete;

private:
    // The text reduced to printable ASCII: accented Latin letters and a few
    // typographic marks become their plain forms, anything else outside
    // 32..126 is dropped.
    static QString _printable(const QString& text);
    // Word wrap to `width`; words longer than a line are cut. Never empty.
    static QStringList _wrap(const QString& text, int width);
    // Left and right text on one line of exactly `width`, at least one space
    // between; when they do not fit together, the left text wrapped on its
    // own line(s) and the right text flush right on the next.
    static QStringList _leftRight(const QString& left, const QString& right, int width);
    // Text of several lines: each line break starts a new wrapped line, a tab
    // reads as a space; each paragraph is made printable and wrapped.
    static QStringList _paragraphs(const QString& text, int width);
    static QString _center(const QString& text, int width);
    static QString _rule(int width);

    friend QString buildReceiptText(int, const QList<SaleItemRow>&, const AppLocalizations&, const StoreProfileRow&,
        const SaleRow&, bool);
    friend class ReceiptTextProbe;
};

} // namespace varnoq
