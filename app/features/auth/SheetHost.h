#pragma once

#include <QFuture>
#include "features/auth/SheetController.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

namespace varnoq {

// Where the sign-in and session flows show their transient surfaces. A
// sheet's content is a QML file given its controller; the controller closes
// the sheet by emitting `closeRequested(QVariant result)`. The future gives
// that result, or an invalid QVariant when the person dismissed the sheet.
// The application implements it over the kit's overlays; tests answer by hand.
class SheetHost {
public:
    virtual ~SheetHost() = default;

    // A bottom sheet (or the same content as a side pane on wide windows).
    virtual QFuture<QVariant> showSheet(const QUrl& content, SheetController* controller) = 0;
    // A full page pushed over the current one; its back button gives none.
    virtual QFuture<QVariant> showPage(const QUrl& content, SheetController* controller) = 0;
    // One message at the bottom of the window.
    virtual void showSnackBar(const QString& message, bool error) = 0;
    // Whether the screen that asked is still shown.
    virtual bool mounted() const { return true; }
    // The flow is done with a controller whose surface has closed.
    virtual void release(SheetController* controller) { controller->deleteLater(); }
};

// A sheet host held across a wait. The application's host is a QObject and
// is followed by a QPointer, so a continuation that runs after its screen
// closed finds none (get() is null); other hosts (tests) count as live.
class SheetHostGuard {
public:
    explicit SheetHostGuard(SheetHost& host)
        : _host(&host)
        , _object(dynamic_cast<QObject*>(&host))
        , _isObject(_object != nullptr)
    {
    }
    SheetHost* get() const { return !_isObject || _object ? _host : nullptr; }

private:
    SheetHost* _host;
    QPointer<QObject> _object;
    bool _isObject;
};

} // namespace varnoq
