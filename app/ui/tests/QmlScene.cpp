/*
 * Hosts a piece of QML in a real window so that component tests can look up objects, wait for
 * drawing and compare pixels. `load` builds the item, puts it in the window and shows it; the
 * lookups and waits work on that window afterwards. Waiting for stillness builds on waiting for a
 * frame, then looks for running animations and compares grabbed images. The scene root belongs to
 * this class, as the window is just its visual parent.
 */
#include "QmlScene.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

#include <algorithm>
#include <QtQml/qqmlextensionplugin.h>

// Refers to the statically linked plugin by name so the linker keeps it; without this the import
// of Varnoq.Ui could not be resolved.
Q_IMPORT_QML_PLUGIN(Varnoq_UiPlugin)

namespace varnoq::testing {

QmlScene::QmlScene()
{
    _engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

QmlScene::~QmlScene()
{
    // `setParentItem` gives the window no ownership, so the root is deleted here. It goes first,
    // while the window and the engine it was created with still exist.
    if (_root) {
        _root->setParentItem(nullptr);
        delete _root;
    }
    _window.reset();
}

bool QmlScene::load(const QString& body, QSize size)
{
    const QString document = QStringLiteral("import QtQuick\nimport QtQuick.Controls.Basic\nimport QtQuick.Layouts\n"
                                            "import Varnoq.Ui\n")
        + body;
    QQmlComponent component(&_engine);
    // The URL names the document in error messages and is the base for relative URLs in it. Its
    // "qrc:/" is also one of the marks by which QmlWarnings knows a QML message.
    component.setData(document.toUtf8(), QUrl(QStringLiteral("qrc:/test/Scene.qml")));
    QObject* object = component.create();
    if (!object) {
        _errors = component.errorString();
        return false;
    }
    // A root that is no item, such as a Window or a plain QtObject, cannot be placed in the
    // window. It is deleted here because nothing else owns it.
    _root = qobject_cast<QQuickItem*>(object);
    if (!_root) {
        _errors = QStringLiteral("the scene is not an item");
        delete object;
        return false;
    }
    _window = std::make_unique<QQuickWindow>();
    _window->resize(size);
    _window->setColor(Qt::white);
    _root->setParentItem(_window->contentItem());
    _root->setSize(QSizeF(size));
    _window->show();
    // The first frame is waited for so that layouts have run when the caller starts; the result of
    // the wait does not change the result of `load`.
    waitForFrame();
    return true;
}

namespace {

// Items made by repeaters and loaders hang in the visual tree, not always in the object tree.
QQuickItem* findItem(QQuickItem* item, const QString& objectName)
{
    // The item itself is tested before its children, so with duplicate names the outer one wins,
    // and among siblings the earlier branch.
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

} // namespace

// Searches from the visual tree outwards and returns the first match: visual items, then the
// object tree of the root, then that of the content item, then everything the window owns. Null
// when nothing is loaded or nothing matches.
QObject* QmlScene::find(const QString& objectName) const
{
    if (_window) {
        if (QQuickItem* found = findItem(_window->contentItem(), objectName))
            return found;
    }
    if (!_window || !_root)
        return nullptr;
    if (_root->objectName() == objectName)
        return _root;
    // Reaches objects that are not items, such as timers, animations and popups declared in the
    // scene.
    QObject* found = _root->findChild<QObject*>(objectName);
    if (!found)
        found = _window->contentItem()->findChild<QObject*>(objectName);
    if (!found) {
        // Popups live on the window's overlay, outside the scene's tree.
        for (QObject* child : _window->findChildren<QObject*>()) {
            if (child->objectName() == objectName)
                return child;
        }
    }
    return found;
}

void QmlScene::settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    // The body runs before the time is checked, so pending events are processed once even for 0
    // ms.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < ms);
}

bool QmlScene::waitForFrame(int timeoutMs)
{
    if (!_window)
        return false;
    // Pending events go first so that the changes they cause are part of the frame counted below.
    QCoreApplication::processEvents();
    if (!_window->isExposed() && !QTest::qWaitForWindowExposed(_window.get(), timeoutMs))
        return false;
    int frames = 0;
    // The window as context object makes the counter run in the window's thread even when a render
    // thread emits the signal, so a plain int is enough.
    const QMetaObject::Connection counted
        = QObject::connect(_window.get(), &QQuickWindow::frameSwapped, _window.get(), [&frames] { ++frames; });
    // A scene with nothing to redraw would swap no frame, and the wait below would run into its
    // timeout.
    _window->update();
    const bool drawn = QTest::qWaitFor([&frames] { return frames > 0; }, timeoutMs);
    // The lambda holds a reference to the local counter, so the connection must end before this
    // function returns.
    QObject::disconnect(counted);
    return drawn;
}

namespace {

// Ordered by what the waiting code does: a finite motion is waited out, an endless one ends the
// wait, and none leaves the decision to the pixels.
enum class Motion { None, Finite, Endless };

// What runs now: an animation or transition that ends by itself, or only motion that runs for ever
// (a looping animation, a spinner or backdrop item whose `running` is on). A Behavior's animation
// does not say it runs; frames tell those. Timers are left out: a running one is a time the
// behaviour keeps (a snack bar's life), not motion.
Motion motionIn(const QObject* root)
{
    Motion found = Motion::None;
    for (const QObject* o : root->findChildren<const QObject*>()) {
        const bool animation = o->inherits("QQuickAbstractAnimation");
        const bool transition = o->inherits("QQuickTransition");
        const bool item = o->inherits("QQuickItem");
        if (!animation && !transition && !item)
            continue;
        // An object without this property gives an invalid variant, which the type test below
        // drops.
        const QVariant running = o->property("running");
        if (running.typeId() != QMetaType::Bool || !running.toBool())
            continue;
        // Endless is only noted, because a finite motion may still follow in the list and outranks
        // it. A running spinner together with a 200 ms fade therefore gives Finite.
        if (item || (animation && o->property("loops").toInt() < 0))
            found = Motion::Endless;
        else
            return Motion::Finite;
    }
    return found;
}

} // namespace

bool QmlScene::waitForStill(int timeoutMs)
{
    if (!_window)
        return false;
    QElapsedTimer timer;
    timer.start();
    QImage last;
    while (timer.elapsed() < timeoutMs) {
        // Time may run out between the loop test and this line; the lower bound of 1 keeps the
        // timeout positive.
        if (!waitForFrame(int(std::max<qint64>(1, timeoutMs - timer.elapsed()))))
            return false;
        const Motion window = motionIn(_window.get());
        // The root has no QObject parent in the window, so a search from the window would not
        // reach the scene's own animations.
        const Motion root = _root ? motionIn(_root) : Motion::None;
        if (window == Motion::Finite || root == Motion::Finite) {
            // Forgets the earlier picture, so that two equal frames count only if both were taken
            // after the motion ended.
            last = QImage();
            continue;
        }
        if (window == Motion::Endless || root == Motion::Endless)
            return true; // its frames never repeat: only what ends by itself is waited for
        // Equal pictures also cover motion that has no running flag to read, such as a Behavior:
        // while it moves something visible, the grabs differ.
        QImage now = _window->grabWindow();
        if (!last.isNull() && now == last)
            return true;
        last = std::move(now);
    }
    return false;
}

QImage QmlScene::grab()
{
    waitForFrame();
    return _window->grabWindow();
}

void QmlScene::setSingleton(const char* name, const char* property, const QVariant& value)
{
    // The type is looked up as version 1.0 of the module; when no instance is found, nothing is
    // set and nothing is reported.
    const int id = qmlTypeId("Varnoq.Ui", 1, 0, name);
    QObject* singleton = _engine.singletonInstance<QObject*>(id);
    if (singleton)
        singleton->setProperty(property, value);
}

// Compares with the colour passed in and adds up the differences of red, green and blue, ignoring
// alpha. Against white, (247, 247, 247) differs by 8 + 8 + 8 = 24 and is not counted, while (246,
// 247, 247) differs by 25 and is. A null image gives 0.
int pixelsUnlike(const QImage& image, QRgb background)
{
    int n = 0;
    // This format stores one 32-bit value per pixel, which the cast of the scan line to QRgb
    // relies on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = line[x];
            if (std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background))
                    + std::abs(qBlue(p) - qBlue(background))
                > 24)
                ++n;
        }
    }
    return n;
}

} // namespace varnoq::testing
