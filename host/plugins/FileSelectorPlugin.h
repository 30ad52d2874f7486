#pragma once

#include "NativePlugin.h"

namespace varnoq::host {

// Open-file dialog. The application's screens pick files through Qt Quick's
// own dialogs; this plug-in answers where no dialog can be shown.
class FileSelectorPlugin : public NativePlugin {
    Q_OBJECT
public:
    explicit FileSelectorPlugin(QObject* engine);
    static void registerWith(QObject* engine) { new FileSelectorPlugin(engine); }

    // The chosen file's path, or empty when nothing was chosen.
    Q_INVOKABLE QString openFile(const QString& title, const QStringList& nameFilters);
};

} // namespace varnoq::host
