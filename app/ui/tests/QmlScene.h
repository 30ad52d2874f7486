#pragma once

#include <QImage>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QString>

#include <memory>

namespace varnoq::testing {

// One QML scene in an offscreen window, for the kit's component tests.
class QmlScene {
public:
    QmlScene();
    ~QmlScene();

    // Loads a QML document (imports QtQuick, QtQuick.Controls and Varnoq.Ui are
    // added in front) as the content of a window of the given size. False when
    // it fails to load; `errors()` then tells why.
    bool load(const QString& body, QSize size);
    QString errors() const { return _errors; }

    QQuickWindow* window() const { return _window.get(); }
    QQuickItem* root() const { return _root; }
    QQmlEngine& engine() { return _engine; }
    QObject* find(const QString& objectName) const;

    // Lets pending events, bindings and animations run for `ms` milliseconds.
    // A fixed time: only for behaviour that is itself a time; otherwise wait
    // for the condition (QTest::qWaitFor) or for a frame.
    void settle(int ms = 50);
    // Runs the pending events and waits (at most `timeoutMs`) until the window
    // has drawn a frame after them: bindings, layouts and polish have run.
    bool waitForFrame(int timeoutMs = 30000);
    // Waits (at most `timeoutMs`) until the scene stands still: no animation
    // or transition of a finite length runs and two frames in a row look the
    // same. For entrances, sheets and panels that move into place.
    bool waitForStill(int timeoutMs = 30000);
    // The window as drawn after the pending events (see waitForFrame).
    QImage grab();

    // Sets a property of a kit singleton (Theme, Motion) in this engine.
    void setSingleton(const char* name, const char* property, const QVariant& value);

private:
    QQmlEngine _engine;
    std::unique_ptr<QQuickWindow> _window;
    QQuickItem* _root = nullptr;
    QString _errors;
};

// How many pixels differ clearly from the colour at the top-left corner.
int pixelsUnlike(const QImage& image, QRgb background);

} // namespace varnoq::testing
