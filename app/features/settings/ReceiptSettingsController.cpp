/*
 * Drives the receipt settings page. Live queries on the stored entries and the profile keep the
 * fields current, and renderSample redraws the preview whenever the sample, profile, columns or
 * picked logo change. The sample is loaded once, as the newest sale or a made-up one, and nothing
 * is drawn until both it and the profile are present. Column choices show before they are stored,
 * while footer edits are saved after a pause in typing or when the page closes. Logo changes pass
 * through _busy, so only one runs at a time.
 */
#include "features/settings/ReceiptSettingsController.h"

#include "core/printing/ReceiptPrinting.h"
#include "core/receipt/ReceiptText.h"
#include "data/images/PhotoEncoder.h"
#include "data/sync/FutureCoroutine.h"
#include "features/auth/SheetHost.h"
#include "features/settings/PrinterSheetController.h"
#include "features/settings/ReceiptLogoTipsController.h"
#include "features/history/ReceiptPaperController.h"
#include "features/history/SaleReceiptPrinting.h"
#include "features/shell/ShellStrings.h"
#include "features/shell/ShellTimers.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QPromise>

namespace varnoq {

namespace {

// Writes the footer when it differs from the stored one (an absent footer
// counts as empty); the rest of the profile stays as stored. Not bound to
// the page, so a save started as the page closes still lands.
QFuture<void> saveFooterText(PosDao dao, std::function<void()> triggerSync, QString text)
{
    const QString trimmed = text.trimmed();
    const std::optional<StoreProfileRow> profile = co_await dao.profileOnce();
    // Without a profile there is nothing to update, and an unchanged footer causes neither a write
    // nor a sync.
    if (!profile || profile->footer.value_or(QString()) == trimmed)
        co_return;
    // The other fields are copied from the profile just read, so a footer edit writes back what is
    // stored rather than blanks.
    ProfileUpdate update;
    update.name = profile->name;
    update.address = profile->address;
    update.phone = profile->phone;
    // A footer of blanks only is stored as absent, which the comparison above treats as equal to
    // empty.
    update.footer = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    update.currency = profile->currency;
    update.taxRateBp = profile->taxRateBp;
    update.taxInclusive = profile->taxInclusive;
    co_await dao.saveProfile(update);
    if (triggerSync)
        triggerSync();
}

QString textOf(const std::optional<QString>& v)
{
    return v.value_or(QString());
}

} // namespace

ReceiptSettingsController::ReceiptSettingsController(SettingsServices services, SheetHost& host, QObject* parent)
    : SheetController(parent), _services(std::move(services)), _host(host), _text(fixedTextsOf(*_services.strings))
{
    const SystemDao system = _services.system();
    const PosDao dao = _services.pin.dao();
    const ReceiptSources sources = _services.receipts();
    ReceiptPaperController::Services paper{dao, _services.strings};
    paper.storedLogoBytes = sources.logoBytes;
    if (const auto cache = sources.logoCache)
        paper.raster = [cache](const QByteArray& bytes, int dots) { return cache->raster(bytes, dots); };
    // Must exist before the subscriptions below, because their callbacks reach it directly or
    // through renderSample. The parent deletes it.
    _paper = new ReceiptPaperController(paper, this);
    _columnsEntry = system.watchMeta(QString::fromLatin1(SystemDao::keyReceiptColumns));
    _columnsEntry->subscribe(this, [this](const std::optional<QString>& v) {
        // Only the exact text "48" selects 48 columns; a missing or different entry means 32.
        _storedColumns = v && *v == QLatin1String("48") ? 48 : 32;
        emit changed();
        renderSample();
    });
    _autoPrintEntry = system.watchMeta(QString::fromLatin1(SystemDao::keyAutoPrint));
    _autoPrintEntry->subscribe(this, [this](const std::optional<QString>& v) {
        // Auto print is on unless the entry is exactly "0", so a missing entry means on.
        _autoPrint = !(v && *v == QLatin1String("0"));
        emit changed();
    });
    _printerEntry = system.watchMeta(QString::fromLatin1(SystemDao::keyPrinterAddress));
    _printerEntry->subscribe(this, [this](const std::optional<QString>& v) {
        _printerAddress = textOf(v);
        emit changed();
    });
    _receiptLogoMeta = dao.watchMeta(QStringLiteral("receiptLogo"));
    _receiptLogoMeta->subscribe(this, [this](const std::optional<QString>& v) {
        _receiptLogo = textOf(v);
        emit changed();
        _paper->logoNamesChanged();
    });
    _shopLogoMeta = dao.watchMeta(QStringLiteral("shopLogo"));
    _shopLogoMeta->subscribe(this, [this](const std::optional<QString>& v) {
        _shopLogo = textOf(v);
        emit changed();
        _paper->logoNamesChanged();
    });
    _profileQuery = dao.watchProfile();
    _profileQuery->subscribe(this, [this](const StoreProfileRow& row) {
        _profile = row;
        // Only the first row fills the field. Later rows, including the one caused by our own
        // save, must not overwrite what is being typed; setFooter sets the flag too, so early
        // typing also wins.
        if (!_footerLoaded) {
            _footerLoaded = true;
            _footer = textOf(row.footer);
        }
        emit changed();
        renderSample();
    });
    (void)loadSample();
}

ReceiptSettingsController::~ReceiptSettingsController()
{
    // The timer's callback captures this, so it must not fire after destruction.
    cancelFooterTimer();
}

int ReceiptSettingsController::columns() const
{
    return _pendingColumns.value_or(_storedColumns);
}

bool ReceiptSettingsController::ownLogo() const
{
    // _logoPreview has three states: unset leaves the decision to the stored name, empty bytes
    // mean the logo was removed here, and other bytes are a logo picked here.
    return _logoPreview ? !_logoPreview->isEmpty() : !_receiptLogo.isEmpty();
}

QString ReceiptSettingsController::logoDescription() const
{
    if (ownLogo())
        return _services.strings->setReceiptOwnLogo();
    return hasShopLogo() ? _services.strings->setReceiptShopLogo() : _services.strings->setReceiptNoLogo();
}

QString ReceiptSettingsController::pickLabel() const
{
    if (ownLogo())
        return _services.strings->setReceiptLogoChange();
    return hasShopLogo() ? _services.strings->setReceiptUseOwnLogo() : _services.strings->setLogoAdd();
}

QString ReceiptSettingsController::removeLabel() const
{
    if (!ownLogo())
        return {};
    // Removing the own logo uncovers the shop logo if there is one, so the label says which of the
    // two will happen.
    return hasShopLogo() ? _services.strings->setReceiptUseShopLogo() : _services.strings->setLogoRemove();
}

QString ReceiptSettingsController::sampleState() const
{
    if (!_sampleDone)
        return QStringLiteral("loading");
    // A failed load and a missing profile both end as "empty".
    return _sample && _profile ? QStringLiteral("ready") : QStringLiteral("empty");
}

QObject* ReceiptSettingsController::paper() const
{
    return _paper;
}

void ReceiptSettingsController::renderSample()
{
    if (!_sample || !_profile)
        return;
    ReceiptPaperController::RenderInput input{_sample->sale, columns(), _sample->items};
    // A logo just picked here; otherwise (also after a removal) the stored
    // one, which the paper loads itself.
    if (_logoPreview && !_logoPreview->isEmpty())
        input.logoBytes = _logoPreview;
    // The preview takes the stored footer, not the text in the field, so typing appears on the
    // paper only once the save has come back through the profile query.
    input.footer = _profile->footer;
    _paper->render(input);
}

QFuture<void> ReceiptSettingsController::loadSample()
{
    const PosDao dao = _services.pin.dao();
    try {
        // The newest sale, voided ones included; at most 8 s for the first answer.
        _sales = dao.watchSales(1);
        auto first = std::make_shared<QPromise<std::optional<SaleView>>>();
        first->start();
        auto settled = std::make_shared<bool>(false);
        // The first answer, a query failure and the time limit compete here. exchange lets the
        // first one through and turns the rest into no-ops, so the promise is finished exactly
        // once.
        auto settle = [first, settled](std::optional<SaleView> sale, bool ok) {
            if (std::exchange(*settled, true))
                return;
            if (ok)
                first->addResult(std::move(sale));
            else
                first->setException(std::make_exception_ptr(std::runtime_error("no sales in time")));
            first->finish();
        };
        _sales->subscribe(this, [settle](const std::vector<SaleView>& sales) {
            // An empty list is a valid answer, a store without sales, and leads to the made-up
            // sale. A failure or timeout throws at the await instead.
            settle(sales.empty() ? std::nullopt : std::optional<SaleView>(sales.front()), true);
        });
        connect(_sales.get(), &LiveQueryBase::failed, this, [settle] { settle(std::nullopt, false); });
        const int timer = _services.timers->start(sampleLimitMs, [settle] { settle(std::nullopt, false); });
        const std::optional<SaleView> newest = co_await first->future();
        _services.timers->cancel(timer);
        // One answer is enough; dropping the live query keeps later sales from reaching this
        // callback.
        _sales.reset();
        if (newest) {
            const std::vector<SaleItemRow> items = co_await dao.saleItems(newest->sale().id);
            _sample = ReceiptSample{*newest, QList<SaleItemRow>(items.begin(), items.end())};
        } else {
            const std::optional<StoreProfileRow> profile = co_await dao.profileOnce();
            // Without a profile _sample stays unset and the page shows its empty state.
            if (profile)
                _sample = dummyReceiptSample(*_services.strings, *profile,
                                             PosDao::isoUtc(QDateTime::currentDateTimeUtc()));
        }
    } catch (...) {
        _sample.reset();
    }
    // Set after a failure as well, otherwise sampleState would stay at "loading".
    _sampleDone = true;
    emit changed();
    renderSample();
}

QFuture<void> ReceiptSettingsController::setColumnsNow(int value)
{
    // Only the two supported widths pass; other values are ignored without a message.
    if (value != 32 && value != 48)
        co_return;
    // columns() prefers this value while the write runs. With 32 stored and 48 chosen, the preview
    // switches to 48 at once and falls back to 32 if the write fails.
    _pendingColumns = value;
    emit changed();
    renderSample();
    try {
        co_await _services.system().writeMeta(QString::fromLatin1(SystemDao::keyReceiptColumns), QString::number(value));
    } catch (...) {
        emit message(_services.strings->errorGeneric());
    }
    // The stored value shows again (the new one, or the old after a failure).
    _pendingColumns.reset();
    emit changed();
    renderSample();
}

QFuture<void> ReceiptSettingsController::setAutoPrintNow(bool on)
{
    try {
        co_await _services.system().writeMeta(QString::fromLatin1(SystemDao::keyAutoPrint),
                                              on ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (...) {
        // _autoPrint was not touched, as only the subscription sets it. The signal makes bound
        // controls read the stored value again.
        emit changed();
        emit message(_services.strings->errorGeneric());
    }
}

void ReceiptSettingsController::cancelFooterTimer()
{
    // 0 stands for no timer waiting; close relies on that too.
    if (_footerTimer && _services.timers)
        _services.timers->cancel(_footerTimer);
    _footerTimer = 0;
}

void ReceiptSettingsController::setFooter(const QString& text)
{
    if (text == _footer)
        return;
    _footer = text;
    _footerLoaded = true;
    emit changed();
    // Each edit restarts the delay, so a run of keystrokes ends in one save.
    cancelFooterTimer();
    _footerTimer = _services.timers->start(footerDelayMs, [this] {
        // The timer has fired, so its id is cleared before saving and not cancelled later.
        _footerTimer = 0;
        (void)saveFooter();
    });
}

QFuture<void> ReceiptSettingsController::saveFooter()
{
    cancelFooterTimer();
    QPointer<ReceiptSettingsController> self(this);
    // Held separately because the page may be gone when the save finishes.
    const auto strings = _services.strings;
    QFuture<void> saved = saveFooterText(_services.pin.dao(), _services.pin.triggerSync, _footer);
    return saved.then(QCoreApplication::instance(), [self, strings](QFuture<void> done) {
        try {
            // Already finished at this point, so this only rethrows a stored failure.
            done.waitForFinished();
        } catch (...) {
            // The typed text stays in the field.
            if (self && self->_open)
                emit self->message(strings->errorGeneric());
        }
    });
}

void ReceiptSettingsController::close()
{
    // A waiting timer means typed text not yet saved, so it is saved now. A failure that arrives
    // after _open turns false is not announced.
    if (_footerTimer)
        (void)saveFooter();
    _open = false;
    emit closeRequested(QVariant());
}

QFuture<void> ReceiptSettingsController::pickLogoNow()
{
    // Shared with removeLogoNow, so a pick and a removal cannot overlap.
    if (_busy)
        co_return;
    _busy = true;
    emit changed();
    try {
        const std::optional<QString> path = co_await _services.pickImage();
        // No path means nothing was picked: the logo stays and no message appears.
        if (path) {
            const StoredPhoto photo = shopLogo(readPictureFile(*path));
            co_await _services.logos()->save(LogoSlot::receipt, photo);
            if (_services.pin.triggerSync)
                _services.pin.triggerSync();
            // Set only after the save succeeded, so the preview never shows a logo that was not
            // stored. It holds the encoded bytes that were saved, not the original file.
            _logoPreview = photo.bytes;
            renderSample();
        }
    } catch (...) {
        emit message(_services.strings->setPhotoFailed());
    }
    _busy = false;
    emit changed();
}

QFuture<void> ReceiptSettingsController::removeLogoNow()
{
    if (_busy)
        co_return;
    _busy = true;
    emit changed();
    try {
        // Once this succeeds the preview becomes empty rather than unset, so ownLogo turns false
        // even while _receiptLogo still holds the old name.
        co_await _services.logos()->remove(LogoSlot::receipt);
        // Shows what receipts carry now: the shop logo, else none.
        _logoPreview = QByteArray();
        renderSample();
    } catch (...) {
        emit message(_services.strings->errorGeneric());
    }
    _busy = false;
    emit changed();
}

QFuture<void> ReceiptSettingsController::testPrintNow()
{
    // Address and sample are copied because subscriptions may change the members during the awaits
    // below.
    const QString address = _printerAddress;
    if (address.isEmpty() || !_sampleDone || !_sample)
        co_return;
    const ReceiptSample sample = *_sample;
    const ReceiptSources sources = _services.receipts();
    try {
        // Width and profile are read from storage, so the test prints with the saved settings even
        // while a column choice is still pending.
        const int width = co_await sources.system.receiptColumns();
        const std::optional<StoreProfileRow> profile = co_await sources.dao.profileOnce();
        if (!profile)
            co_return;
        const std::optional<ReceiptLogo> logo = co_await loadReceiptLogo(sources, width);
        const QString text = buildReceiptText(width, sample.items, *_services.strings, *profile, sample.sale.sale(),
                                              sample.sale.voided());
        co_await printReceiptText(text, address, logo, *sources.spooler);
    } catch (const std::exception& error) {
        emit message(printerErrorText(*_services.strings, error));
    }
}

QObject* ReceiptSettingsController::createPrinterSheet()
{
    const ReceiptSources sources = _services.receipts();
    // Created without a parent, so this controller does not delete the sheet; the same holds for
    // the tips sheet.
    return new PrinterSheetController(sources.system, *sources.spooler, _services.strings);
}

QObject* ReceiptSettingsController::createTipsSheet()
{
    return new ReceiptLogoTipsController(_services.strings);
}

} // namespace varnoq
