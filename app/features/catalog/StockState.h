#pragma once

#include <QString>
#include <QtGlobal>

namespace varnoq {

class AppLocalizations;

// Where one stock figure stands against the low-stock threshold: at or below
// 0 it is out, up to the threshold low, above it ok. The product's tracking
// flag plays no part.
enum class StockState { out, low, ok };

StockState stockStateOf(qint64 stock, qint64 threshold);
// "Habis", "Menipis", "Tersedia".
QString stockStateLabel(const AppLocalizations& strings, StockState state);
// The colour role QML paints the state in: "error", "tertiary" or "muted".
QString stockStateColorRole(StockState state);

} // namespace varnoq
