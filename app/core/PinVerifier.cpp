/*
 * Turns a PIN into a salted SHA-256 text and checks a typed PIN by building that text again and
 * comparing whole strings. The prefix of the stored text picks the scheme: v2 text supplies its
 * own salt, v1 text needs the caller's. Nothing is decoded, so changing the digest input or a
 * domain string makes stored verifiers stop matching.
 */
#include "core/PinVerifier.h"

#include <QCryptographicHash>

namespace varnoq {

namespace {

// SHA-256 of domain:salt:PIN, lower-case hexadecimal.
QString digest(QLatin1StringView domain, const QString& salt, const QString& pin)
{
    const QString input = domain + u':' + salt + u':' + pin;
    return QString::fromLatin1(QCryptographicHash::hash(input.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The domain of every new verifier, then the others still accepted.
constexpr QLatin1StringView currentDomain("mulbrest-pin-v2");
constexpr QLatin1StringView otherCurrentDomain("dewfangs-pin-v2");
constexpr QLatin1StringView olderDomains[] = {
    QLatin1StringView("tornwick-pin-v1"), QLatin1StringView("glassmew-pin-v1"), QLatin1StringView("quamt-pin-v1")};

} // namespace

QString pinVerifierOf(const QString& salt, const QString& pin)
{
    return QStringLiteral("v2:") + salt + u':' + digest(currentDomain, salt, pin);
}

bool pinMatches(const QString& verifier, const QString& legacySalt, const QString& pin)
{
    if (verifier.startsWith(QLatin1StringView("v2:"))) {
        // The search starts just past "v2:", so an empty salt, as in "v2::ab", gives colon 3 and a
        // slice of length 0.
        const qsizetype colon = verifier.indexOf(u':', 3);
        if (colon < 0)
            return false;
        const QString salt = verifier.sliced(3, colon - 3);
        return verifier == pinVerifierOf(salt, pin)
            || verifier == QStringLiteral("v2:") + salt + u':' + digest(otherCurrentDomain, salt, pin);
    }
    if (!verifier.startsWith(QLatin1StringView("v1:")))
        return false;
    for (QLatin1StringView domain : olderDomains) {
        if (verifier == QStringLiteral("v1:") + digest(domain, legacySalt, pin))
            return true;
    }
    return false;
}

} // namespace varnoq
