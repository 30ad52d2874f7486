#pragma once

// The settings screens over a real container (store and system databases
// in a temporary data folder), with hand-answered access gates, file
// dialog, scanner, sign-in and store reset, a sheet host that records what
// it shows, and hand-moved timers.

#include "ManualTimers.h"
#include "ShellFixture.h"
#include "features/auth/SheetController.h"
#include "features/auth/SheetHost.h"
#include "features/settings/SettingsServices.h"
#include "features/session/AccessGate.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QPromise>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace varnoq::settingstest {

using shelltest::awaitFuture;
using shelltest::awaitStore;
using shelltest::settle;
using shelltest::waitUntil;

// Records every sheet and page; a sheet closes when its controller asks or
// when the test answers for the person.
class RecordingSheetHost final : public SheetHost {
public:
    struct Shown {
        QUrl content;
        SheetController* controller;
        std::shared_ptr<QPromise<QVariant>> promise;
        bool closed = false;
    };

    QFuture<QVariant> showSheet(const QUrl& content, SheetController* controller) override;
    QFuture<QVariant> showPage(const QUrl& content, SheetController* controller) override;
    void showSnackBar(const QString& message, bool) override { snackBars.push_back(message); }
    bool mounted() const override { return isMounted; }
    void release(SheetController* controller) override { released.push_back(controller); }

    // The open surface showing that file, or null.
    Shown* open(const QString& file);
    template <class C>
    C* controllerOf(const QString& file)
    {
        Shown* s = open(file);
        return s ? qobject_cast<C*>(s->controller) : nullptr;
    }
    // The person closes it (close button, barrier, Escape): no result.
    void dismiss(Shown* sheet) { finish(sheet, QVariant()); }

    std::vector<std::unique_ptr<Shown>> shown;
    std::vector<QString> snackBars;
    std::vector<SheetController*> released;
    bool isMounted = true;

private:
    QFuture<QVariant> show(const QUrl& content, SheetController* controller);
    void finish(Shown* sheet, const QVariant& result);
};

// The gate's answers, shared by every gate the screens make.
struct GateAnswers {
    bool owner = true;
    int ownerAsked = 0;
    // What happens elsewhere while the PIN sheet waits for the owner.
    std::function<void()> whileAsking;
};

class SettingsFixture : public ::testing::Test {
protected:
    SettingsFixture();
    ~SettingsFixture() override;

    PosDao dao() { return c.dao(); }
    SystemDao system() { return c.container->read(systemDaoProvider); }
    SettingsServices services();
    StoreProfileRow profile();
    void saveProfile(const QString& name, std::optional<QString> address = std::nullopt,
                     std::optional<QString> phone = std::nullopt, std::optional<QString> footer = std::nullopt,
                     qint64 taxRateBp = 0, bool taxInclusive = false);
    std::optional<QString> meta(const QString& key) { return awaitFuture(dao().readMeta(key)); }
    std::optional<QString> entry(const QString& key) { return awaitFuture(system().readMeta(key)); }
    // Runs SQL on the store's worker.
    void sql(const QString& statement);
    // Makes every later write of the table fail, as a full disk would.
    void failWritesOf(const QString& table);
    void allowWritesOf(const QString& table);
    // A file in the temporary folder with these bytes; its path.
    QString file(const QString& name, const QByteArray& bytes);

    shelltest::ContainerUnderTest c;
    testing::ManualTimers timers;
    RecordingSheetHost host;
    std::shared_ptr<GateAnswers> gate = std::make_shared<GateAnswers>();
    std::shared_ptr<const AppLocalizations> strings = lookupAppLocalizations(QStringLiteral("id"));
    std::optional<QString> pickedPath;
    std::optional<QString> scanned;
    int syncs = 0;
    int resets = 0;
    PrintSpooler* spooler = nullptr;
    QTemporaryDir files;
};

} // namespace varnoq::settingstest
