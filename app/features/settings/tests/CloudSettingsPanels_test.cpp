/*
 * Checks the backup, sync and about panels, first through their controllers alone and then as QML
 * driven by clicks and keys. The controllers report to a recording host, while the backup service
 * works on a real store and hands its files to a scripted share sheet and file dialog. Backup,
 * restore and sync finish later than the call that starts them, so the tests wait for the busy
 * flag, a question or a product count before they compare anything. The scene at the end puts all
 * three panels over one shell root and repeats the restore with real input events.
 */
#include "ManualTimers.h"
#include "ScreenDriver.h"
#include "ShellFixture.h"
#include "StandIns.h"

#include "container/Providers.h"
#include "core/ManualClock.h"
#include "data/backup/BackupFilePicker.h"
#include "data/backup/BackupManifest.h"
#include "data/backup/BackupPackage.h"
#include "data/backup/BackupShareSheet.h"
#include "data/backup/LocalBackup.h"
#include "data/db/engine/Connection.h"
#include "data/db/schema/SystemDatabase.h"
#include "data/update/AppUpdate.h"
#include "features/auth/SheetHost.h"
#include "features/settings/AboutPanelController.h"
#include "features/settings/BackupPanelController.h"
#include "features/settings/SyncSettingsPanelController.h"
#include "features/shell/ShellRoot.h"
#include "features/shell/ShellStrings.h"
#include "features/shell/SyncStatusDisplay.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QFile>
#include <QQmlContext>
#include <QTest>

#include <sqlite3.h>

namespace varnoq::testing {

using shelltest::awaitFuture;
using shelltest::ContainerUnderTest;
using shelltest::waitUntil;

namespace {

// Records snack bars; the panel counts as shown while `mounted`.
class RecordingHost : public SheetHost {
public:
    // Answers at once with an empty value, so code that waits for a sheet goes on as if it had
    // been closed without a choice.
    QFuture<QVariant> showSheet(const QUrl&, SheetController*) override { return QtFuture::makeReadyFuture(QVariant()); }
    QFuture<QVariant> showPage(const QUrl&, SheetController*) override { return QtFuture::makeReadyFuture(QVariant()); }
    void showSnackBar(const QString& message, bool) override { snacks << message; }
    bool mounted() const override { return shown; }

    QStringList snacks;
    bool shown = true;
};

// Keeps the shared file's bytes; fails when told.
class RecordingShareSheet : public BackupShareSheet {
public:
    QFuture<void> shareFile(const QString& path, const QString&, const QString& name) override
    {
        // Counted before the failure branch, so a share that fails is still seen as an attempt.
        ++calls;
        if (fail)
            return QtFuture::makeExceptionalFuture(std::make_exception_ptr(std::runtime_error("no share sheet")));
        // The bytes are read during the call, so the tests do not depend on the file still being
        // there afterwards.
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        bytes = file.readAll();
        // Without a given name the file's own name stands in, as a receiver of the file would see
        // it.
        sharedName = name.isEmpty() ? QFileInfo(path).fileName() : name;
        // Holds the file name without its folder, which lets a test compare the start of the name
        // directly.
        sharedPath = QFileInfo(path).fileName();
        return QtFuture::makeReadyFuture();
    }
    int calls = 0;
    bool fail = false;
    QByteArray bytes;
    QString sharedName;
    QString sharedPath;
};

// Answers the file dialog with the path it is given (none: cancelled).
class ScriptedPicker : public BackupFilePicker {
public:
    QFuture<std::optional<QString>> pickFile(const BackupFileType&) override
    {
        ++calls;
        return QtFuture::makeReadyFuture(path);
    }
    std::optional<QString> path;
    int calls = 0;
};

// A container over a real store with a backup service whose share sheet and
// file dialog the test answers.
struct BackupBench {
    ContainerUnderTest app;
    QTemporaryDir files;
    // The bench keeps its own pointers to the share sheet and the picker, so a test can script
    // them and read their counts after the service has received them.
    std::shared_ptr<RecordingShareSheet> share = std::make_shared<RecordingShareSheet>();
    std::shared_ptr<ScriptedPicker> picker = std::make_shared<ScriptedPicker>();
    std::shared_ptr<LocalBackup> backup;
    RecordingHost host;
    // 03:05 UTC is 10:05 on the same day at UTC+7, so the date in a backup's file name is 20261217
    // in both zones.
    ManualClock clock{QDateTime(QDate(2026, 12, 17), QTime(3, 5), Qt::UTC)};

