#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtGlobal>

#include <functional>

namespace varnoq::testing {

// Collects the QML errors and warnings logged while it lives (a TypeError in
// a binding, a binding loop, an unknown name, a failed component): a screen
// test fails on any of them. Messages still reach the previous handler.
class QmlWarnings
{
public:
    QmlWarnings()
    {
        current() = this;
        _previous = qInstallMessageHandler(&QmlWarnings::handle);
    }
    ~QmlWarnings()
    {
        qInstallMessageHandler(_previous);
        current() = nullptr;
    }
    QmlWarnings(const QmlWarnings&) = delete;
    QmlWarnings& operator=(const QmlWarnings&) = delete;

    QStringList messages() const
    {
        QMutexLocker lock(&_mutex);
        return _messages;
    }
    QString text() const { return messages().join(QLatin1Char('\n')); }

    // A message of the QML engine: it names a QML file or is one of its
    // error kinds.
    static bool isQml(const QString& message)
    {
        static const char* const marks[] = {".qml:", "TypeError", "ReferenceError", "Binding loop",
                                            "QML ", "qrc:/"};
        for (const char* mark : marks) {
            if (message.contains(QLatin1String(mark)))
                return true;
        }
        return false;
    }

private:
    static QmlWarnings*& current()
    {
        static QmlWarnings* instance = nullptr;
        return instance;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (QmlWarnings* self = current()) {
            if (type != QtDebugMsg && type != QtInfoMsg && isQml(message)) {
                QMutexLocker lock(&self->_mutex);
                self->_messages << message;
            }
            if (self->_previous)
                self->_previous(type, context, message);
        }
    }

    QtMessageHandler _previous = nullptr;
    mutable QMutex _mutex;
    QStringList _messages;
};


// The sheets, panes and dialogs open on a window (tool tips left out).
inline int openSurfacesIn(QQuickWindow* window)
{
    int open = 0;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            if (child->inherits("QQuickPopupItem"))
                open += child->isVisible() && child->parent() && !child->parent()->inherits("QQuickToolTip");
            else
                walk(child);
        }
    };
    walk(window->contentItem());
    return open;
}

} // namespace varnoq::testing
