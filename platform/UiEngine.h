// The contract between the host program and the application library.
//
// The host starts the UI engine (Qt's GUI and QML engine inside the main
// window), registers the native plug-ins with it and then runs the
// application's entry point. The application reaches the engine and the
// plug-ins only through what this header names.
#pragma once

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QVariant>

namespace varnoq::platform {

// Name of the one symbol the application library exports.
inline constexpr const char* kEntryPointSymbol = "varnoq_app_main";

// int varnoq_app_main(int argc, const char* const* argv): the arguments after
// the program name as UTF-8 texts. Returns 0 when the application started.
using EntryPoint = int (*)(int, const char* const*);

// Property of the application object that holds the engine's window (a QQuickWindow
// whose QML engine the application uses for its root page).
inline constexpr const char* kEngineWindowProperty = "varnoqEngineWindow";

// Property of the application object that holds the QQmlEngine of that window.
inline constexpr const char* kQmlEngineProperty = "varnoqQmlEngine";

// The native plug-ins, in the order the host registers them.
inline constexpr const char* kFileSelectorPlugin = "file_selector";
inline constexpr const char* kSecureStoragePlugin = "secure_storage";
inline constexpr const char* kBluetoothPrinterPlugin = "bluetooth_printer";
inline constexpr const char* kSqliteLoaderPlugin = "sqlite_loader";
inline constexpr const char* kUrlLauncherPlugin = "url_launcher";
inline constexpr const char* kShareSheetPlugin = "share_sheet";

inline QQuickWindow* engineWindow()
{
    return qobject_cast<QQuickWindow*>(qApp ? qApp->property(kEngineWindowProperty).value<QObject*>() : nullptr);
}

inline QQmlEngine* qmlEngine()
{
    return qobject_cast<QQmlEngine*>(qApp ? qApp->property(kQmlEngineProperty).value<QObject*>() : nullptr);
}

// A registered plug-in: a child object of the engine named after the plug-in.
inline QObject* plugin(const char* name)
{
    QQmlEngine* engine = qmlEngine();
    return engine ? engine->findChild<QObject*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace varnoq::platform
