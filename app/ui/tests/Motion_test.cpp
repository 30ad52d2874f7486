/*
 * Checks the animation maths by sampling progress from 0 to 1 and comparing the results with fixed
 * values. Motion holds an on/off state that decides whether durations pass through or become 0,
 * while the MotionCurves functions are static and keep no object between calls. End points are
 * checked most closely, since an animation must start and finish exactly in place.
 */
#include "Motion.h"
#include "MotionCurves.h"

#include <gtest/gtest.h>

using namespace varnoq;

TEST(MotionTest, DurationsAreZeroWithMotionOff)
{
    // A new Motion starts enabled, so durations pass through unchanged until setEnabled(false).
    Motion motion;
    for (int ms : {130, 200, 340, 380, 750}) {
        EXPECT_EQ(motion.duration(ms), ms);
    }
    motion.setEnabled(false);
    for (int ms : {130, 200, 340, 380, 750}) {
        EXPECT_EQ(motion.duration(ms), 0);
    }
    // The static form takes the flag as an argument, so it needs no instance.
    EXPECT_EQ(Motion::durationFor(false, 200), 0);
}

TEST(MotionTest, CurvesAreTheNamedBeziers)
{
    Motion motion;
    // Each list holds two control points and then the end point (1, 1), as x, y pairs.
    EXPECT_EQ(motion.easeOut(), (QVariantList{0.0, 0.0, 0.58, 1.0, 1.0, 1.0}));
    EXPECT_EQ(motion.easeOutCubic(), (QVariantList{0.215, 0.61, 0.355, 1.0, 1.0, 1.0}));
    EXPECT_EQ(motion.easeOutBack(), (QVariantList{0.175, 0.885, 0.32, 1.275, 1.0, 1.0}));
    EXPECT_DOUBLE_EQ(MotionCurves::easeOut(0), 0);
    EXPECT_DOUBLE_EQ(MotionCurves::easeOut(1), 1);
    EXPECT_GT(MotionCurves::easeOutCubic(0.5), 0.5);
    // Ease-out back overshoots 1 before it settles.
    qreal peak = 0;
    // The overshoot lies between the ends, so the curve is sampled in steps of 0.01.
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, MotionCurves::easeOutBack(i / 100.0));
    EXPECT_GT(peak, 1.0);
}

TEST(MotionTest, ShakeSwingsAndEndsInPlace)
{
    EXPECT_NEAR(MotionCurves::shakeOffset(0, 10), 0, 1e-9);
    EXPECT_NEAR(MotionCurves::shakeOffset(1, 10), 0, 1e-9);
    // First swing to the right, then to the left.
    EXPECT_GT(MotionCurves::shakeOffset(1.0 / 12, 10), 3);
    EXPECT_LT(MotionCurves::shakeOffset(3.0 / 12, 10), -1);
}

TEST(MotionTest, StaggerPartsOfTheClock)
{
    // One item: fades in over the first 60 %.
    EXPECT_DOUBLE_EQ(MotionCurves::staggerProgress(0, 1, 0.3), 0.5);
    EXPECT_DOUBLE_EQ(MotionCurves::staggerProgress(0, 1, 0.6), 1.0);
    // Three items start at 0, 0.2 and 0.4.
    EXPECT_DOUBLE_EQ(MotionCurves::staggerProgress(1, 3, 0.2), 0.0);
    // The last item starts at 0.4 and runs for 0.6: (0.7 - 0.4) / 0.6 = 0.5.
    EXPECT_DOUBLE_EQ(MotionCurves::staggerProgress(2, 3, 0.7), 0.5);
    EXPECT_DOUBLE_EQ(MotionCurves::staggerProgress(2, 3, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(MotionCurves::staggerBounceScale(0), 0.85);
    EXPECT_NEAR(MotionCurves::staggerBounceScale(1), 1.0, 1e-9);
}

TEST(MotionTest, BadgeBouncesTo1Point2AndBack)
{
    EXPECT_DOUBLE_EQ(MotionCurves::badgeScale(0), 1.0);
    EXPECT_NEAR(MotionCurves::badgeScale(0.4), 1.2, 1e-9);
    EXPECT_NEAR(MotionCurves::badgeScale(1), 1.0, 1e-9);
}

TEST(MotionTest, CountingMoneyRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(MotionCurves::amountAt(0, 3, 0.5), 2);    // 1.5 -> 2
    EXPECT_EQ(MotionCurves::amountAt(0, -3, 0.5), -2);  // -1.5 -> -2
    EXPECT_EQ(MotionCurves::amountAt(1000, 2000, 0.25), 1250);
    EXPECT_EQ(MotionCurves::amountAt(1000, 2000, 1), 2000);
    EXPECT_EQ(MotionCurves::amountAt(1000, 2000, 0), 1000);
}
