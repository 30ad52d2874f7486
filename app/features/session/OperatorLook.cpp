/*
 * Derives the short texts and the font size that show who is signed in.
 */
#include "features/session/OperatorLook.h"

#include "varnoq_l10n/AppLocalizations.h"

#include <QDateTime>

namespace varnoq {

QString operatorInitial(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // A character outside the basic plane takes two UTF-16 units; taking one would leave half a
    // surrogate pair.
    const qsizetype length = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    return trimmed.left(length).toUpper();
}

double operatorInitialSize(double diameter)
{
    // A diameter of 50 gives a size of 21.
    return 0.42 * diameter;
}

QString sessionMeta(const AppLocalizations& strings, const ActiveOperator& op)
{
    const QString role = op.isOwner() ? strings.sessionOwnerRole() : strings.sessionStaffRole();
    QDateTime at = QDateTime::fromString(op.at(), Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(op.at(), Qt::ISODate);
    // An unreadable time leaves the role alone.
    if (!at.isValid())
        return role;
    return role + QStringLiteral(" \u00B7 ") + strings.sessionSince(at.toLocalTime().toString(QStringLiteral("HH:mm")));
}

} // namespace varnoq
