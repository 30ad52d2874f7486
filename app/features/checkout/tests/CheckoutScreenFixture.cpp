/*
 * Builds the checkout screen's controller over a real container and fills its store through the
 * same dao. Writes block until their future ends, but the rows reach a live screen through the
 * event loop, so the helpers pump events until a condition holds. The controller is made by the
 * first call of screen(), which reads `appKeyboard` and `receipt` just then; a test sets both
 * before that call.
 */
#include "CheckoutScreenFixture.h"
#include "StandIns.h"

#include "container/Providers.h"
#include "core/CrashReporter.h"
#include "data/db/engine/Database.h"
#include "features/checkout/CheckoutCatalogue.h"
#include "features/scanner/BarcodeScanController.h"
#include "features/scanner/ScanFeedback.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QQmlEngine>
#include <QTest>

namespace varnoq::testing {

using shelltest::awaitFuture;

QObject* CheckoutShell::createController(const QString& name, QObject* owner)
{
    // An object without a parent that an invokable method returns would pass to the QML engine,
    // which could then delete what `_screen` points at.
    if (name == QLatin1String("CheckoutScreen")) {
        // The test owns the screen, as a QML item would in the application.
        QQmlEngine::setObjectOwnership(_screen, QQmlEngine::CppOwnership);
        return _screen;
    }
    const auto strings = lookupAppLocalizations(QStringLiteral("id"));
    if (name == QLatin1String("BarcodeScan"))
        return new BarcodeScanController(strings, owner);
    if (name == QLatin1String("ScanFeedback"))
        return new ScanFeedback(strings, owner);
    return nullptr;
}

CheckoutScreenTest::CheckoutScreenTest()
{
    keyboard.setTextFocusProbe([] { return false; });
    awaitFuture(dao().ensureProfile());
}

CheckoutScreenTest::~CheckoutScreenTest()
{
    // The controller goes before the store settles, so that work it leaves behind can still run
    // while the container lives.
    _screen.reset();
    settleStore();
}

CheckoutScreenController& CheckoutScreenTest::screen(bool wide)
{
    // Made once; later calls change the width and settle the store again.
    if (!_screen) {
        CheckoutScreenController::Services services;
        services.container = app.container.get();
        services.syncTrigger = &trigger;
        services.recordFailure = [this](std::exception_ptr error) { failures << CrashReporter::textOf(error); };
        services.keyboard = appKeyboard ? HardwareKeyboard::instance() : &keyboard;
        services.scanClock = &scanClock;
        services.receipt = receipt;
        // The discount behind a gate that lets the cashier through.
        services.makeGate = [] { return std::make_unique<AnsweringGate>(true); };
        _screen = std::make_unique<CheckoutScreenController>(std::move(services));
        QObject::connect(_screen.get(), &CheckoutScreenController::snackBar,
                         [this](const QString& text, bool) { snacks << text; });
        // A stored cart is restored asynchronously. Acting earlier would mix a test's clicks with
        // the restore.
        waitFor([this] { return !_screen->flow().restoring(); });
    }
    _screen->setWide(wide);
    settleStore();
    return *_screen;
}

QString CheckoutScreenTest::product(const QString& name, qint64 price, std::optional<QString> barcode, bool tracked,
                                    qint64 stock, std::optional<QString> categoryId, bool active, bool soldOut)
{
    ProductDraft draft;
    draft.name = name;
    draft.price = price;
    draft.barcode = std::move(barcode);
    draft.tracked = tracked;
    draft.openingStock = stock;
    draft.categoryId = std::move(categoryId);
    draft.active = active;
    draft.soldOut = soldOut;
    const QString id = awaitFuture(dao().saveProduct(draft));
    // Without a screen there is no catalogue to wait for, so products saved before open() return
    // as soon as they are stored.
    if (_screen)
        waitFor([&] { return _screen->catalogue().product(id) != nullptr; });
    return id;
}

QString CheckoutScreenTest::category(const QString& name)
{
    return awaitFuture(dao().saveCategory(std::nullopt, name));
}

void CheckoutScreenTest::setBusinessMode(const QString& mode, qint64 taxRateBp, bool inclusive)
{
    ProfileUpdate update;
    update.name = QStringLiteral("Toko Maju");
    update.taxRateBp = taxRateBp;
    update.taxInclusive = inclusive;
    update.businessMode = mode;
    awaitFuture(dao().saveProfile(update));
    settleStore();
}

bool CheckoutScreenTest::waitFor(const std::function<bool()>& done, int ms)
{
    return QTest::qWaitFor(done, ms);
}

bool CheckoutScreenTest::settleStore()
{
    // Twice: rows that arrive may send one more read.
    for (int round = 0; round < 2; ++round) {
        QFuture<void> settled = dao().database().connection()->settled();
        if (!waitFor([&] { return settled.isFinished(); }))
            return false;
        // Shared rather than a local flag: if the wait times out, the queued call may still run
        // after this function has returned.
        auto reached = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
        if (!waitFor([reached] { return *reached; }))
            return false;
    }
    // Objects given to deleteLater() are gone when this returns, not at some later turn of the
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

} // namespace varnoq::testing