    BackupBench()
    {
        const QString temp = files.filePath(QStringLiteral("tmp"));
        // The folder is made here because the function handed to the service only returns its
        // path.
        QDir().mkpath(temp);
        // The temporary path is captured by value, since the local variable is gone once the
        // constructor returns.
        backup = std::make_shared<LocalBackup>([] { return SystemDatabase::applicationSupportFolder(); },
            [temp] { return temp; }, share, picker);
        // The panels reach the service through the container, so this has to happen before a panel
        // is made.
        app.container->supply(localBackupProvider, backup);
    }

    // Each call makes a fresh controller over the same container, host and clock. The controller
    // refers to them, so the bench has to outlive it. The flag is the answer the owner gate will
    // give.
    std::unique_ptr<BackupPanelController> panel(bool owner = true)
    {
        return std::make_unique<BackupPanelController>(*app.container, std::make_unique<AnsweringGate>(owner), host, clock);
    }

    // -1 while a restore has the store closed.
    qint64 products()
    {
        // The database is read from the container on every call, since a restore replaces it and a
        // handle kept from before would belong to the old store.
        const PosDatabase db = app.container->read(activeDatabaseProvider);
        try {
            return awaitFuture(db.run([](Connection& c) {
                return c.select("SELECT COUNT(*) AS n FROM products").front().value(0).toInteger();
            }));
        } catch (const std::exception&) {
            // Turning the exception into a number lets a test poll this count right through a
            // restore.
            return -1;
        }
    }
    void addProduct(const QString& name)
    {
        ProductDraft d;
        d.name = name;
        d.price = 5000;
        awaitFuture(app.dao().saveProduct(d));
    }
    // A file of the same name is overwritten. The QFile is closed when it goes out of scope, so
    // the bytes are on disk before the caller can use the path.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    // A backup file of the store as it is now.
    QString backupFile(const QString& name = QStringLiteral("toko.varnoqbackup"), int schemaVersion = 26)
    {
        // Fields not set here keep the manifest's defaults. The schema version is a parameter so
        // that a test can make a file of version 25, which the restore refuses.
        BackupManifest manifest;
        manifest.createdAt = clock.now();
        manifest.schemaVersion = schemaVersion;
        return writeFile(name, awaitFuture(backup->create(app.container->read(activeDatabaseProvider), manifest)));
    }
};

// True once the panel is idle, false if that takes too long. An idle panel passes at once, so this
// only means something after an action that has already set the busy flag.
bool settled(BackupPanelController& panel)
{
    return waitUntil([&] { return !panel.busy(); });
}

} // namespace

TEST(BackupPanelTest, ABackupOfAStoreWithoutProfileIsSharedUnderTheShopFileName)
{
    BackupBench b;
    b.addProduct(QStringLiteral("Kopi Susu"));
    auto panel = b.panel();
    panel->backup();
    // The flag is set inside the call itself; without that, the wait on the next line could pass
    // before the work had begun.
    EXPECT_TRUE(panel->busy());
    ASSERT_TRUE(settled(*panel));
    ASSERT_EQ(b.share->calls, 1);
    // Said once the file is where the person chose.
    EXPECT_EQ(b.host.snacks, QStringList{appStrings()->backupSaved()});
    // The local time of Jakarta is UTC+7 in the test run.
    EXPECT_TRUE(b.share->sharedPath.startsWith(QStringLiteral("varnoq-toko-20261217-")))
        << b.share->sharedPath.toStdString();
    // Only the date and the ending are compared. What stands between them is left open.
    EXPECT_TRUE(b.share->sharedPath.endsWith(QStringLiteral(".varnoqbackup")));
    // The shared file is a backup this system reads back, with the defaults.
    const QString path = b.writeFile(QStringLiteral("shared.varnoqbackup"), b.share->bytes);
    // Reading the shared bytes back through the service shows that the whole package was handed
    // over, not just a file with the right name.
    const BackupPackage package = b.backup->readPackage(path);
    EXPECT_EQ(package.manifest.storeName, QString());
    EXPECT_EQ(package.manifest.businessMode, QStringLiteral("retail"));
    EXPECT_EQ(package.manifest.currency, QStringLiteral("IDR"));
    EXPECT_EQ(package.manifest.schemaVersion, 26);
}

TEST(BackupPanelTest, ACashierRefusedByTheOwnerGateGetsNeitherBackupNorFileDialog)
{
    BackupBench b;
    auto panel = b.panel(false);
    panel->backup();
    ASSERT_TRUE(settled(*panel));
    panel->restore();
    ASSERT_TRUE(settled(*panel));
    EXPECT_EQ(b.share->calls, 0);
    EXPECT_EQ(b.picker->calls, 0);
    // The panel itself adds no message about the refusal.
    EXPECT_TRUE(b.host.snacks.isEmpty());
}

TEST(BackupPanelTest, AFailingShareSaysTheBackupWasMadeButNotShared)
{
    BackupBench b;
    b.share->fail = true;
    auto panel = b.panel();
    panel->backup();
    ASSERT_TRUE(settled(*panel));
    // The list is compared as a whole, so the message about a saved backup must not appear beside
    // this one.
    EXPECT_EQ(b.host.snacks, QStringList{appStrings()->backupShareFailed()});
}

TEST(BackupPanelTest, APickedFileThatIsNoUsableBackupIsRefusedWithoutAQuestion)
{
    BackupBench b;
    // The bytes of a valid package, read once. The truncated file and the one with a trigger are
    // both derived from them, so they differ from a good backup in one respect only.
    const QByteArray good = [&] {
        QFile f(b.backupFile());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // A real picture under the backup ending: the name fits, so only the content can give it away.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    {
        // The inner block ends the buffer before the bytes are used.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // Each file is described by a function and written only in its own turn of the loop, so a
    // failure while making it is reported under the name of its case.
    const struct {
        const char* name;
        std::function<QString()> file;
        QString message;
    } cases[] = {
        {"a picture renamed", [&] { return b.writeFile("foto.varnoqbackup", png); }, appStrings()->backupUnreadable()},
        {"a truncated package", [&] { return b.writeFile("potong.varnoqbackup", good.left(good.size() / 2)); },
            appStrings()->backupUnreadable()},
        {"another schema version", [&] { return b.backupFile("lama.varnoqbackup", 25); }, appStrings()->backupOtherVersion()},
        {"a store that carries a trigger of its own",
            [&] {
                // Every later sale would vanish with no error.
                BackupPackage package = BackupPackage::decode(good);
                // SQLite opens a database by its path, so the packed store is first written out as
                // a file.
                const QString store = b.writeFile("store.db", package.database);
                sqlite3* db = nullptr;
                EXPECT_EQ(sqlite3_open(QFile::encodeName(store).constData(), &db), SQLITE_OK);
                // SQLite accepts the trigger and the database stays well formed. The refusal
                // therefore has to come from what the schema contains, not from damage to the
                // file.
                EXPECT_EQ(sqlite3_exec(db, "CREATE TRIGGER wipe AFTER INSERT ON sales BEGIN DELETE FROM sale_items; "
                                           "DELETE FROM sales; END", nullptr, nullptr, nullptr),
                    SQLITE_OK);
                // Closed before the file is read back, so that the change is complete on disk and
                // the handle is released.
                sqlite3_close(db);
                QFile file(store);
                file.open(QIODevice::ReadOnly);
                package.database = file.readAll();
                return b.writeFile("pemicu.varnoqbackup", package.encode());
            },
            appStrings()->backupUnreadable()},
    };
    const qint64 before = b.products();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The host is shared by all the cases, and a message left over from the last one would
        // spoil the exact comparison below.
        b.host.snacks.clear();
        b.picker->path = c.file();
        auto panel = b.panel();
        int questions = 0;
        // Connected before restore() is called, so a question raised at any point would be
        // counted.
        QObject::connect(panel.get(), &BackupPanelController::restoreQuestion, [&] { ++questions; });
        panel->restore();
        ASSERT_TRUE(settled(*panel));
        EXPECT_EQ(questions, 0);
        EXPECT_EQ(b.host.snacks, QStringList{c.message});
    }
    // Compared after all the cases, so a change made by any one of the refused files would show
    // here.
    EXPECT_EQ(b.products(), before);
}

TEST(BackupPanelTest, RestoreReplacesTheStoreOnlyAfterPulihkan)
{
    BackupBench b;
    b.addProduct(QStringLiteral("Teh Manis"));
    // The file is written between the two products. It holds one and the store then holds two, so
    // the count alone tells which of them is in use.
    b.picker->path = b.backupFile();
    b.addProduct(QStringLiteral("Roti Bakar"));
    ASSERT_EQ(b.products(), 2);

    auto panel = b.panel();
    // Counts over the whole test: 0 after the cancelled dialog, 1 after the first real file, 2
    // after the second.
    int questions = 0;
    QObject::connect(panel.get(), &BackupPanelController::restoreQuestion, [&] { ++questions; });

    // A cancelled dialog ends silently.
    const auto picked = b.picker->path;
    // An empty path is how the scripted picker reports a cancelled dialog.
    b.picker->path.reset();
    panel->restore();
    ASSERT_TRUE(settled(*panel));
    EXPECT_EQ(questions, 0);
    EXPECT_TRUE(b.host.snacks.isEmpty());

    // "Batal" keeps the store.
    b.picker->path = picked;
    panel->restore();
    ASSERT_TRUE(waitUntil([&] { return questions == 1; }));
    // The panel is not busy while its question is open. This is why the test waits for the
    // question count here and not for settled(), which could not tell an open question from a
    // finished restore.
    EXPECT_FALSE(panel->busy());
    // Declining starts no work, so the flag is still down straight after the call.
    panel->answerRestore(false);
    EXPECT_FALSE(panel->busy());
    EXPECT_EQ(b.products(), 2);

    // "Pulihkan" swaps the store under the whole container.
    panel->restore();
    ASSERT_TRUE(waitUntil([&] { return questions == 2; }));
    panel->answerRestore(true);
    // The answer starts the replacement of the store, and the panel is busy again before the call
    // returns.
    EXPECT_TRUE(panel->busy());
    ASSERT_TRUE(settled(*panel));
    EXPECT_TRUE(b.host.snacks.isEmpty()) << b.host.snacks.join('|').toStdString();
    // One product is left, the one saved before the file was made. "Roti Bakar" was added later
    // and goes with the replaced store.
    EXPECT_EQ(b.products(), 1);
}

TEST(SyncSettingsPanelTest, EachPresentationHasItsToneButtonAndLabel)
{
    const auto& t = *appStrings();
    // In the rows with the normal tone the button depends on the number of waiting changes:
    // syncing with 0 hides it and syncing with 5 shows it. The two retry states show it even with
    // nothing waiting.
    const struct {
        SyncPresentation state;
        qint64 pending;
        const char* tone;
        bool shown;
        QString label;
    } cases[] = {
        {SyncPresentation::preparing, 0, "normal", false, t.syncNow()},
        {SyncPresentation::preparing, 3, "normal", true, t.syncNow()},
        {SyncPresentation::healthy, 0, "normal", false, t.syncNow()},
        {SyncPresentation::queued, 2, "normal", true, t.syncNow()},
        {SyncPresentation::syncing, 0, "normal", false, t.syncNow()},
        {SyncPresentation::syncing, 5, "normal", true, t.syncNow()},
        {SyncPresentation::retrying, 0, "tertiary", true, t.syncRetry()},
        {SyncPresentation::needsAttention, 0, "error", true, t.syncRetry()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.state).toStdString() + " " + std::to_string(c.pending));
        // The three answers are static functions of their arguments, so the table needs no panel,
        // container or run.
        EXPECT_EQ(SyncSettingsPanelController::toneOf(c.state), QString::fromLatin1(c.tone));
        EXPECT_EQ(SyncSettingsPanelController::buttonShownFor(c.state, c.pending), c.shown);
        EXPECT_EQ(SyncSettingsPanelController::buttonLabelFor(t, c.state), c.label);
    }
}

