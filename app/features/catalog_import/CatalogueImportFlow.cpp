/*
 * Leads one person through importing a product file, as a chain of coroutines. run() starts
 * start(), which checks access, shows the introduction if it has not been accepted before, and
 * then repeats pickAndImport() for as long as that returns true. One round picks and loads a file,
 * takes a snapshot of the products, shows the review page and the report, and triggers a sync. The
 * page can disappear during a wait, so mounted() is checked again before the next step uses the
 * host.
 */
#include "features/catalog_import/CatalogueImportFlow.h"

#include "core/CashierPermission.h"
#include "core/UiThread.h"
#include "data/db/StockedProduct.h"
#include "data/import/ImportContext.h"
#include "data/sync/FutureCoroutine.h"
#include "data/sync/SyncTrigger.h"
#include "features/auth/SheetHost.h"
#include "features/catalog_import/ImportFilePicker.h"
#include "features/catalog_import/ImportFileStep.h"
#include "features/catalog_import/ImportIntroSheetController.h"
#include "features/catalog_import/ImportReportController.h"
#include "features/catalog_import/ImportReviewController.h"
#include "features/catalog_import/ImportSheets.h"
#include "features/session/AccessGate.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QPointer>
#include <QPromise>
#include <QTimer>
#include <stdexcept>

