/*
 * Turns native arguments into checked UTF-8 strings; an unreadable argument becomes an empty
 * string and keeps its place, so later ones don't shift.
 */
#include "CommandLine.h"

#include <QString>
#include <QStringDecoder>

namespace varnoq::host {

std::string utf8FromNative(const char* argument)
{
    if (!argument || !*argument)
        return {};
    const QByteArray bytes(argument);
    // Stateless makes a sequence cut off at the end count as an error instead of being held for
    // more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {};
    if (text.size() > kMaxArgumentUnits)
        text.truncate(kMaxArgumentUnits);
    return text.toStdString();
}

std::vector<std::string> commandLineArguments(int argc, const char* const* argv)
{
    std::vector<std::string> result;
    if (argc <= 1 || !argv)
        return result;
    result.reserve(static_cast<size_t>(argc - 1));
    for (int i = 1; i < argc; ++i)
        result.push_back(utf8FromNative(argv[i]));
    return result;
}

} // namespace varnoq::host
