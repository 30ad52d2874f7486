/*
 * Shows sheets, pages and messages by calling functions on one QML object that bridge() creates on
 * first use. present() stores a promise under a new token and hands that token to QML; resolve()
 * with the same token finishes the promise. A request that finds no bridge, or is still open when
 * the host goes, ends with an invalid QVariant.
 */
#include "features/auth/QmlSheetHost.h"

#include <QJSEngine>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>

namespace varnoq {

QmlSheetHost::QmlSheetHost(QQuickItem* context, QObject* parent)
    : QObject(parent)
    , _context(context)
{
}

QmlSheetHost::~QmlSheetHost()
{
    // Whoever still waits hears "closed".
    for (auto& promise : _pending) {
        promise->addResult(QVariant());
        promise->finish();
    }
    delete _bridge.data();
}

bool QmlSheetHost::mounted() const
{
    return _context && _context->window() && _context->isVisible();
}

QObject* QmlSheetHost::bridge()
{
    if (_bridge || !_context)
        return _bridge;
    QQmlEngine* engine = qmlEngine(_context);
    if (!engine)
        return nullptr;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/varnoq/features/auth/qml/SheetBridge.qml")));
    QObject* object = component.create();
    if (!object) {
        qWarning("sheet bridge: %s", qPrintable(component.errorString()));
        return nullptr;
    }
    // Set after create(), so the bridge's Component.onCompleted has already run without it.
    object->setProperty("host", QVariant::fromValue<QObject*>(this));
    _bridge = object;
    return _bridge;
}

QFuture<QVariant> QmlSheetHost::present(const char* method, const QUrl& content, SheetController* controller)
{
    auto promise = std::make_shared<QPromise<QVariant>>();
    promise->start();
    QFuture<QVariant> future = promise->future();
    QObject* b = bridge();
    // bridge() can return an earlier bridge after the item is gone, so the item is checked too.
    if (!b || !_context) {
        promise->addResult(QVariant());
        promise->finish();
        return future;
    }
    const int token = ++_next;
    // Stored before the call into QML, so a resolve() made during that call already finds the
    // promise.
    _pending.insert(token, promise);
    // Keeps the JavaScript garbage collector from deleting the controller.
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    QMetaObject::invokeMethod(b, method, Q_ARG(QVariant, QVariant::fromValue<QObject*>(_context.data())),
        Q_ARG(QVariant, content), Q_ARG(QVariant, QVariant::fromValue<QObject*>(controller)), Q_ARG(QVariant, token));
    return future;
}

QFuture<QVariant> QmlSheetHost::showSheet(const QUrl& content, SheetController* controller)
{
    return present("showSheet", content, controller);
}

QFuture<QVariant> QmlSheetHost::showPage(const QUrl& content, SheetController* controller)
{
    return present("showPage", content, controller);
}

void QmlSheetHost::showSnackBar(const QString& message, bool error)
{
    if (QObject* b = bridge())
        QMetaObject::invokeMethod(b, "snack", Q_ARG(QVariant, QVariant::fromValue<QObject*>(_context.data())),
            Q_ARG(QVariant, message), Q_ARG(QVariant, error));
}

// The controller is the timer's context, so one deleted within the second gets no late call.
void QmlSheetHost::release(SheetController* controller)
{
    // The closed surface still shows it while it slides away.
    QTimer::singleShot(1000, controller, &QObject::deleteLater);
}

void QmlSheetHost::resolve(int token, bool hasResult, const QVariant& result)
{
    // take() removes the entry, so a repeated or unknown token yields null and no promise finishes
    // twice.
    const auto promise = _pending.take(token);
    if (!promise)
        return;
    QVariant value;
    if (hasResult)
        value = result.canConvert<QJSValue>() ? result.value<QJSValue>().toVariant() : result;
    promise->addResult(value);
    promise->finish();
}

} // namespace varnoq
