#pragma once

#include "varnoq_l10n/AppLocalizations.h"

#include <QFuture>
#include <QString>
#include <optional>

namespace varnoq {

// This computer's label for naming the till: "<computer name> · Windows",
// or "Windows" without a name; nothing when the name cannot be read.
QFuture<std::optional<QString>> deviceLabel();
// The label for a given computer name, cut to 40 characters with "…".
std::optional<QString> deviceLabelOf(const QString& computerName);

// The proposed name by window width in logical pixels: "HP Kasir" below 600,
// "Komputer Kasir" from 1024, "Tablet Kasir" between.
QString defaultTillName(const AppLocalizations& strings, double windowWidth);
// deviceLabel(), or defaultTillName() when there is none.
QFuture<QString> suggestedTillName(const AppLocalizations& strings, double windowWidth);
// Whether a stored till name was proposed by the app rather than chosen: absent,
// empty, one of the proposed names or their older forms, or "Kasir <digits>".
bool isGeneratedTillName(const AppLocalizations& strings, const std::optional<QString>& name);

} // namespace varnoq
