#pragma once

#include "container/AsyncValue.h"

#include <QString>

#include <optional>

namespace varnoq {

// The first screen the gate shows.
enum class GateScreen { progress, onboarding, reconnect, prepareData, home };

QString nameOf(GateScreen screen);

// What the gate reads: demo mode and three store meta entries.
struct GateInputs {
    bool demoMode = false;
    AsyncValue<std::optional<QString>> unlinked;
    AsyncValue<std::optional<QString>> onboarded;
    AsyncValue<std::optional<QString>> bootstrapPending;
};

// The first rule that applies: demo mode -> home; "unlinked" = "1" ->
// reconnect; "onboarded" loading -> progress; failed or not "1" ->
// onboarding; "bootstrapPending" = "1" -> prepare data; else home. Only the
// exact text "1" counts; "unlinked" and "bootstrapPending" count with their
// last value while they load and as not "1" before their first.
GateScreen gateScreen(const GateInputs& inputs);

} // namespace varnoq