TEST(SyncSettingsPanelTest, ARunShowsItsFailureAndARaisingRunDoesNotStayBusy)
{
    ContainerUnderTest app;
    ManualTimers timers;
    RecordingHost host;
    // The test holds the promise, so it decides when the first run ends.
    QPromise<SyncReport> running;
    int runs = 0;
    // The panel's action reads this variable on every run, so assigning it changes the outcome of
    // the next run without a new panel. It has to be set before the first sync(), because calling
    // an empty function throws.
    std::function<QFuture<SyncReport>()> next;
    SyncSettingsPanelController panel(new SyncStatusDisplay(*app.container, timers), [&] {
        ++runs;
        return next();
    }, host);

    // A second tap while the run goes on starts nothing.
    next = [&] { return running.future(); };
    // Started but without a result: the run stays open until finish() below, which leaves room for
    // the second tap.
    running.start();
    panel.sync();
    EXPECT_TRUE(panel.busy());
    EXPECT_TRUE(panel.buttonBusy());
    panel.sync();
    EXPECT_EQ(runs, 1);
    SyncReport failed;
    // The report says that the run took place and carries an error. The panel shows that text
    // unchanged.
    failed.ran = true;
    failed.errorMessage = QStringLiteral("Tidak bisa terhubung ke server. Periksa koneksi internet.");
    running.addResult(failed);
    running.finish();
    ASSERT_TRUE(waitUntil([&] { return !panel.busy(); }));
    EXPECT_EQ(host.snacks, QStringList{*failed.errorMessage});

    host.snacks.clear();
    // The future itself fails here and there is no report to read. The person gets the general
    // message, not the text of the exception, and the busy flag still has to fall.
    next = [] { return QtFuture::makeExceptionalFuture<SyncReport>(std::make_exception_ptr(std::runtime_error("boom"))); };
    panel.sync();
    ASSERT_TRUE(waitUntil([&] { return !panel.busy(); }));
    EXPECT_EQ(host.snacks, QStringList{appStrings()->errorGeneric()});

    // A successful run says nothing.
    host.snacks.clear();
    next = [] {
        SyncReport ok;
        ok.ran = true;
        return QtFuture::makeReadyFuture(ok);
    };
    panel.sync();
    ASSERT_TRUE(waitUntil([&] { return !panel.busy(); }));
    EXPECT_TRUE(host.snacks.isEmpty());
}

