#pragma once

#include "EngineProject.h"
#include "../platform/UiEngine.h"

#include <QLibrary>
#include <QQuickView>
#include <functional>
#include <memory>

namespace varnoq::host {

// The UI engine inside the main window: a Qt Quick view with its QML engine and
// the application library loaded from the project. Destroying the controller
// shuts the engine down.
class ViewController {
public:
    // Creates the view of the given device-independent size and loads the
    // application library; an engine without library has no engine().
    static std::unique_ptr<ViewController> create(int width, int height, const EngineProject& project);
    ~ViewController();

    QQmlEngine* engine() const { return _entryPoint ? _view->engine() : nullptr; }
    QQuickView* view() const { return _view.get(); }

    // Calls back once, after the next frame has been drawn.
    void setNextFrameCallback(std::function<void()> callback);
    void forceRedraw();

    // Runs the application's entry point with the project's arguments; false when it failed.
    bool runEntryPoint();

private:
    ViewController() = default;

    std::unique_ptr<QQuickView> _view;
    QLibrary _library;
    platform::EntryPoint _entryPoint = nullptr;
    std::vector<std::string> _arguments;
    QMetaObject::Connection _frameConnection;
};

} // namespace varnoq::host
