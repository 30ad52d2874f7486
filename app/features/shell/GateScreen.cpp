/*
 * Picks the gate's screen as a pure function of its inputs, testing the rules in order, and gives
 * each screen its text name.
 */
#include "GateScreen.h"

namespace varnoq {

namespace {

bool isOne(const AsyncValue<std::optional<QString>>& value)
{
    // Three layers must hold: a value has arrived, the entry exists, and its text matches.
    return value.value && *value.value && **value.value == QLatin1String("1");
}

} // namespace

QString nameOf(GateScreen screen)
{
    switch (screen) {
    case GateScreen::progress:
        return QStringLiteral("progress");
    case GateScreen::onboarding:
        return QStringLiteral("onboarding");
    case GateScreen::reconnect:
        return QStringLiteral("reconnect");
    case GateScreen::prepareData:
        return QStringLiteral("prepareData");
    case GateScreen::home:
        return QStringLiteral("home");
    }
    return QString();
}

GateScreen gateScreen(const GateInputs& in)
{
    if (in.demoMode)
        return GateScreen::home;
    if (isOne(in.unlinked))
        return GateScreen::reconnect;
    if (in.onboarded.loading)
        return GateScreen::progress;
    // An error leads to onboarding even when an earlier "1" is still held as the value.
    if (in.onboarded.hasError() || !isOne(in.onboarded))
        return GateScreen::onboarding;
    if (isOne(in.bootstrapPending))
        return GateScreen::prepareData;
    return GateScreen::home;
}

} // namespace varnoq
