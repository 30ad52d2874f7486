/*
 * Checks that darkTitleBarFor maps 0 to dark and 1 to light, and gives no answer for a missing or
 * non-numeric value.
 */
#include "platform/HostPlatform.h"

#include <gtest/gtest.h>

using varnoq::host::HostPlatform;

TEST(HostPlatform, TitleBarFollowsAppsUseLightTheme)
{
    EXPECT_EQ(HostPlatform::darkTitleBarFor(QVariant(0)), std::optional<bool>(true));
    EXPECT_EQ(HostPlatform::darkTitleBarFor(QVariant(1)), std::optional<bool>(false));
    EXPECT_EQ(HostPlatform::darkTitleBarFor(QVariant()), std::nullopt);
    EXPECT_EQ(HostPlatform::darkTitleBarFor(QVariant(QStringLiteral("gelap"))), std::nullopt);
}
