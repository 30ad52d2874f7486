#include "SummaryStockFigures.h"

#include "core/DateTexts.h"

namespace varnoq {

QString SummaryStockFigures::netChange(const OpnameSession& session)
{
    qint64 net = 0;
    for (const OpnameLine& line : session.lines())
        net += line.quantity();
    return net >= 1 ? QStringLiteral("+") + QString::number(net) : QString::number(net);
}

QVariantMap SummaryStockFigures::build(const AsyncValue<std::vector<IncomingBatch>>& deliveries,
                                       const AsyncValue<std::vector<OpnameSession>>& opnames) const
{
    QVariantList receipts;
    if (deliveries.value) {
        for (size_t i = 0; i < deliveries.value->size() && i < 3; ++i) {
            const IncomingBatch& b = (*deliveries.value)[i];
            receipts.append(QVariantMap{
                {QStringLiteral("time"), formatTime(b.at())},
                {QStringLiteral("text"), _strings.incomingBatchSummary(b.lines().size(), b.units())},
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
                {QStringLiteral("net"), netChange(s)},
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
