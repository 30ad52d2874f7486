// Price cells of imported files and typed amounts are outside input: any text
// must read as an amount or as nothing, never crash, and whatever is read must
// come back unchanged through the amount's own text.
#include "core/Hlc.h"
#include "core/MinuteWindow.h"
#include "core/MoneyFormat.h"
#include "core/ReleaseVersion.h"

#include <cstdint>
#include <cstdlib>

using namespace varnoq;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    static const MoneyFormat rupiah(QStringLiteral("IDR"), QStringLiteral("id_ID"));
    static const MoneyFormat dollars(QStringLiteral("USD"), QStringLiteral("id_ID"));

    for (const MoneyFormat* format : {&rupiah, &dollars}) {
        if (const std::optional<qint64> amount = format->parse(text)) {
            check(*amount >= 0);
            check(format->parse(format->format(*amount)) == amount);
            // Edit text writes minor units after "."; only whole-unit currencies read it back.
            if (format->minorUnits() == 0)
                check(format->parse(format->editText(*amount)) == amount);
        }
        if (const std::optional<qint64> amount = format->parseLoose(text))
            check(format->parseLoose(format->format(*amount)) == amount);
        if (const std::optional<qint64> rate = format->parseRate(text))
            check(format->parseRate(format->rateText(*rate)) == rate);
        const QList<qint64> suggestions = format->cashSuggestions(format->parseLoose(text).value_or(0));
        for (qsizetype i = 1; i < suggestions.size(); ++i)
            check(suggestions[i - 1] < suggestions[i]);
    }

    if (const std::optional<Hlc> stamp = Hlc::tryParse(text))
        check(stamp->format() == text);
    if (const std::optional<ReleaseVersion> version = ReleaseVersion::tryParse(text))
        check(ReleaseVersion::tryParse(version->toString()) == version);
    if (const std::optional<MinuteWindow> window = clockWindowOf(text))
        check(window->startMinute >= 0 && window->startMinute < window->endMinute && window->endMinute <= 1440);
    return 0;
}
