/*
 * Checks that scaledWindowRect multiplies origin and size by dpi / 96: at 110 dpi, 1280 gives
 * 1466.67, kept as 1466, and 10 gives 11.46, kept as 11.
 */
#include "WindowGeometry.h"

#include <gtest/gtest.h>

using varnoq::host::scaledWindowRect;

TEST(WindowGeometry, ScalesOriginAndSizeByMonitorDpi)
{
    struct Case {
        double dpi;
        QRect expected;
    } cases[] = {
        {96, QRect(10, 10, 1280, 720)},
        {120, QRect(12, 12, 1600, 900)},
        {144, QRect(15, 15, 1920, 1080)},
        {192, QRect(20, 20, 2560, 1440)},
        {110, QRect(11, 11, 1466, 825)}, // products are truncated toward zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaledWindowRect(QPoint(10, 10), QSize(1280, 720), c.dpi), c.expected) << c.dpi;
}
