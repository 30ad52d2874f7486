// The gate's rules as a table.
#include "features/shell/GateScreen.h"

#include <gtest/gtest.h>

using namespace varnoq;

namespace {

using Meta = AsyncValue<std::optional<QString>>;

// A null pointer becomes a loaded value that holds nothing, as when the store has no such entry.
// That differs from a pending value, which has not been read yet, and the table needs both.
Meta text(const char* value)
{
    return Meta::data(value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt);
}

} // namespace

TEST(GateScreenTest, FirstRuleThatAppliesWins)
{
    struct Case {
        const char* name;
        bool demo;
        Meta unlinked, onboarded, bootstrap;
        GateScreen screen;
    };
    // Pending with no earlier value. The rows that write Meta::pending with "1" stand for a reload
    // that still carries the old value.
    const Meta loading = Meta::pending();
    // The rows fix the order of the rules: demo, unlinked, onboarded, bootstrap. With all three
    // texts "1" the answer is reconnect, yet demo with unlinked "1" gives home. Only the exact
    // text "1" counts, so " 1" and "true" act like no value. A reload differs by field: unlinked
    // and bootstrap still count with their old "1", while onboarded shows progress even when it
    // carries one.
    const std::vector<Case> cases = {
        {"fresh draft store", false, text(nullptr), text(nullptr), text(nullptr), GateScreen::onboarding},
        {"onboarded", false, text(nullptr), text("1"), text(nullptr), GateScreen::home},
        {"unlinked before everything", false, text("1"), text("1"), text("1"), GateScreen::reconnect},
        {"onboarded true", false, text(nullptr), text("true"), text(nullptr), GateScreen::onboarding},
        {"onboarded 0", false, text(nullptr), text("0"), text(nullptr), GateScreen::onboarding},
        {"onboarded with a space", false, text(nullptr), text(" 1"), text(nullptr), GateScreen::onboarding},
        {"bootstrap without onboarded", false, text(nullptr), text(nullptr), text("1"), GateScreen::onboarding},
        {"first pull pending", false, text(nullptr), text("1"), text("1"), GateScreen::prepareData},
        {"bootstrap true", false, text(nullptr), text("1"), text("true"), GateScreen::home},
        {"unlinked 0", false, text("0"), text("1"), text(nullptr), GateScreen::home},
        {"demo over unlinked", true, text("1"), text(nullptr), text(nullptr), GateScreen::home},
        {"demo before any read", true, loading, loading, loading, GateScreen::home},
        {"onboarded loading", false, text(nullptr), loading, text(nullptr), GateScreen::progress},
        {"onboarded reloading keeps progress", false, text(nullptr), Meta::pending(QStringLiteral("1")),
         text(nullptr), GateScreen::progress},
        {"onboarded failed", false, text(nullptr), Meta::failure(QStringLiteral("disk")), text(nullptr),
         GateScreen::onboarding},
        {"unlinked loading counts as not 1", false, loading, text("1"), text(nullptr), GateScreen::home},
        {"unlinked keeps its value while reloading", false, Meta::pending(QStringLiteral("1")), text("1"),
         text(nullptr), GateScreen::reconnect},
        {"bootstrap keeps its value while reloading", false, text(nullptr), text("1"),
         Meta::pending(QStringLiteral("1")), GateScreen::prepareData},
    };
    for (const Case& k : cases) {
        // Filled by position. The last three values share one type, so swapping two of them would
        // still compile and only the rows could tell.
        GateInputs in{k.demo, k.unlinked, k.onboarded, k.bootstrap};
        EXPECT_EQ(nameOf(gateScreen(in)), nameOf(k.screen)) << k.name;
    }
}
