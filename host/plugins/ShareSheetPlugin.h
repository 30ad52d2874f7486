#pragma once

#include "NativePlugin.h"

#include <QPointer>

class QWindow;

namespace varnoq::host {

// Share sheet for one file. A desktop has no share sheet: a save dialog
// (Qt Quick Dialogs' FileDialog in save mode, over the engine's window)
// asks where the file goes, and the file is written there. A file left in a
// temporary folder would be gone with the next backup or the next restart.
//
// The application reaches it through platform::plugin(kShareSheetPlugin)
// and calls shareFile on the UI thread; the call returns when the file has
// been written or the person cancelled (the dialog is modal; events keep
// flowing).
class ShareSheetPlugin : public NativePlugin {
    Q_OBJECT
public:
    // What shareFile answers.
    enum Outcome { Failed = -1, Cancelled = 0, Saved = 1 };

    explicit ShareSheetPlugin(QObject* engine);
    static void registerWith(QObject* engine) { new ShareSheetPlugin(engine); }

    // Offers to save the file at path under its own name (in the documents
    // folder at first), then writes a copy where the person chose, whole or
    // not at all. title, acceptLabel and rejectLabel, when given, name the
    // dialog and its two buttons (Qt's own are English). Failed when the file
    // is missing, another dialog is open, no dialog can be shown or the copy
    // cannot be written.
    Q_INVOKABLE int shareFile(const QString& path, const QString& title = QString(),
                              const QString& acceptLabel = QString(), const QString& rejectLabel = QString());

    // The dialog while it is open (for tests and the window's owner).
    QObject* openDialog() const { return _dialog; }

signals:
    void dialogOpened();

private:
    QPointer<QObject> _dialog;
};

} // namespace varnoq::host
