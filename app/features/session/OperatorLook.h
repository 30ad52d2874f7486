#pragma once

#include "core/ActiveOperator.h"

#include <QString>

namespace varnoq {

class AppLocalizations;

// The letter on a person's avatar: the first character of the trimmed
// name, upper-cased; "?" for a blank name.
QString operatorInitial(const QString& name);
// The initial's font size on an avatar of the given diameter.
double operatorInitialSize(double diameter);

// The line under the signed-in person's name: the role, then " · Sejak
// HH:mm" (local time of the sign-in) when "at" is a date and time.
QString sessionMeta(const AppLocalizations& strings, const ActiveOperator& op);

} // namespace varnoq
