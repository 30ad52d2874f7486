/*
 * Converts the C arguments to a string list, stopping at a null entry, and starts the root.
 */
#include "AppMain.h"

#include "AppRoot.h"

#include <QString>
#include <QStringList>

extern "C" int varnoq_app_main(int argc, const char* const* argv)
{
    QStringList arguments;
    for (int i = 0; i < argc && argv && argv[i]; ++i)
        arguments << QString::fromUtf8(argv[i]);
    return varnoq::AppRoot::start(arguments) ? 0 : 1;
}
