/*
 * Proposes a name for a till and recognises generated names. The computer's own label comes first,
 * and a name chosen by window width stands in when there is no label. The label is found at once
 * and handed over in a future that is already finished.
 */
#include "core/TillNames.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QFuture>

namespace varnoq {

namespace {

constexpr qsizetype maxLabelLength = 40;

} // namespace

std::optional<QString> deviceLabelOf(const QString& computerName)
{
    const QString name = computerName.trimmed();
    const QString label = name.isEmpty() ? QStringLiteral("Windows") : name + QStringLiteral(" \u00b7 Windows");
    const QString trimmed = label.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (trimmed.size() <= maxLabelLength)
        return trimmed;
    // One place is kept for the ellipsis: a label of 45 becomes 39 characters plus the ellipsis,
    // 40 in all.
    return trimmed.first(maxLabelLength - 1) + QStringLiteral("\u2026");
}

QFuture<std::optional<QString>> deviceLabel()
{
    std::optional<QString> label;
    try {
        label = deviceLabelOf(QSysInfo::machineHostName());
    } catch (...) {
        // A failure becomes an absent label, so the future carries no exception and
        // suggestedTillName uses its fallback.
        label = std::nullopt;
    }
    return QtFuture::makeReadyFuture(label);
}

QString defaultTillName(const AppLocalizations& strings, double windowWidth)
{
    if (windowWidth < 600)
        return strings.tillNamePhone();
    if (windowWidth >= 1024)
        return strings.tillNameComputer();
    return strings.tillNameTablet();
}

QFuture<QString> suggestedTillName(const AppLocalizations& strings, double windowWidth)
{
    // Fetched before the continuation is attached, so the lambda holds its own copy and does not
    // need the strings to outlive this call.
    const QString fallback = defaultTillName(strings, windowWidth);
    return deviceLabel().then([fallback](const std::optional<QString>& label) { return label.value_or(fallback); });
}

bool isGeneratedTillName(const AppLocalizations& strings, const std::optional<QString>& name)
{
    if (!name || name->isEmpty())
        return true;
    for (const QString& generated : {strings.tillNameShopLegacy(), strings.tillNamePhone(), strings.tillNameTablet(),
             strings.tillNameComputer(), strings.tillNameLegacy()}) {
        if (*name == generated)
            return true;
    }
    static const QRegularExpression numbered(QStringLiteral("^Kasir [0-9]+\\z"));
    return numbered.match(*name).hasMatch();
}

} // namespace varnoq
