/*
 * Prepares short lists of receipts and stock counts for the screen. The input order is kept and
 * the lists are cut after three entries. The loading flags are passed on separately, so a list can
 * show earlier values while a new load runs.
 */
#include "SummaryStockFigures.h"

#include "core/Amounts.h"
#include "core/DateTexts.h"
#include "features/stock/ReceiptSummaryText.h"

namespace varnoq {

QString SummaryStockFigures::netChange(const OpnameSession& session, const AppLocalizations& strings)
{
    CheckedSum sum;
    for (const OpnameLine& line : session.lines())
        sum.add(line.quantity());
    // A sum without a value is reported as unreadable instead of a wrapped number.
    if (!sum.value())
        return strings.amountUnreadable();
    const qint64 net = *sum.value();
    // A minus sign comes with the number itself, so a plus is added from 1 upwards and zero stays
    // bare.
    return net >= 1 ? QStringLiteral("+") + QString::number(net) : QString::number(net);
}

QVariantMap SummaryStockFigures::build(const AsyncValue<std::vector<IncomingBatch>>& deliveries,
                                       const AsyncValue<std::vector<OpnameSession>>& opnames) const
{
    QVariantList receipts;
    // Without a value the list stays empty, and the loading flag tells whether one is still
    // expected.
    if (deliveries.value) {
        for (size_t i = 0; i < deliveries.value->size() && i < 3; ++i) {
            const IncomingBatch& b = (*deliveries.value)[i];
            receipts.append(QVariantMap{
                {QStringLiteral("time"), formatTime(b.at())},
                {QStringLiteral("text"), receiptSummaryText(b, _strings)},
            });
        }
    }
    QVariantList counts;
    if (opnames.value) {
        for (size_t i = 0; i < opnames.value->size() && i < 3; ++i) {
            const OpnameSession& s = (*opnames.value)[i];
            counts.append(QVariantMap{
                {QStringLiteral("time"), formatTime(s.at())},
                {QStringLiteral("text"), _strings.opnameSessionSummary(s.lines().size(), s.changedCount())},
                {QStringLiteral("net"), netChange(s, _strings)},
            });
        }
    }
    return QVariantMap{
        {QStringLiteral("deliveriesLoading"), deliveries.loading},
        {QStringLiteral("deliveries"), receipts},
        {QStringLiteral("opnamesLoading"), opnames.loading},
        {QStringLiteral("opnames"), counts},
    };
}

} // namespace varnoq
