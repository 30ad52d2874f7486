#pragma once

#include "SummaryAnalysis.h"
#include "SummaryComparison.h"
#include "SummaryPeriod.h"
#include "SummaryRangeStats.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QVariantMap>

#include <optional>

namespace varnoq {

// The report of one period as the screen draws it: which panels appear, in
// which arrangement, and every text and figure they show. Built from the
// values the summary screen hands over; holds no state.
class SummaryFigures {
public:
    struct Input {
        RangeSales sales;
        SummaryPeriod shown;
        QString periodLabel;
        std::optional<SummaryRangeStats> stats;
        bool statsFailed = false;
        std::optional<SummaryComparison> comparison;
        std::optional<SummaryAnalysis> analysis;
        bool showAnalysis = false;
        bool wide = false;
        bool canViewProfit = false;
        bool fnbMode = false;
        bool compare = false;
    };

    explicit SummaryFigures(const AppLocalizations& strings) : _strings(strings) {}

    // Everything the figures block shows, as the QML reads it.
    QVariantMap build(const Input& in) const;

    // The best-sellers list: the first 20 rows and, when more exist, the hint.
    QVariantMap topProductsSheet(const SummaryRangeStats& stats, bool showProfit) const;
    // Every category of the period.
    QVariantMap categoriesSheet(const SummaryRangeStats& stats) const;

    // total / count to the nearest whole number, halves away from zero; 0 without sales.
    static qint64 average(qint64 total, qint64 count);

    QVariantMap revenuePanel(const Input& in) const;
    QVariantMap profitPanel(const std::optional<SummaryRangeStats>& stats) const;
    QVariantMap chartPanel(const Input& in) const;
    QVariantMap paymentPanel(const RangeSales& sales) const;
    QVariantMap ordersPanel(const Input& in) const;
    QVariantMap topProductsPanel(const std::optional<SummaryRangeStats>& stats, bool showProfit) const;
    QVariantMap leakagePanel(const std::optional<SummaryAnalysis>& analysis) const;
    QVariantMap staffPanel(const std::optional<SummaryAnalysis>& analysis) const;

private:
    // The amount as money; "Tidak terbaca" when its sum left 64 bits.
    QString moneyOr(const std::optional<qint64>& amount) const;
    // "12×", and "n barang terjual"; "Tidak terbaca" when the sum left 64 bits.
    QString timesOr(const std::optional<qint64>& quantity) const;
    QString itemsSoldText(const std::optional<qint64>& units) const;
    QVariantMap topRow(int rank, const TopProduct& product, bool showProfit) const;
    QVariantMap categoryRow(const CategoryRevenue& category) const;

    const AppLocalizations& _strings;
};

} // namespace varnoq