namespace {

// Without a version the state carries no update at all, which the tables use for the texts that
// cannot name one. A version that is given has to parse, since the result is used without a check.
UpdateState stateOf(UpdatePhase phase, std::optional<QString> version = std::nullopt, double progress = 0)
{
    UpdateState s;
    s.supported = true;
    s.currentVersion = QStringLiteral("1.4.0+12");
    s.phase = phase;
    s.progress = progress;
    if (version) {
        s.update = AppUpdate{*ReleaseVersion::tryParse(*version), AppInstaller{}, QStringLiteral("Perbaikan struk.")};
    }
    return s;
}

} // namespace

TEST(AboutPanelTest, TheStatusLineFollowsThePhase)
{
    const auto& t = *appStrings();
    // A progress of -1 goes with every phase that measures nothing. The share is rounded for the
    // text, so 0.125 is 12.5 and reads as 13%, and held to the range, so 1.7 reads as 100% and
    // gives a bar of 1. A download without a known version borrows the text of the check.
    const struct {
        UpdateState state;
        QString text;
        bool check;
        bool bar;
        double progress;
    } cases[] = {
        {stateOf(UpdatePhase::idle), "Periksa versi terbaru.", true, false, -1},
        {stateOf(UpdatePhase::checking), "Memeriksa pembaruan…", false, true, -1},
        {stateOf(UpdatePhase::downloading, "1.5.0+3", 0.125), "Mengunduh versi 1.5.0+3… 13%", false, true, 0.125},
        {stateOf(UpdatePhase::downloading, "1.5.0+3", 1.7), "Mengunduh versi 1.5.0+3… 100%", false, true, 1},
        {stateOf(UpdatePhase::downloading), "Memeriksa pembaruan…", false, true, 0},
        {stateOf(UpdatePhase::ready, "1.5.0+3"), "Versi 1.5.0+3 siap dipasang.", false, false, -1},
        {stateOf(UpdatePhase::ready), "Versi baru siap dimuat.", false, false, -1},
        {stateOf(UpdatePhase::installing), "Memasang pembaruan…", false, true, -1},
        {stateOf(UpdatePhase::upToDate), "Sudah versi terbaru.", true, false, -1},
        {stateOf(UpdatePhase::failed), "Pembaruan gagal. Coba lagi.", true, false, -1},
    };
    RecordingHost host;
    // The actions are left empty, as this test only sets states and reads them back.
    AboutPanelController panel({}, host);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(AboutPanelController::statusOf(t, c.state), c.text);
        // One panel goes through all the states in turn, so something kept from the state before
        // would show up in the next case.
        panel.setState(c.state);
        EXPECT_EQ(panel.checkOffered(), c.check);
        EXPECT_EQ(panel.progressShown(), c.bar);
        EXPECT_DOUBLE_EQ(panel.progress(), c.progress);
    }
}

