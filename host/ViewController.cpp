/*
 * Builds the Quick view, loads the application library and runs its entry point. create publishes
 * the view and engine as application properties only if the entry point resolves, so runEntryPoint
 * must come after it. The destructor withdraws both before the view dies.
 */
#include "ViewController.h"

namespace varnoq::host {

std::unique_ptr<ViewController> ViewController::create(int width, int height, const EngineProject& project)
{
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<ViewController> controller(new ViewController());
    controller->_arguments = project.arguments;
    controller->_view = std::make_unique<QQuickView>();
    controller->_view->resize(width, height);
    controller->_view->setResizeMode(QQuickView::SizeRootObjectToView);
    controller->_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));

    controller->_library.setFileName(project.appLibraryPath);
    // A failed load or missing symbol leaves _entryPoint null; the controller is still returned,
    // and engine() then gives null.
    if (controller->_library.load()) {
        controller->_entryPoint = reinterpret_cast<platform::EntryPoint>(
            controller->_library.resolve(platform::kEntryPointSymbol));
    }
    if (controller->_entryPoint) {
        qApp->setProperty(platform::kEngineWindowProperty, QVariant::fromValue<QObject*>(controller->_view.get()));
        qApp->setProperty(platform::kQmlEngineProperty, QVariant::fromValue<QObject*>(controller->_view->engine()));
    }
    return controller;
}

ViewController::~ViewController()
{
    QObject::disconnect(_frameConnection);
    if (qApp) {
        qApp->setProperty(platform::kEngineWindowProperty, QVariant());
        qApp->setProperty(platform::kQmlEngineProperty, QVariant());
    }
    // The view and every object the application put into it go before the library's code.
    _view.reset();
}

void ViewController::setNextFrameCallback(std::function<void()> callback)
{
    // A new request replaces a pending one.
    QObject::disconnect(_frameConnection);
    // The lambda must disconnect itself, but its handle exists only after connect returns, hence
    // the shared holder.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(_view.get(), &QQuickWindow::frameSwapped, _view.get(),
        [connection, callback = std::move(callback)]() {
            QObject::disconnect(*connection);
            callback();
        },
        Qt::QueuedConnection);
    _frameConnection = *connection;
}

void ViewController::forceRedraw()
{
    _view->update();
}

bool ViewController::runEntryPoint()
{
    if (!_entryPoint)
        return false;
    // The pointers borrow from _arguments, which must stay unchanged during the call; the closing
    // null is not counted in argc.
    std::vector<const char*> argv;
    argv.reserve(_arguments.size() + 1);
    for (const std::string& a : _arguments)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return _entryPoint(static_cast<int>(_arguments.size()), argv.data()) == 0;
}

} // namespace varnoq::host
