// A stand-in application library for the host's tests: prints the arguments
// it receives as hexadecimal UTF-8, shows a page, and with "--close" closes
// the window shortly after its first frame.
#include "platform/UiEngine.h"

#include <QQuickView>
#include <QTimer>
#include <cstdio>
#include <cstring>

extern "C" Q_DECL_EXPORT int varnoq_app_main(int argc, const char* const* argv)
{
    std::printf("ARGC %d\n", argc);
    bool close = false;
    for (int i = 0; i < argc; ++i) {
        std::printf("ARG %d [", i);
        for (const char* c = argv[i]; *c; ++c)
            std::printf("%02x", static_cast<unsigned char>(*c));
        std::printf("]\n");
        close = close || std::strcmp(argv[i], "--close") == 0;
    }
    std::printf("PLUGINS");
    if (QQmlEngine* engine = varnoq::platform::qmlEngine()) {
        for (QObject* child : engine->children())
            if (child->property("varnoqPlugin").toBool())
                std::printf(" %s", qPrintable(child->objectName()));
    }
    std::printf("\n");
    std::fflush(stdout);

    auto* view = qobject_cast<QQuickView*>(varnoq::platform::engineWindow());
    if (!view)
        return 1;
    view->setColor(Qt::white);
    if (close)
        QTimer::singleShot(300, view, [view] { view->close(); });
    return 0;
}