TEST(AboutPanelTest, InstallingWaitsForPasangAndAnUnknownVersionReadsAsDevelopment)
{
    RecordingHost host;
    int checks = 0;
    int installs = 0;
    // The two counters stand for the real check and install, so the test sees exactly when the
    // panel lets one of them run.
    AboutPanelController panel({[&] { ++checks; }, [&] { ++installs; }}, host);
    // Read before the first setState(), when the panel knows no version yet.
    EXPECT_EQ(panel.versionText(), QStringLiteral("Versi pengembangan"));
    EXPECT_FALSE(panel.supported());

    panel.setState(stateOf(UpdatePhase::ready, "1.5.0+3"));
    EXPECT_EQ(panel.versionText(), QStringLiteral("1.4.0+12"));
    EXPECT_EQ(panel.notes(), QStringLiteral("Perbaikan struk."));
    QStringList asked;
    QObject::connect(&panel, &AboutPanelController::installQuestion, [&](const QString& body) { asked << body; });
    // apply() only raises the question. The install action runs from answerInstall(true).
    panel.apply();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front(), QStringLiteral("Aplikasi akan ditutup sebentar untuk memasang versi 1.5.0+3. "
                                            "Pastikan tidak ada transaksi berjalan."));
    panel.answerInstall(false);
    EXPECT_EQ(installs, 0);
    // Declining leaves the phase at ready, so the button remains and the question can be asked
    // again.
    EXPECT_TRUE(panel.installOffered());
    panel.apply();
    panel.answerInstall(true);
    EXPECT_EQ(installs, 1);

    // The check is offered only where the phase allows it.
    panel.check();
    // The state is still the ready one set above, in which no check is offered, so the call is
    // ignored. After a failure the same call goes through.
    EXPECT_EQ(checks, 0);
    panel.setState(stateOf(UpdatePhase::failed));
    panel.check();
    EXPECT_EQ(checks, 1);
}

