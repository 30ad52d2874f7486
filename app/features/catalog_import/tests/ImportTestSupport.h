#pragma once

#include "CheckoutStore.h"
#include "data/db/SystemDao.h"
#include "data/db/schema/SystemDatabase.h"
#include "features/auth/SheetController.h"
#include "features/auth/SheetHost.h"
#include "features/catalog_import/ImportFilePicker.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QUrl>
#include <functional>

namespace varnoq::testing {

// A sheet host that answers as a person would, through a handler per
// surface; it records what was shown and every message.
class ScriptedHost : public SheetHost {
public:
    // Gets the surface's file name ("ImportRowEditorSheet") and its
    // controller; acts on the controller and gives the sheet's answer
    // (an invalid QVariant for a dismissed sheet).
    using Handler = std::function<QVariant(const QString& surface, SheetController* controller)>;

    QFuture<QVariant> showSheet(const QUrl& content, SheetController* controller) override
    {
        return answer(content, controller);
    }
    QFuture<QVariant> showPage(const QUrl& content, SheetController* controller) override
    {
        return answer(content, controller);
    }
    void showSnackBar(const QString& message, bool) override { snacks.append(message); }
    bool mounted() const override { return isMounted; }

    // What a handler gives when the surface answers later (the controller
    // closes it through closeRequested once its work is done).
    static QVariant pending() { return QStringLiteral("<pending>"); }

    QStringList shown;
    QStringList snacks;
    bool isMounted = true;
    Handler handler;

private:
    QFuture<QVariant> answer(const QUrl& content, SheetController* controller)
    {
        const QString surface = QFileInfo(content.path()).baseName();
        shown.append(surface);
        auto promise = std::make_shared<QPromise<QVariant>>();
        promise->start();
        // The controller closes its surface through closeRequested.
        QObject::connect(controller, &SheetController::closeRequested, controller, [promise](const QVariant& r) {
            if (promise->future().isFinished())
                return;
            promise->addResult(r);
            promise->finish();
        });
        const QVariant direct = handler ? handler(surface, controller) : QVariant();
        if (!promise->future().isFinished() && direct != pending()) {
            promise->addResult(direct);
            promise->finish();
        }
        return promise->future();
    }
};

// A picker that gives the paths it was handed, one per call (nothing once
// they are used up), or fails when told to.
class StandInPicker : public ImportFilePicker {
public:
    QFuture<std::optional<QString>> pickCsvFile() override
    {
        ++calls;
        if (fail)
            return QtFuture::makeExceptionalFuture<std::optional<QString>>(
                std::make_exception_ptr(std::runtime_error("no dialog")));
        if (paths.isEmpty())
            return QtFuture::makeReadyFuture(std::optional<QString>());
        return QtFuture::makeReadyFuture(std::optional<QString>(paths.takeFirst()));
    }
    QStringList paths;
    bool fail = false;
    int calls = 0;
};

inline std::shared_ptr<const AppLocalizations> importStrings()
{
    return lookupAppLocalizations(QStringLiteral("id"));
}

// The committed fixtures (spreadsheet exports).
inline QString fixturePath(const QString& name)
{
    return QStringLiteral(VARNOQ_IMPORT_FIXTURES "/") + name;
}

inline QByteArray fixtureBytes(const QString& name)
{
    QFile file(fixturePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The store fixture with categories and a system database beside it.
class ImportStore : public CheckoutStore {
protected:
    ImportStore()
        : _system(SystemDatabase(Database::open(_dir.filePath(QStringLiteral("system.db")))))
    { }
    ~ImportStore() override { _system.database().connection()->close().waitForFinished(); }

    void addCategory(const QString& id, const QString& name, bool active = true)
    {
        _db.run([=](Connection& c) {
               c.execute(
                   QStringLiteral("INSERT INTO categories (id, name, sort_order, active, hlc) VALUES (?, ?, 0, ?, ?)"),
                   { id, name, active, QStringLiteral("0000000000001-00000-00000000") });
           })
            .waitForFinished();
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = _dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    }

    SystemDao _system;
};

} // namespace varnoq::testing
