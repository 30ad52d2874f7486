/*
 * Owns the view controller and shows its window only when there is something to see. Opening
 * computes the geometry, creates the controller, starts the entry point and maps the window at
 * zero opacity; the first-frame callback then makes it opaque. An event filter on the view follows
 * theme changes and turns closing into the end of the event loop. A failed start drops the
 * controller, so a null controller means there is no window.
 */
#include "HostWindow.h"

#include "NativePlugins.h"
#include "WindowGeometry.h"
#include "platform/HostPlatform.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace varnoq::host {

HostWindow::HostWindow(EngineProject project)
    : _project(std::move(project))
{
}

HostWindow::~HostWindow()
{
    destroyWindow();
}

bool HostWindow::openWindow(const QString& title, QPoint origin, QSize size)
{
    // Opening again replaces the earlier window.
    destroyWindow();

    QScreen* screen = QGuiApplication::screenAt(origin);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;

    // The rectangle in device pixels, then in Qt's device-independent units.
    const QRect device = scaledWindowRect(origin, size, screen->logicalDotsPerInch());
    // A ratio of zero or less would break the divisions below. At 1.25, a device width of 1600
    // becomes 1280 units.
    const qreal ratio = screen->devicePixelRatio() > 0 ? screen->devicePixelRatio() : 1.0;
    const QRect geometry(QPoint(int(device.x() / ratio), int(device.y() / ratio)),
        QSize(int(device.width() / ratio), int(device.height() / ratio)));

    if (!onWindowCreated(geometry.size()))
        return false;
    QQuickView* window = _controller->view();
    window->setTitle(title);
    window->setScreen(screen);
    window->setGeometry(geometry);
    HostPlatform::applySystemTheme(window);
    return true;
}

bool HostWindow::onWindowCreated(QSize size)
{
    _controller = ViewController::create(size.width(), size.height(), _project);
    if (!_controller || !_controller->engine() || !_controller->view()) {
        _controller.reset();
        return false;
    }
    registerNativePlugins(_controller->engine());

    QQuickView* window = _controller->view();
    window->installEventFilter(this);
    // Set before the entry point runs, so the first frame can't come before its callback.
    _controller->setNextFrameCallback([this] { revealWindow(); });

    if (!_controller->runEntryPoint()) {
        _controller.reset();
        return false;
    }
    // The window is mapped fully transparent so that the engine draws its first
    // frame; it only becomes visible once that frame is there.
    window->setOpacity(0.0);
    window->show();
    _controller->forceRedraw();
    return true;
}

void HostWindow::setQuitWhenClosed(bool quit)
{
    _quitWhenClosed = quit;
}

void HostWindow::revealWindow()
{
    // Guards against a call when no controller is held.
    if (!_controller)
        return;
    _revealed = true;
    _controller->view()->setOpacity(1.0);
    _controller->view()->showNormal();
}

bool HostWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (_controller && watched == _controller->view()) {
        switch (event->type()) {
        case QEvent::Close:
            // Queued, so the close event is fully handled before the loop is told to exit.
            if (_quitWhenClosed)
                QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
            break;
        case QEvent::ThemeChange:
        case QEvent::PaletteChange:
            HostPlatform::applySystemTheme(_controller->view());
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void HostWindow::destroyWindow()
{
    // The filter goes first, so events sent while the view is torn down don't come back to this
    // object.
    if (_controller && _controller->view())
        _controller->view()->removeEventFilter(this);
    _controller.reset();
    _revealed = false;
}

} // namespace varnoq::host