namespace {

// The three panels in a settings column, over a real shell root.
struct PanelScene {
    // Members are destroyed from the last to the first: the scene goes before the shell, and the
    // shell before the timers and the container it was built over.
    BackupBench bench;
    ManualTimers timers;
    std::unique_ptr<ShellRoot> shell;
    QmlScene scene;
    bool loaded = false;

    explicit PanelScene(QSize size)
    {
        shell = std::make_unique<ShellRoot>(*bench.app.container, timers);
        // The owner gate answers yes without a sheet.
        shell->setControllerFactory(QStringLiteral("BackupPanel"), [this](ShellRoot& root, QObject* owner) -> QObject* {
            // The lambda keeps a pointer to this object, so a PanelScene must stay where it was
            // built. The factory is set before load(), since loading is what creates the panel and
            // asks for its controller.
            return new BackupPanelController(root.container(), std::make_unique<AnsweringGate>(true), bench.host,
                bench.clock, owner);
        });
        scene.engine().rootContext()->setContextProperty(QStringLiteral("shell"), shell.get());
        loaded = scene.load(QStringLiteral(
            "import \"qrc:/varnoq/features/settings/qml\"\n"
            "Rectangle { color: Theme.pageBackground\n"
            "  Flickable { anchors.fill: parent; contentHeight: column.height + 32\n"
            "    Column { id: column; x: 16; y: 16; width: Math.min(parent.width - 32, 560); spacing: 16\n"
            "      BackupPanel { width: parent.width }\n"
            "      SyncSettingsPanel { width: parent.width }\n"
            "      AboutPanel { width: parent.width } } } }"), size);
        // There is nothing to wait for when loading failed. The test checks the flag itself and
        // prints the scene's errors.
        EXPECT_TRUE(!loaded || waitForStill(scene.window()));
    }
};

} // namespace

