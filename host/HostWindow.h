#pragma once

#include "EngineProject.h"
#include "ViewController.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <memory>

namespace varnoq::host {

// The main window: the UI engine's view, opened at a DPI-scaled place and
// size, kept invisible until the engine has drawn its first frame.
class HostWindow : public QObject {
    Q_OBJECT
public:
    explicit HostWindow(EngineProject project);
    ~HostWindow() override;

    // Creates the window (not yet visible); false when the window or the engine can't be had.
    bool openWindow(const QString& title, QPoint origin, QSize size);
    void setQuitWhenClosed(bool quit);
    bool quitWhenClosed() const { return _quitWhenClosed; }

    // Makes the window visible; the engine's first frame calls it.
    void revealWindow();
    bool isRevealed() const { return _revealed; }

    QQuickView* view() const { return _controller ? _controller->view() : nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onWindowCreated(QSize size);
    void destroyWindow();

    EngineProject _project;
    std::unique_ptr<ViewController> _controller;
    bool _quitWhenClosed = false;
    bool _revealed = false;
};

} // namespace varnoq::host
