#pragma once

#include "NativePlugin.h"

namespace varnoq::host {

// Share sheet for one file. On the desktop the file is shown in its folder.
class ShareSheetPlugin : public NativePlugin {
    Q_OBJECT
public:
    explicit ShareSheetPlugin(QObject* engine);
    static void registerWith(QObject* engine) { new ShareSheetPlugin(engine); }

    Q_INVOKABLE bool shareFile(const QString& path);
};

} // namespace varnoq::host
