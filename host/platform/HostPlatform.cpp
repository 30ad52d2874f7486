/*
 * Wraps the Windows calls the host needs, with empty bodies on other systems so that callers need
 * no platform check. The theme decision is kept apart from the registry read and works on every
 * platform.
 */
#include "HostPlatform.h"

#include <QWindow>

#ifdef Q_OS_WIN
#include <QSettings>
#include <cstdio>
#include <dwmapi.h>
#include <io.h>
#include <objbase.h>
#include <windows.h>
#endif

namespace varnoq::host {

std::optional<bool> HostPlatform::darkTitleBarFor(const QVariant& appsUseLightTheme)
{
    // No answer is distinct from "light": the caller then leaves the title bar alone. A text such
    // as "abc" fails the conversion below and ends the same way.
    if (!appsUseLightTheme.isValid())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = appsUseLightTheme.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value == 0;
}

#ifdef Q_OS_WIN

void HostPlatform::attachConsole()
{
    // A new console is opened only when there is no parent console to attach to and a debugger is
    // present.
    if (::AttachConsole(ATTACH_PARENT_PROCESS) || !::IsDebuggerPresent())
        return;
    if (!::AllocConsole())
        return;
    FILE* unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout))
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr))
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
}

void HostPlatform::initializeCom()
{
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

// COM is initialised per thread, so this belongs on the thread that called initializeCom.
void HostPlatform::uninitializeCom()
{
    ::CoUninitialize();
}

void HostPlatform::applySystemTheme(QWindow* window)
{
    if (!window)
        return;
    QSettings personalize(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    const std::optional<bool> dark = darkTitleBarFor(personalize.value(QStringLiteral("AppsUseLightTheme")));
    if (!dark)
        return;
    // The call takes an address and a size, so the value must be a BOOL, not a one-byte bool.
    const BOOL value = *dark ? TRUE : FALSE;
    constexpr DWORD kImmersiveDarkMode = 20;
    ::DwmSetWindowAttribute(reinterpret_cast<HWND>(window->winId()), kImmersiveDarkMode, &value, sizeof value);
}

#else

void HostPlatform::attachConsole() {}
void HostPlatform::initializeCom() {}
void HostPlatform::uninitializeCom() {}
void HostPlatform::applySystemTheme(QWindow*) {}

#endif

} // namespace varnoq::host