namespace varnoq {

CatalogueImportFlow::CatalogueImportFlow(Services services, QObject* parent)
    : QObject(parent)
    , _s(std::move(services))
{ }

bool CatalogueImportFlow::mounted() const
{
    return _s.host && _s.host->mounted();
}

// The message is dropped when the page is gone, as there is nowhere left to show it.
void CatalogueImportFlow::refuse(const QString& text)
{
    if (mounted())
        _s.host->showSnackBar(text, true);
}

void CatalogueImportFlow::run()
{
    // The flow may be destroyed before the continuation runs, so the lambdas hold a QPointer and
    // not this. Success and failure both emit finished(); without the second branch a failed
    // import would never report its end.
    QPointer<CatalogueImportFlow> self(this);
    start()
        .then(uiThread(),
              [self] {
                  if (self)
                      emit self->finished();
              })
        .onFailed(uiThread(), [self] {
            qWarning("catalogue import ended by a failure");
            if (self)
                emit self->finished();
        });
}

// Turns a live query into a single answer: the first value, error or closing settles the future,
// and the query then deletes itself. Only the product rows are copied; the stock figures are left
// out.
QFuture<QList<ProductRow>> CatalogueImportFlow::productSnapshot(const PosDao& dao)
{
    auto promise = std::make_shared<QPromise<QList<ProductRow>>>();
    promise->start();
    QFuture<QList<ProductRow>> future = promise->future();
    // release() gives up the unique_ptr's ownership; from here on settle is what frees the query.
    auto* query = dao.watchProductsWithStock().release();
    const auto settle = [promise, query](std::exception_ptr error) {
        // Several signals can arrive before the deferred deletion takes effect; only the first may
        // fill the promise.
        if (promise->future().isFinished())
            return;
        if (error) {
            promise->setException(error);
        } else {
            QList<ProductRow> rows;
            rows.reserve(qsizetype(query->value()->size()));
            for (const StockedProduct& product : *query->value())
                rows.append(product.product());
            promise->addResult(rows);
        }
        promise->finish();
        // Deferred because settle can run inside one of the query's own signals, where deleting it
        // directly would destroy the sender.
        query->deleteLater();
    };
    QObject::connect(query, &LiveQueryBase::changed, query, [query, settle] {
        if (query->value())
            settle(nullptr);
    });
    QObject::connect(query, &LiveQueryBase::failed, query, [query, settle] {
        // The fallback matters: a null error would make settle take the success path and read a
        // value that may not exist.
        settle(query->error() ? query->error()
                              : std::make_exception_ptr(std::runtime_error("products could not be read")));
    });
    // Without this a store closed during the wait would leave the coroutine suspended for good.
    QObject::connect(query, &LiveQueryBase::closed, query,
        [settle] { settle(std::make_exception_ptr(std::runtime_error("store closed"))); });
    // Checked after connecting: a value that was there from the start may bring no further signal.
    if (query->value())
        settle(nullptr);
    return future;
}

QFuture<void> CatalogueImportFlow::start()
{
    const bool allowed = co_await _s.gate->requireCashierAccess(CashierPermission::catalog);
    if (!allowed || !mounted())
        co_return;
    // Only the presence of the entry counts, not its text. It is written after a yes, so
    // dismissing the introduction ends the flow and shows it again next time.
    const std::optional<QString> seen = co_await _s.system.readMeta(QString::fromLatin1(kIntroSeenEntry));
    if (!seen) {
        if (!mounted())
            co_return;
        const QVariant answer = co_await showImportSheet(
            *_s.host, QStringLiteral("ImportIntroSheet"), new ImportIntroSheetController(_s.strings));
        if (!answer.isValid() || !answer.toBool() || !mounted())
            co_return;
        co_await _s.system.writeMeta(QString::fromLatin1(kIntroSeenEntry), QStringLiteral("1"));
        if (!mounted())
            co_return;
    }
    // The next file goes straight to the picker: no second check, no introduction.
    while (mounted()) {
        const bool another = co_await pickAndImport();
        if (!another)
            break;
    }
}

// Returns true only when the report's answer asks for another file. Cancelling, a refused file or
// a vanished page give false, which ends the loop in start().
QFuture<bool> CatalogueImportFlow::pickAndImport()
{
    std::optional<QString> path;
    // Keeps a failed picker apart from a cancelled one: the failure is reported, the cancel ends
    // quietly.
    bool pickerFailed = false;
    try {
        path = co_await _s.picker->pickCsvFile();
    } catch (...) {
        pickerFailed = true;
    }
    if (pickerFailed) {
        refuse(_s.strings->importFileUnreadable());
        co_return false;
    }
    if (!path || !mounted())
        co_return false;

    ImportFileStep::Outcome loaded = ImportFileStep::load(*path, *_s.strings);
    if (!loaded.file) {
        refuse(loaded.refusal);
        co_return false;
    }
    if (!mounted())
        co_return false;

    const QList<ProductRow> products = co_await productSnapshot(_s.dao);
    if (!mounted())
        co_return false;
    ImportContext context = ImportContext::of(products, _s.foodAndBeverage && _s.foodAndBeverage());

    ImportFile& file = *loaded.file;
    // The document is moved out of the loaded file, so it must not be read from there afterwards.
    auto* review = new ImportReviewController({ _s.host, _s.dao, _s.storeCategoryNames, _s.strings }, file.fileKey,
        std::move(file.document), file.name, std::move(context), this);
    // The controller can be destroyed while its page is open, so it is checked before use.
    QPointer<ImportReviewController> page(review);
    const QVariant pageAnswer = co_await _s.host->showPage(importQmlUrl(QStringLiteral("ImportReviewScreen")), review);
    std::optional<ImportOutcome> outcome;
    if (page) {
        // An invalid answer means the page was left without a result. The outcome is copied out
        // here because the controller is deleted soon after, while the report still needs it.
        if (pageAnswer.isValid())
            outcome = page->outcome();
        // It still shows while the page slides away.
        QTimer::singleShot(1000, page.data(), &QObject::deleteLater);
    }
    if (!outcome || !mounted())
        co_return false;

    const QVariant reportAnswer = co_await showImportSheet(*_s.host, QStringLiteral("ImportReportSheet"),
        new ImportReportController(*outcome, _s.host, _s.dao, _s.strings));
    if (!mounted())
        co_return false;
    // What the import wrote, as far as an undo left it, goes out with one sync.
    if (_s.sync)
        _s.sync->trigger();
    co_return reportAnswer.isValid() && reportAnswer.toBool();
}

} // namespace varnoq
