/*
 * Runs a modal QML file dialog and hands its answer back as a plain return value. openFile picks a
 * window, builds the dialog, turns the type groups into name filters and waits in a local event
 * loop. _dialog is set only during that wait, which is how a second call arriving through the
 * running events is turned away.
 */
#include "FileSelectorPlugin.h"

#include "../../platform/UiEngine.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QUrl>
#include <QWindow>

#include <memory>

namespace varnoq::host {

namespace {

// An extension as a name pattern, or nothing when it holds anything but
// letters, digits and "_+-." (a blank or a bracket would break the filter).
QString extensionPattern(QString extension)
{
    // The anchors make the check cover the whole extension: "tar.gz" passes, "a b" does not.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_+.-]+$"));
    extension = extension.trimmed();
    // With leading dots removed, ".jpg" and "jpg" both give "*.jpg".
    while (extension.startsWith(u'.'))
        extension.remove(0, 1);
    if (extension.isEmpty() || !plain.match(extension).hasMatch())
        return {};
    return QStringLiteral("*.") + extension;
}

void addPattern(QStringList& patterns, const QString& pattern)
{
    // Empty means a refused extension. The duplicate check also keeps "*.001", the same in both
    // cases, from appearing twice.
    if (!pattern.isEmpty() && !patterns.contains(pattern))
        patterns << pattern;
}

// Takes a single text or a list; a missing key gives an empty list, so the callers' loops do
// nothing.
QStringList textsOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return { value.toString() };
    return value.toStringList();
}

} // namespace

FileSelectorPlugin::FileSelectorPlugin(QObject* engine)
    : NativePlugin(platform::kFileSelectorPlugin, engine)
{
}

QStringList FileSelectorPlugin::nameFiltersOf(const QVariantList& typeGroups)
{
    QStringList filters;
    for (const QVariant& entry : typeGroups) {
        const QVariantMap group = entry.toMap();
        QStringList patterns;
        for (const QString& extension : textsOf(group.value(QStringLiteral("extensions")))) {
            const QString pattern = extensionPattern(extension);
            addPattern(patterns, pattern.toLower());
            addPattern(patterns, pattern.toUpper());
        }
        // Also reached when extensions were given but all were refused.
        if (patterns.isEmpty()) {
            const QMimeDatabase mimeTypes;
            for (const QString& name : textsOf(group.value(QStringLiteral("mimeTypes")))) {
                const QMimeType type = mimeTypes.mimeTypeForName(name.trimmed());
                if (!type.isValid())
                    continue;
                for (const QString& glob : type.globPatterns()) {
                    // "*.tar.gz" is cut to "tar.gz" and checked like a caller's extension; a glob
                    // of another form becomes empty and is dropped.
                    const QString pattern = glob.startsWith(QStringLiteral("*.")) ? extensionPattern(glob.mid(2)) : QString();
                    addPattern(patterns, pattern.toLower());
                    addPattern(patterns, pattern.toUpper());
                }
            }
        }
        // Reached too when nothing the group named was usable, so it offers every file rather than
        // none.
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        // simplified() folds line breaks and runs of blanks, keeping the label on one line.
        const QString label = group.value(QStringLiteral("label")).toString().simplified();
        const QString joined = patterns.join(u' ');
        filters << (label.isEmpty() ? joined : label + QStringLiteral(" (") + joined + u')');
    }
    return filters;
}

// Prefers the engine's window, then the focused one, then the first visible one; null makes
// openFile give up.
QWindow* FileSelectorPlugin::dialogWindow() const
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

QString FileSelectorPlugin::openFile(
    const QString& title, const QVariantList& typeGroups, const QString& acceptLabel, const QString& rejectLabel)
{
    auto* engine = qobject_cast<QQmlEngine*>(parent());
    QWindow* window = dialogWindow();
    if (_dialog || !engine || !window)
        return {};

    QQmlComponent component(engine);
    component.setData("import QtQuick.Dialogs\nFileDialog { fileMode: FileDialog.OpenFile }", QUrl());
    // create() sets no parent, so the unique_ptr is the owner on every return path.
    std::unique_ptr<QObject> dialog(component.create());
    if (!dialog) {
        qWarning("file_selector: no file dialog: %s", qPrintable(component.errorString()));
        return {};
    }
    dialog->setObjectName(QStringLiteral("fileDialog"));
    dialog->setProperty("parentWindow", QVariant::fromValue(window));
    dialog->setProperty("title", title);
    dialog->setProperty("nameFilters", nameFiltersOf(typeGroups));
    if (!acceptLabel.isEmpty())
        dialog->setProperty("acceptLabel", acceptLabel);
    if (!rejectLabel.isEmpty())
        dialog->setProperty("rejectLabel", rejectLabel);

    // The dialog's result: Accepted (1) or Rejected (0).
    QEventLoop loop;
    // The dialog's type exists only in QML, so its signals are connected by name.
    connect(dialog.get(), SIGNAL(accepted()), &loop, SLOT(quit()));
    connect(dialog.get(), SIGNAL(rejected()), &loop, SLOT(quit()));
    // Without this the loop would keep waiting for an answer after its window is gone.
    connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    QMetaObject::invokeMethod(dialog.get(), "open");
    // A dialog that could not be made (its implementation missing) never
    // answers: nothing is chosen.
    if (!dialog->property("visible").toBool()) {
        qWarning("file_selector: the file dialog did not open");
        return {};
    }
    // Set before the signal, so that a listener can already use openDialog().
    _dialog = dialog.get();
    emit dialogOpened();
    loop.exec();
    _dialog = nullptr;
    // Anything but Accepted counts as no choice, including a loop ended by the window's
    // destruction.
    if (dialog->property("result").toInt() != 1)
        return {};
    // The caller expects a path, so a URL that is not a local file also gives a null text.
    const QUrl chosen = dialog->property("selectedFile").toUrl();
    return chosen.isLocalFile() ? chosen.toLocalFile() : QString();
}

} // namespace varnoq::host
