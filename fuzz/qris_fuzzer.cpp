// Feeds arbitrary text to the QRIS payload parser. A payload that parses must
// survive being stamped with an amount and parsed again (while the stamped
// text stays within the length limit).
#include "core/qris/QrisCode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using varnoq::QrisCode;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString texts[] = {
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)),
        QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)),
    };
    for (const QString& text : texts) {
        const auto code = QrisCode::parse(text);
        if (!code)
            continue;
        qint64 amount = 0;
        std::memcpy(&amount, data, std::min(size, sizeof amount));
        const QString dynamic = code->withAmount(amount);
        // The amount field can take a payload near the limit past it.
        if (dynamic.size() > QrisCode::maxLength)
            continue;
        const auto again = QrisCode::parse(dynamic);
        if (!again)
            __builtin_trap();
        // Stamping is stable: the same amount gives the same text.
        if (again->withAmount(amount) != dynamic)
            __builtin_trap();
    }
    return 0;
}
