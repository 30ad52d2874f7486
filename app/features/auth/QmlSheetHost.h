#pragma once

#include "features/auth/SheetHost.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QPromise>

#include <memory>

class QQuickItem;

namespace varnoq {

// The sheet host of the application: shows sheets through the kit's
// overlays over the window of the asking screen's item, pages as a full
// window layer, and messages as the kit's snack bar. The asking item counts
// as mounted while it exists and is part of a window.
class QmlSheetHost final : public QObject, public SheetHost {
    Q_OBJECT

public:
    explicit QmlSheetHost(QQuickItem* context, QObject* parent = nullptr);
    ~QmlSheetHost() override;

    QFuture<QVariant> showSheet(const QUrl& content, SheetController* controller) override;
    QFuture<QVariant> showPage(const QUrl& content, SheetController* controller) override;
    void showSnackBar(const QString& message, bool error) override;
    bool mounted() const override;
    void release(SheetController* controller) override;

    // Called by the QML side when a surface has closed.
    Q_INVOKABLE void resolve(int token, bool hasResult, const QVariant& result);

private:
    QFuture<QVariant> present(const char* method, const QUrl& content, SheetController* controller);
    QObject* bridge();

    QPointer<QQuickItem> _context;
    QPointer<QObject> _bridge;
    int _next = 0;
    QHash<int, std::shared_ptr<QPromise<QVariant>>> _pending;
};

} // namespace varnoq
