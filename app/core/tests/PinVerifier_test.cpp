/*
 * Checks stored PIN verifiers, texts made of a version prefix and a hexadecimal digest.
 * pinVerifierOf writes the v2 form, which carries its own salt, and pinMatches must accept that as
 * well as the v1 form, whose salt the caller supplies.
 */
#include "core/PinVerifier.h"

#include <gtest/gtest.h>

using namespace varnoq;

namespace {

const QString pin = QStringLiteral("1234");

TEST(PinVerifierTest, NewVerifierHasSaltAndDigest)
{
    const QString verifier = pinVerifierOf(QStringLiteral("s1"), pin);
    EXPECT_EQ(verifier, u"v2:s1:8e3c6300ef42b91fdb7375dc629e25bfdf2d718fdd9bc72c4d89561f27c2cd2f");
    // "v2:" takes 3 characters, the salt 2, the second colon 1 and the digest 64.
    EXPECT_EQ(verifier.size(), 70);
}

TEST(PinVerifierTest, MatchesItsPinAndNotANeighbour)
{
    const QString verifier = pinVerifierOf(QStringLiteral("s1"), pin);
    // A v2 text brings its salt along, so whatever salt the caller passes must make no difference.
    for (const char* legacy : {"", "s1", "other"})
        EXPECT_TRUE(pinMatches(verifier, QString::fromLatin1(legacy), pin)) << legacy;
    // The PIN is compared as typed: surrounding spaces are not trimmed, and a longer PIN with the
    // right beginning fails.
    for (const char* wrong : {"1235", "1233", "0234", " 1234", "1234 ", "", "12345"})
        EXPECT_FALSE(pinMatches(verifier, QStringLiteral("s1"), QString::fromLatin1(wrong))) << wrong;
}

TEST(PinVerifierTest, AcceptedForms)
{
    // The first v1 text matches only with both the right salt and the right PIN. A different v1
    // digest matches the same pair, so v1 also has more than one accepted digest. A bare "v1:"
    // must not match.
    const struct {
        const char* verifier;
        const char* legacySalt;
        const char* pin;
        bool matches;
    } cases[] = {
        // The second current domain.
        {"v2:s1:7d96f601bdc0e0353eddd9af4ce5818beb39e2ffa28928fcc026978420acd868", "", "1234", true},
        // Older form: the salt comes from the caller.
        {"v1:5ff6a73e6ead441a126eab228862c78656462ad391cd1346eee948022d44554b", "store-9", "4321", true},
        {"v1:5ff6a73e6ead441a126eab228862c78656462ad391cd1346eee948022d44554b", "store-8", "4321", false},
        {"v1:5ff6a73e6ead441a126eab228862c78656462ad391cd1346eee948022d44554b", "store-9", "4322", false},
        {"v1:22d97e7cd22134e7ea6c09e04745a21491e7e2dc2c432a751789a1af0474679d", "store-9", "4321", true},
        {"v1:1351584aa7117f4afc643375c4bbd56353713ba2105d5605497f2f8efce903b1", "", "0000", true},
        // Upper-case hexadecimal, a v2 digest without its second ":", unknown prefixes.
        {"v2:s1:8E3C6300EF42B91FDB7375DC629E25BFDF2D718FDD9BC72C4D89561F27C2CD2F", "", "1234", false},
        {"v2:8e3c6300ef42b91fdb7375dc629e25bfdf2d718fdd9bc72c4d89561f27c2cd2f", "s1", "1234", false},
        {"v3:s1:8e3c6300ef42b91fdb7375dc629e25bfdf2d718fdd9bc72c4d89561f27c2cd2f", "s1", "1234", false},
        {"", "", "1234", false},
        {"v1:", "", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pinMatches(QString::fromLatin1(c.verifier), QString::fromLatin1(c.legacySalt),
                      QString::fromLatin1(c.pin)),
            c.matches)
            << c.verifier << " / " << c.legacySalt << " / " << c.pin;
    }
}

TEST(PinVerifierTest, EmptySaltVerifierMatches)
{
    const QString verifier = pinVerifierOf(QString(), pin);
    // The empty salt leaves two colons side by side. It still counts as the verifier's own salt,
    // so pinMatches must not fall back to the caller's.
    EXPECT_TRUE(verifier.startsWith(u"v2::"));
    EXPECT_TRUE(pinMatches(verifier, QStringLiteral("anything"), pin));
    EXPECT_FALSE(pinMatches(verifier, QString(), QStringLiteral("4321")));
}

} // namespace
