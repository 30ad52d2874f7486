#pragma once

#include "NativePlugin.h"

#include <QPointer>
#include <QStringList>
#include <QVariantList>

class QWindow;

namespace varnoq::host {

// Open-file dialog: Qt Quick Dialogs' FileDialog over the engine's window
// (on Linux without a platform dialog, Qt's own dialog drawn in the window).
//
// The application reaches it through platform::plugin(kFileSelectorPlugin)
// and calls openFile on the UI thread; the call returns when the person has
// picked a file or cancelled (the dialog is modal; events keep flowing).
class FileSelectorPlugin : public NativePlugin {
    Q_OBJECT
public:
    explicit FileSelectorPlugin(QObject* engine);
    static void registerWith(QObject* engine) { new FileSelectorPlugin(engine); }

    // Shows the dialog for one existing file and returns its local path, or
    // a null text when the person cancelled, another dialog is already open
    // or no dialog can be shown. Each type group is a map with "label"
    // (text), "extensions" (texts, with or without the dot) and "mimeTypes"
    // (texts, used when a group names no extension); no group offers every
    // file. acceptLabel and rejectLabel, when given, name the dialog's two
    // buttons (the application passes its own texts; Qt's are English).
    Q_INVOKABLE QString openFile(const QString& title, const QVariantList& typeGroups,
        const QString& acceptLabel = QString(), const QString& rejectLabel = QString());

    // The dialog's name filters for the caller's type groups, one per group
    // in order: "label (*.a *.A *.b)", or the patterns alone without a label.
    // An extension is matched in lower and upper case (files from phones and
    // Windows are often named ".JPG"); a group without extensions takes the
    // patterns of its MIME types, and a group with neither offers every file.
    static QStringList nameFiltersOf(const QVariantList& typeGroups);

    // The dialog while it is open (for tests and the window's owner).
    QObject* openDialog() const { return _dialog; }

signals:
    void dialogOpened();

private:
    QWindow* dialogWindow() const;

    QPointer<QObject> _dialog;
};

} // namespace varnoq::host
