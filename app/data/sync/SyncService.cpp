/*
 * Carries out sync runs between the local database and the cloud. A run makes up to maxPasses
 * passes while rows wait; a pass uploads images, exchanges rows with the server until neither side
 * has more or maxExchanges is reached, then fetches missing images and logos. A SyncException ends
 * the pass and becomes a failed status and report, while other errors that escape a pass reach the
 * caller of syncNow through its future. Image transfers that fail for other reasons than a 401
 * only park that image for a while, so one bad picture does not hold up the rows.
 */
#include "data/sync/SyncService.h"

#include "core/SyncException.h"
#include "data/images/PhotoEncoder.h"
#include "data/sync/FutureCoroutine.h"
#include "data/sync/wire/PushItem.h"

#include <algorithm>

namespace varnoq {

namespace {

const QString kMetaDemo = QStringLiteral("demo");
const QString kMetaStoreId = QStringLiteral("storeId");
const QString kMetaEpoch = QStringLiteral("epoch");
const QString kMetaUnlinked = QStringLiteral("unlinked");
const QString kMetaOwnerPinPrompt = QStringLiteral("ownerPinPrompt");
// This key and kLocalPromptDismissed are read with readLocal, the kMeta keys with readMeta; the
// two are not interchangeable.
const QString kServiceCursorKey = QStringLiteral("cursor");
const QString kLocalPromptDismissed = QStringLiteral("ownerPinPromptDismissed");

// The content type of a photo or logo file, by its lower-cased ending.
QString contentTypeOf(const QString& fileName)
{
    const QString name = fileName.toLower();
    if (name.endsWith(QLatin1String(".png")))
        return QStringLiteral("image/png");
    if (name.endsWith(QLatin1String(".webp")))
        return QStringLiteral("image/webp");
    if (name.endsWith(QLatin1String(".heic")))
        return QStringLiteral("image/heic");
    if (name.endsWith(QLatin1String(".heif")))
        return QStringLiteral("image/heif");
    // Any other ending, or none, counts as JPEG.
    return QStringLiteral("image/jpeg");
}

// A missing note, or one that is not a number in the range of qint64, gives 0, which asks for the
// entries from the start.
qint64 cursorOf(const std::optional<QString>& note)
{
    bool ok = false;
    const qint64 value = note ? note->toLongLong(&ok) : 0;
    return ok ? value : 0;
}

// Image transfers pass such an error on instead of parking the image, since the token is refused
// and further calls would fail too.
bool unauthorized(const SyncException& error)
{
    return error.status() == 401;
}

std::optional<QString> profileKeyOf(const std::optional<StoreProfileRow>& profile, LogoSlot slot)
{
    if (!profile)
        return std::nullopt;
    return slot == LogoSlot::shop ? profile->logoKey : profile->receiptLogoKey;
}

bool usableImage(const std::optional<QByteArray>& bytes)
{
    // Empty and oversized images count as unusable; one of exactly maxImageBytes is still taken.
    return bytes && !bytes->isEmpty() && bytes->size() <= SyncService::maxImageBytes;
}

} // namespace

// Without a clock the system one is used through a shared pointer with an empty deleter, because
// the service does not own it.
SyncService::SyncService(PosDao dao, SyncDao syncDao, std::shared_ptr<SyncGateway> gateway,
    std::shared_ptr<TokenStore> tokens, std::shared_ptr<ProductImageStore> imageStore,
    std::shared_ptr<LogoStore> logoStore, LogoManager logoManager, std::shared_ptr<const Clock> clock,
    QObject* parent)
    : QObject(parent)
    , _dao(std::move(dao))
    , _syncDao(std::move(syncDao))
    , _gateway(std::move(gateway))
    , _tokens(std::move(tokens))
    , _imageStore(std::move(imageStore))
    , _logoStore(std::move(logoStore))
    , _logoManager(std::move(logoManager))
    , _clock(clock ? std::move(clock) : std::shared_ptr<const Clock>(&Clock::system(), [](const Clock*) {}))
{
}

SyncService::~SyncService() = default;

// Only silences statusChanged. A run under way goes on, and status() may still change.
void SyncService::dispose()
{
    _disposed = true;
}

void SyncService::_publish(const SyncStatus& status)
{
    _status = status;
    if (!_disposed)
        emit statusChanged(_status);
}

// Tells whether an image may be tried now. It also changes state: an entry whose time has come is
// removed, so the next failure parks the image afresh.
bool SyncService::_imageReady(const QString& key)
{
    const auto found = _retryAfter.constFind(key);
    if (found == _retryAfter.constEnd())
        return true;
    if (_clock->now() < *found)
        return false;
    _retryAfter.remove(key);
    return true;
}

void SyncService::_deferImage(const QString& key)
{
    _retryAfter.insert(key, _clock->now().addMSecs(parkingMillis));
}

// Callers that arrive during a run share its future, so two runs do not overlap.
QFuture<SyncReport> SyncService::syncNow()
{
    if (_running)
        return *_running;
    auto run = _run();
    // A run that finished within the call has already cleared _running. Storing its future now
    // would hand that old result to later callers for good.
    if (!run.isFinished())
        _running = run;
    return run;
}

QFuture<SyncReport> SyncService::_run()
{
    SyncReport total { true };
    std::exception_ptr error;
    try {
        // Entries set aside by earlier runs get another chance first.
        co_await _syncDao.retryRejected();
        // A pass can leave rows behind, for instance when it reaches its exchange limit or when
        // rows are written meanwhile; the count after it decides on another.
        for (int pass = 0; pass < maxPasses; ++pass) {
            const SyncReport report = co_await _syncOnce();
            total.pushed += report.pushed;
            total.pulled += report.pulled;
            if (!report.ran || report.failed()) {
                // The counts of earlier passes stay in the total; only the outcome is taken from
                // the last one.
                total.ran = report.ran;
                total.errorMessage = report.errorMessage;
                total.errorCode = report.errorCode;
                break;
            }
            const qint64 waiting = co_await _dao.pendingPushCount();
            if (waiting == 0)
                break;
        }
    } catch (...) {
        error = std::current_exception();
    }
    // Cleared before the status goes out, so that a listener calling syncNow in answer to this
    // failure starts a new run.
    _running.reset();
    if (error) {
        // Not a cloud failure (a database error, say): the status must not
        // stay on "syncing", and the caller still receives the error.
        _publish(_status.failedWith(QStringLiteral("unknown"), QString()));
        std::rethrow_exception(error);
    }
    co_return total;
}

// Makes one pass. Without a store or its token, or in a demo store, it returns before any status
// is published, so a skipped run leaves the last status in place.
QFuture<SyncReport> SyncService::_syncOnce()
{
    const auto demo = co_await _dao.readMeta(kMetaDemo);
    if (demo == QStringLiteral("1"))
        co_return SyncReport::skipped();
    const auto storeId = co_await _dao.readMeta(kMetaStoreId);
    if (!storeId)
        co_return SyncReport::skipped();
    const auto token = co_await _tokens->readStoreToken(*storeId);
    if (!token)
        co_return SyncReport::skipped();

    _publish(_status.withPhase(SyncPhase::syncing));
    qint64 pushed = 0;
    qint64 pulled = 0;
    // The failure is carried out of the catch block because the steps that handle it use co_await,
    // which C++ does not allow inside a handler.
    std::optional<SyncException> failure;
    try {
        // Images go first, so that they are normally on the server before the rows naming them. A
        // parked image does not stop those rows from being sent.
        co_await _uploadPendingLogo(LogoSlot::shop, *token);
        co_await _uploadPendingLogo(LogoSlot::receipt, *token);
        co_await _uploadPendingImages(*token);

        std::optional<QString> epoch = co_await _dao.readMeta(kMetaEpoch);
        const auto cursorNote = co_await _dao.readLocal(kServiceCursorKey);
        qint64 cursor = cursorOf(cursorNote);
        bool bootstrapping = co_await _dao.bootstrapPending();
        if (bootstrapping)
            _publish(_status.withPhase(SyncPhase::bootstrapping));

        for (int exchange = 0; exchange < maxExchanges; ++exchange) {
            std::vector<PushItem> push;
            // A bootstrap request carries no local rows; the ones that wait go up in a later
            // exchange or pass.
            if (!bootstrapping) {
                push = co_await _syncDao.dirtyPushItems(maxPushItems);
            }
            SyncRequest request;
            request.epoch = epoch;
            request.cursor = cursor;
            request.push = push;
            request.bootstrap = bootstrapping;
            const SyncResponse reply = co_await _gateway->sync(request, *token);

            if (reply.regressed) {
                // Everything goes up again, and everything is pulled again
                // from the start of the server's sequence: entries that other
                // tills sent since it went back (up to its highest number)
                // would be skipped for good otherwise.
                co_await _syncDao.applyRegression(0, reply.epoch);
                // The local copies must follow what was just stored, as the next request is built
                // from them. Bootstrapping ends here too, so the next exchange reads the waiting
                // rows.
                cursor = 0;
                epoch = reply.epoch;
                bootstrapping = false;
                continue;
            }
            if (bootstrapping && reply.bootstrap) {
                co_await _syncDao.applyBootstrap(reply);
            } else {
                // The server answered a bootstrap request with an ordinary reply, so the pending
                // mark is removed and the reply is applied with an empty push.
                if (bootstrapping)
                    co_await _dao.clearBootstrap();
                co_await _syncDao.applySyncResponse(reply, push);
                pushed += qint64(push.size());
            }
            // Rejected entries count as received too.
            pulled += qint64(reply.entries.size() + reply.rejected.size());
            // The apply stored the cursor, epoch, usage and last sync time
            // with the entries.
            cursor = reply.cursor;
            epoch = reply.epoch;
            // After a push there may be further rows beyond maxPushItems, so one more exchange
            // looks. With 2 batches waiting and no news from the server, the third exchange pushes
            // nothing and ends the loop.
            if (!push.empty() || reply.hasMore) {
                bootstrapping = false;
                continue;
            }
            break;
        }

        // These steps come after the exchanges because they compare local state with the owner
        // lock, products and profile that may just have been pulled.
        co_await _syncOwnerPinPrompt();
        co_await _downloadMissingImages(*token);
        co_await _syncLogo(LogoSlot::shop, *token);
        co_await _syncLogo(LogoSlot::receipt, *token);
    } catch (const SyncException& e) {
        failure = e;
    }

    if (failure) {
        const QString& code = failure->code();
        // Only these two codes unlink the store. Another 401 keeps the token, so a later run tries
        // again with it. With the token deleted, later passes end as skipped.
        if (failure->status() == 401
            && (code == QLatin1String("till_revoked") || code == QLatin1String("store_deleted"))) {
            co_await _tokens->deleteStoreToken(*storeId);
            co_await _dao.writeMeta(kMetaUnlinked, QStringLiteral("1"));
        }
        _publish(_status.failedWith(code, failure->message()));
        // Exchanges applied before the failure remain in the database, so their counts are
        // reported.
        co_return SyncReport { true, pushed, pulled, failure->message(), code };
    }
    _publish(SyncStatus::idleStatus());
    co_return SyncReport { true, pushed, pulled };
}

// The token is taken by value, here and in the coroutines below, because a reference could dangle
// once the coroutine has been suspended.
QFuture<void> SyncService::_uploadPendingImages(QString token)
{
    const auto products = co_await _dao.productsPendingImageUpload();
    for (const auto& product : products) {
        if (!product.imageKey || !product.imageFile)
            continue;
        const QString key = *product.imageKey;
        if (!_imageReady(key))
            continue;
        const auto bytes = co_await _imageStore->bytes(product.imageFile);
        // A file that gives no bytes is passed over without parking, so the next pass looks for it
        // again.
        if (!bytes)
            continue;
        bool sent = true;
        try {
            co_await _gateway->uploadImage(*bytes, contentTypeOf(*product.imageFile), key, token);
        } catch (const SyncException& e) {
            if (unauthorized(e))
                throw;
            sent = false;
        }
        if (!sent) {
            _deferImage(key);
            continue;
        }
        _retryAfter.remove(key);
        // Marked only after the upload succeeded; a failure between the two means the image is
        // sent once more under the same key.
        co_await _dao.markImageUploaded(product.id);
    }
}

// Sends the logo of one slot if the profile still names the local one. What was uploaded is
// remembered as a key and not as a flag, so a new logo differs from it and goes up without any
// reset.
QFuture<void> SyncService::_uploadPendingLogo(LogoSlot slot, QString token)
{
    const auto localKey = co_await _dao.readMeta(slot.contentKey());
    if (!localKey || localKey->isEmpty())
        co_return;
    const auto profile = co_await _dao.profileOnce();
    if (profileKeyOf(profile, slot) != localKey)
        co_return; // replaced or removed elsewhere
    const auto uploaded = co_await _dao.readMeta(slot.uploadedKey());
    if (uploaded == localKey)
        co_return;
    if (!_imageReady(*localKey))
        co_return;
    const auto file = co_await _dao.readMeta(slot.fileKey());
    if (!file)
        co_return;
    const auto bytes = co_await _logoStore->bytes(file);
    if (!bytes)
        co_return;
    bool sent = true;
    try {
        co_await _gateway->uploadImage(*bytes, contentTypeOf(*file), *localKey, token);
    } catch (const SyncException& e) {
        if (unauthorized(e))
            throw;
        sent = false;
    }
    if (!sent) {
        _deferImage(*localKey);
        co_return;
    }
    _retryAfter.remove(*localKey);
    co_await _dao.writeMeta(slot.uploadedKey(), *localKey);
}

// Parks the image itself when it returns none, so callers only have to skip it.
QFuture<std::optional<QByteArray>> SyncService::_download(QString key, QString token)
{
    // None: parked (no such image, an unusable one, or a failed transfer).
    std::optional<QByteArray> bytes;
    bool failed = false;
    try {
        bytes = co_await _gateway->downloadImage(key, token);
    } catch (const SyncException& e) {
        if (unauthorized(e))
            throw;
        failed = true;
    }
    if (failed || !usableImage(bytes)) {
        _deferImage(key);
        co_return std::nullopt;
    }
    co_return bytes;
}

QFuture<void> SyncService::_downloadMissingImages(QString token)
{
    const auto products = co_await _dao.productsMissingImage();
    for (const auto& product : products) {
        if (!product.imageKey)
            continue;
        const QString key = *product.imageKey;
        if (!_imageReady(key))
            continue;
        const auto bytes = co_await _download(key, token);
        if (!bytes)
            continue;
        bool stored = true;
        try {
            const QString name = co_await _imageStore->importBytes(*bytes, photoSuffix(*bytes));
            co_await _dao.setProductImageFile(product.id, name);
        } catch (...) {
            // Failures to store the file or to note its name are parked as well, so that they end
            // neither the loop nor the pass.
            stored = false;
        }
        if (!stored) {
            _deferImage(key);
            continue;
        }
        _retryAfter.remove(key);
    }
}

// Brings the local logo in line with the profile, which wins: a different key is downloaded and
// adopted, and an empty or missing key clears the local logo.
QFuture<void> SyncService::_syncLogo(LogoSlot slot, QString token)
{
    const auto profile = co_await _dao.profileOnce();
    const auto profileKey = profileKeyOf(profile, slot);
    const auto localKey = co_await _dao.readMeta(slot.contentKey());
    const auto file = co_await _dao.readMeta(slot.fileKey());
    if (profileKey && !profileKey->isEmpty()) {
        // A matching key alone is not enough; without a local file the logo is fetched again.
        if ((profileKey == localKey && file) || !_imageReady(*profileKey))
            co_return;
        const auto bytes = co_await _download(*profileKey, token);
        if (!bytes)
            co_return;
        bool stored = true;
        try {
            const QString name = co_await _logoStore->importBytes(*bytes, photoSuffix(*bytes));
            co_await _logoManager.adopt(slot, name, *profileKey);
        } catch (...) {
            stored = false;
        }
        if (!stored) {
            _deferImage(*profileKey);
            co_return;
        }
        _retryAfter.remove(*profileKey);
    } else if (localKey || file) {
        co_await _logoManager.clearLocal(slot);
    }
}

// Asks for an owner PIN while there is no owner lock, and withdraws the request once one exists,
// whether set here or pulled. A dismissal only keeps the flag from being written; it does not
// remove one already set.
QFuture<void> SyncService::_syncOwnerPinPrompt()
{
    const auto lock = co_await _dao.ownerLockOnce();
    if (lock) {
        co_await _dao.deleteMeta(kMetaOwnerPinPrompt);
        co_return;
    }
    const auto dismissed = co_await _dao.readLocal(kLocalPromptDismissed);
    if (!dismissed)
        co_await _dao.writeMeta(kMetaOwnerPinPrompt, QStringLiteral("1"));
}

} // namespace varnoq
