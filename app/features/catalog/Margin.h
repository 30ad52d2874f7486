#pragma once

#include <QString>
#include <QtGlobal>

namespace varnoq {

class AppLocalizations;

// The profit share of the selling price in whole percent: 0 for a price of 0
// or less, else (price − cost) × 100 ÷ price rounded half away from zero;
// negative when the cost is above the price.
int marginPercent(qint64 cost, qint64 price);

// "Laba Rp 3.000 (30%)": the profit per item and its percent of the price.
// Shown by the product form, the wizard and the goods-receiving price sheet,
// only for a price above 0.
QString marginLabel(const AppLocalizations& strings, qint64 cost, qint64 price);

} // namespace varnoq
