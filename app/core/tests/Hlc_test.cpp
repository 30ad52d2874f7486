/*
 * Checks stamps made of a wall time in milliseconds, a counter and a node text: how they are
 * written, read back, compared and issued. The text is zero-padded so that sorting strings gives
 * the same order as compareTo. The last test feeds each stamp back into nextHlc and shows that the
 * sequence keeps rising as text too.
 */
#include "core/Hlc.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace varnoq;

namespace {

const QString node = QStringLiteral("0a1b2c3d");

QDateTime atMillis(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

TEST(HlcTest, FormatsAndParsesBack)
{
    const Hlc stamp(1234, 7, node);
    EXPECT_EQ(stamp.format(), u"0000000001234-00007-0a1b2c3d");
    const std::optional<Hlc> parsed = Hlc::tryParse(stamp.format());
    // ASSERT ends the test here on failure, so the dereferences below never touch an empty
    // optional.
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->wallMillis(), 1234);
    EXPECT_EQ(parsed->counter(), 7);
    EXPECT_EQ(parsed->node(), node);
    EXPECT_EQ(Hlc::tryParse(u"0000000000000-00000-00000000")->wallMillis(), 0);
    // Longer numbers are never cut.
    EXPECT_EQ(Hlc(12345678901234, 123456, node).format(), u"12345678901234-123456-0a1b2c3d");
}

TEST(HlcTest, RejectsAnythingButTheExactForm)
{
    // The last case starts with an Arabic-Indic zero, which Unicode-aware digit checks accept, so
    // the parser has to limit itself to ASCII digits. The trailing newline matters because a
    // regular expression ending in "$" can still match before it.
    for (const char16_t* text : {u"0000000001234-00007-0A1B2C3D", u"1234-00007-0a1b2c3d",
             u"0000000001234-00007-0a1b2c3d ", u"0000000001234-00007-0a1b2c3d\n", u" 0000000001234-00007-0a1b2c3d", u"0000000001234-7-0a1b2c3d",
             u"0000000001234-00007-0a1b2c3", u"0000000001234_00007_0a1b2c3d", u"", u"\u0660000000001234-00007-0a1b2c3d"}) {
        EXPECT_FALSE(Hlc::tryParse(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
    }
}

TEST(HlcTest, OrderMatchesTextOrder)
{
    // Each part must outrank the ones after it: 999 with a full counter sorts before 1000 with
    // counter 0, and node ffffffff at counter 0 sorts before node 00000000 at counter 1.
    const std::vector<Hlc> stamps = {Hlc(1000, 0, QStringLiteral("ffffffff")), Hlc(999, 99999, node),
        Hlc(1000, 1, QStringLiteral("00000000")), Hlc(1000, 0, QStringLiteral("0a1b2c3e")), Hlc(1000, 0, node),
        Hlc(1700000000000, 3, node)};
    for (const Hlc& a : stamps) {
        for (const Hlc& b : stamps) {
            const int byValue = a.compareTo(b);
            const int byText = QString::compare(a.format(), b.format());
            EXPECT_EQ(byValue < 0, byText < 0) << a.format().toStdString() << " " << b.format().toStdString();
            EXPECT_EQ(byValue == 0, byText == 0);
        }
    }
    // Same wall time and counter: the node text decides.
    EXPECT_LT(Hlc(5, 1, QStringLiteral("0000000a")).compareTo(Hlc(5, 1, QStringLiteral("0000000b"))), 0);
}

TEST(HlcTest, NextStamp)
{
    const QString other = QStringLiteral("ffff0000");
    const qint64 now = 1700000000123;

    const Hlc first = nextHlc(std::nullopt, atMillis(now), node);
    EXPECT_EQ(first, Hlc(now, 0, node));

    // Same millisecond from another till: counter up, our node.
    EXPECT_EQ(nextHlc(Hlc(now, 4, other), atMillis(now), node), Hlc(now, 5, node));
    // An older stamp: the current millisecond again.
    EXPECT_EQ(nextHlc(Hlc(now - 1, 42, other), atMillis(now), node), Hlc(now, 0, node));
    // Counter full: the next millisecond.
    EXPECT_EQ(nextHlc(Hlc(now, 99999, other), atMillis(now), node), Hlc(now + 1, 0, node));
    // A clock set back an hour keeps the later wall time and counts up.
    const qint64 ahead = now + 3600000;
    EXPECT_EQ(nextHlc(Hlc(ahead, 0, node), atMillis(now), node), Hlc(ahead, 1, node));
    // Sub-millisecond parts of now are dropped.
    EXPECT_EQ(nextHlc(std::nullopt, atMillis(now).addMSecs(0), node).wallMillis(), now);
}

TEST(HlcTest, IssuedStampsKeepRising)
{
    std::optional<Hlc> last;
    QStringList texts;
    // The clock stands still at 1000, so the counter alone moves the stamps on. Rounds 0 to 99999
    // use up counters 0 to 99999, round 100000 gives 1001 with counter 0, and round 200000 gives
    // 1002 with counter 0.
    for (int i = 0; i < 200005; ++i) {
        last = nextHlc(last, atMillis(1000), node);
        // Keeps a few early samples and then every stamp from round 99999 on, so both counter
        // rollovers are in the list.
        if (i % 50000 == 0 || i > 99998)
            texts.append(last->format());
    }
    EXPECT_EQ(last->wallMillis(), 1002);
    QStringList sorted = texts;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, texts);
    // Sorting would not notice two equal neighbours, so uniqueness is checked separately.
    EXPECT_EQ(sorted.removeDuplicates(), 0);
}

} // namespace