TEST(CloudSettingsPanelsViewTest, RestoreIsAskedByClickAndEscapeKeepsTheStore)
{
    for (const QSize size : screenSizes()) {
        SCOPED_TRACE(sizeTag(size).toStdString());
        PanelScene s(size);
        ASSERT_TRUE(s.loaded) << s.scene.errors().toStdString();
        screenshot(s.scene, "cloud-panels-" + sizeTag(size));
        // One product goes into the backup file and the second is added after it, so 2 means the
        // store was kept and 1 means it was restored.
        s.bench.addProduct(QStringLiteral("Es Teh"));
        s.bench.picker->path = s.bench.backupFile();
        s.bench.addProduct(QStringLiteral("Es Jeruk"));

        ASSERT_TRUE(clickOn(s.scene, "backupRestore"));
        ASSERT_TRUE(waitUntil([&] {
            // Looked up on each poll, because the dialog may not exist until the click has been
            // handled.
            auto* dialog = s.scene.find(QStringLiteral("backupRestoreDialog"));
            return dialog && dialog->property("opened").toBool();
        }));
        ASSERT_TRUE(waitForStill(s.scene.window()));
        screenshot(s.scene, "cloud-panels-restore-question-" + sizeTag(size));
        pressKey(s.scene, Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !s.scene.find(QStringLiteral("backupRestoreDialog"))->property("visible").toBool(); }));
        ASSERT_TRUE(waitForStill(s.scene.window()));
        // Escape has to act like "Batal": both products are still there.
        EXPECT_EQ(s.bench.products(), 2);

        // Asked again, "Pulihkan" restores the file's store.
        ASSERT_TRUE(clickOn(s.scene, "backupRestore"));
        ASSERT_TRUE(waitUntil([&] {
            auto* dialog = s.scene.find(QStringLiteral("backupRestoreDialog"));
            return dialog && dialog->property("opened").toBool();
        }));
        ASSERT_TRUE(waitForStill(s.scene.window()));
        ASSERT_TRUE(clickOn(s.scene, "questionConfirm"));
        // Polls the store because the test holds no pointer to the controller. The count goes from
        // 2 to 1 and may be -1 in between, while the store is closed.
        ASSERT_TRUE(waitUntil([&] { return s.bench.products() == 1; }));
        ASSERT_TRUE(waitForStill(s.scene.window()));
    }
}

} // namespace varnoq::testing
