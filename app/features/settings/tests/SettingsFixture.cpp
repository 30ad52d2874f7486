/*
 * Runs the settings code against a real container and scripts what a person or a device would
 * answer. services() starts from the container's own services and swaps the gate, image picker,
 * scanner, sync trigger and store reset for lambdas that read or count on the fixture, so a test
 * can change an answer after a controller is built. The sheet host keeps one promise for each
 * surface and resolves it when the controller asks to close or the surface is dismissed, which the
 * destructor does for those left open.
 */
#include "SettingsFixture.h"

#include "data/db/engine/Connection.h"

#include <QFile>

namespace varnoq::settingstest {

namespace {

class AnsweringGate final : public AccessGate {
public:
    explicit AnsweringGate(std::shared_ptr<GateAnswers> answers) : _answers(std::move(answers)) {}
    QFuture<bool> requireCashierAccess(CashierPermission) override { return requireOwner(); }
    QFuture<bool> requireOwner() override
    {
        // The count rises before the hook runs and owner is read after it, so whileAsking can
        // still change the answer this same call returns.
        ++_answers->ownerAsked;
        if (_answers->whileAsking)
            _answers->whileAsking();
        return QtFuture::makeReadyFuture(_answers->owner);
    }

private:
    std::shared_ptr<GateAnswers> _answers;
};

} // namespace

QFuture<QVariant> RecordingSheetHost::showSheet(const QUrl& content, SheetController* controller)
{
    return show(content, controller);
}

QFuture<QVariant> RecordingSheetHost::showPage(const QUrl& content, SheetController* controller)
{
    return show(content, controller);
}

RecordingSheetHost::Shown* RecordingSheetHost::open(const QString& file)
{
    // Searched from the newest, so if the same file was shown twice and both are open, the later
    // one is returned.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (!(*it)->closed && (*it)->content.fileName() == file)
            return it->get();
    }
    return nullptr;
}

QFuture<QVariant> RecordingSheetHost::show(const QUrl& content, SheetController* controller)
{
    auto promise = std::make_shared<QPromise<QVariant>>();
    promise->start();
    // Each Shown has its own allocation, so the raw pointer captured below stays valid when the
    // vector grows.
    shown.push_back(std::make_unique<Shown>(Shown{content, controller, promise}));
    Shown* sheet = shown.back().get();
    QObject::connect(controller, &SheetController::closeRequested, controller,
                     [this, sheet](const QVariant& result) { finish(sheet, result); });
    return promise->future();
}

void RecordingSheetHost::finish(Shown* sheet, const QVariant& result)
{
    // A dismiss after the controller has already asked to close must not add a second result to a
    // finished promise.
    if (sheet->closed)
        return;
    // Marked before the promise resolves, because a continuation can run inside finish() and call
    // open().
    sheet->closed = true;
    sheet->promise->addResult(result);
    sheet->promise->finish();
}

SettingsFixture::SettingsFixture()
{
    awaitFuture(dao().ensureLocalIdentity());
}

SettingsFixture::~SettingsFixture()
{
    // Order matters: open sheets are answered first, the stores then drain what those answers
    // wrote, and only then are the controllers deleted.
    for (auto& s : host.shown) {
        if (!s->closed)
            host.dismiss(s.get());
    }
    // The answers reached their controllers, and what they wrote is written.
    awaitStore(dao());
    awaitStore(system());
    for (auto& s : host.shown)
        delete s->controller;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    awaitStore(dao());
}

SettingsServices SettingsFixture::services()
{
    Container* container = c.container.get();
    SettingsServices s = settingsServicesOf(*container, timers);
    s.pin.triggerSync = [this] { ++syncs; };
    s.gate = [answers = gate](SheetHost&) { return std::make_unique<AnsweringGate>(answers); };
    s.pickImage = [this] { return QtFuture::makeReadyFuture(pickedPath); };
    s.scanCode = [this](SheetHost&) { return QtFuture::makeReadyFuture(scanned); };
    s.resetTerminal = [this] {
        ++resets;
        return QtFuture::makeReadyFuture();
    };
    // The container's receipt source is kept and still called on each use; only its spooler is
    // replaced.
    if (spooler) {
        auto receipts = s.receipts;
        s.receipts = [receipts, this] {
            ReceiptSources sources = receipts();
            sources.spooler = spooler;
            return sources;
        };
    }
    return s;
}

StoreProfileRow SettingsFixture::profile()
{
    return *awaitFuture(dao().profileOnce());
}

void SettingsFixture::saveProfile(const QString& name, std::optional<QString> address, std::optional<QString> phone,
                                  std::optional<QString> footer, qint64 taxRateBp, bool taxInclusive)
{
    ProfileUpdate p;
    p.name = name;
    p.address = std::move(address);
    p.phone = std::move(phone);
    p.footer = std::move(footer);
    p.taxRateBp = taxRateBp;
    p.taxInclusive = taxInclusive;
    awaitFuture(dao().saveProfile(p));
    awaitStore(dao());
}

void SettingsFixture::sql(const QString& statement)
{
    awaitFuture(dao().database().run([statement](Connection& conn) { conn.execute(statement); }));
    awaitStore(dao());
}

void SettingsFixture::failWritesOf(const QString& table)
{
    // Makes three triggers, for example fail_meta_entries_INSERT; allowWritesOf builds the same
    // names to drop them.
    for (const char* op : {"INSERT", "UPDATE", "DELETE"})
        sql(QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                .arg(table, QString::fromLatin1(op)));
}

void SettingsFixture::allowWritesOf(const QString& table)
{
    // SQLite rejects dropping a trigger that does not exist, so this must follow failWritesOf for
    // the same table.
    for (const char* op : {"INSERT", "UPDATE", "DELETE"})
        sql(QStringLiteral("DROP TRIGGER fail_%1_%2").arg(table, QString::fromLatin1(op)));
}

QString SettingsFixture::file(const QString& name, const QByteArray& bytes)
{
    const QString path = files.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

} // namespace varnoq::settingstest
