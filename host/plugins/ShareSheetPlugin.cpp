/*
 * Shares a file by asking for a destination and copying it there. shareFile checks the source,
 * shows a modal save dialog, waits in a local event loop and passes the chosen path to copyWhole.
 * Its result separates a person's refusal from a failure, and _dialog blocks a second dialog
 * during the wait.
 */
#include "ShareSheetPlugin.h"

#include "../../platform/UiEngine.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QWindow>

#include <memory>

namespace varnoq::host {

namespace {

// The engine's window comes first, then the focused one, then the first visible one; null makes
// shareFile fail.
QWindow* dialogWindow()
{
    if (QWindow* window = platform::engineWindow())
        return window;
    if (QWindow* focused = QGuiApplication::focusWindow())
        return focused;
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        if (window->isVisible())
            return window;
    }
    return nullptr;
}

// The copy goes in whole or not at all: a cut-off backup would look like one.
bool copyWhole(const QString& from, const QString& to)
{
    // Saving a file onto itself needs no copy. Canonical paths see through symbolic links; a
    // target that does not exist yet has an empty one and so never matches the source.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return true;
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        qWarning("share_sheet: cannot read %s: %s", qPrintable(from), qPrintable(source.errorString()));
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an existing
    // file survives a failed copy.
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)) {
        qWarning("share_sheet: cannot write %s: %s", qPrintable(to), qPrintable(target.errorString()));
        return false;
    }
    while (!source.atEnd()) {
        // Reading 1 MiB at a time bounds the memory used: a 2.5 MiB file takes three rounds.
        const QByteArray chunk = source.read(1 << 20);
        // After a read error atEnd() can stay false, so without this exit the loop might not end.
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            break;
        if (target.write(chunk) != chunk.size())
            break;
    }
    // The order matters: commit runs only once the source is fully read. It also fails after an
    // earlier write error, which covers a failure on the last chunk.
    if (!source.atEnd() || !target.commit()) {
        qWarning("share_sheet: cannot write %s: %s", qPrintable(to), qPrintable(target.errorString()));
        target.cancelWriting();
        return false;
    }
    return true;
}

} // namespace

ShareSheetPlugin::ShareSheetPlugin(QObject* engine)
    : NativePlugin(platform::kShareSheetPlugin, engine)
{
}

int ShareSheetPlugin::shareFile(const QString& path, const QString& title, const QString& acceptLabel,
                                const QString& rejectLabel)
{
    const QFileInfo info(path);
    auto* engine = qobject_cast<QQmlEngine*>(parent());
    QWindow* window = dialogWindow();
    if (!info.isFile() || _dialog || !engine || !window)
        return Failed;

    QQmlComponent component(engine);
    component.setData("import QtQuick.Dialogs\nFileDialog { fileMode: FileDialog.SaveFile }", QUrl());
    std::unique_ptr<QObject> dialog(component.create());
    if (!dialog) {
        qWarning("share_sheet: no file dialog: %s", qPrintable(component.errorString()));
        return Failed;
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder may be unset or not exist; the home folder stands in.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    dialog->setObjectName(QStringLiteral("saveDialog"));
    dialog->setProperty("parentWindow", QVariant::fromValue(window));
    if (!title.isEmpty())
        dialog->setProperty("title", title);
    // suffix() is the part after the last dot, so "backup.tar.gz" gives "*.gz"; without a suffix
    // no filter is set.
    if (!info.suffix().isEmpty())
        dialog->setProperty("nameFilters", QStringList{QStringLiteral("*.") + info.suffix()});
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder));
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(QDir(folder).filePath(info.fileName())));
    if (!acceptLabel.isEmpty())
        dialog->setProperty("acceptLabel", acceptLabel);
    if (!rejectLabel.isEmpty())
        dialog->setProperty("rejectLabel", rejectLabel);

    // The dialog's result: Accepted (1) or Rejected (0).
    QEventLoop loop;
    connect(dialog.get(), SIGNAL(accepted()), &loop, SLOT(quit()));
    connect(dialog.get(), SIGNAL(rejected()), &loop, SLOT(quit()));
    connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    QMetaObject::invokeMethod(dialog.get(), "open");
    // Checked before the loop starts, since a dialog that never opened would send no signal to end
    // it.
    if (!dialog->property("visible").toBool()) {
        qWarning("share_sheet: the save dialog did not open");
        return Failed;
    }
    // Set before the signal, so that openDialog() already answers for a listener.
    _dialog = dialog.get();
    emit dialogOpened();
    loop.exec();
    _dialog = nullptr;
    // A window destroyed during the wait ends here as well, as Cancelled.
    if (dialog->property("result").toInt() != 1)
        return Cancelled;
    const QUrl chosen = dialog->property("selectedFile").toUrl();
    // A place was chosen but cannot be written as a file, hence Failed and not Cancelled.
    if (!chosen.isLocalFile())
        return Failed;
    return copyWhole(path, chosen.toLocalFile()) ? Saved : Failed;
}

} // namespace varnoq::host
