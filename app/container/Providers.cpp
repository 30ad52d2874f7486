/*
 * Declares the values the application shares and, through ref.watch, the graph between them. The
 * system database and the first store session are supplied from outside and have to be there
 * before the values built on them are read. The session, or a running demo, gives the active
 * database; that gives the dao, and the dao feeds the live store queries and the sync objects.
 * Replacing the session or the demo database therefore re-opens the store's values in one pass,
 * while values built on the system database stay. Settable values hold interface state such as the
 * history filter.
 */
#include "container/Providers.h"

#include "container/Container.h"
#include "container/LiveValues.h"
#include "core/LocalDays.h"
#include "core/LowStockThreshold.h"
#include "data/demo/DemoDatabase.h"
#include "data/demo/DemoDatabaseProvider.h"
#include "data/demo/DemoSessionController.h"
#include "data/session/SecureTokenStore.h"
#include "container/StoreSessionController.h"
#include "data/backup/PluginFilePicker.h"
#include "varnoq_l10n/AppLocalizationsId.h"
#include "data/backup/PluginShareSheet.h"
#include "data/update/AppUpdaterIo.h"
#include "data/update/UpdateController.h"
#include "platform/UiEngine.h"
#include "core/CrashReporter.h"
#include "data/api/ApiClient.h"
#include "data/db/LastErrorWriter.h"
#include "data/sync/HttpSyncGateway.h"
#include "ui/theme/BrandColor.h"

#include <QCoreApplication>
#include <algorithm>
#include <QDateTime>
#include <QDir>

namespace varnoq {

namespace {

using OptText = std::optional<QString>;

QString supportFolder()
{
    return SystemDatabase::applicationSupportFolder();
}

// A store meta entry of the active store, as a live value (none while absent).
AsyncValue<OptText> storeMeta(ValueRef& ref, const char* key)
{
    // Watching daoProvider ties the query to the active store: after a store swap or a demo start
    // the value is made again over the new dao.
    return liveValue<OptText>(ref, ref.watch(daoProvider).watchMeta(QString::fromLatin1(key)));
}

// A system entry, as a live value (none while absent).
AsyncValue<OptText> systemEntry(ValueRef& ref, const char* key)
{
    // These entries sit in the supplied system database, so a swap of the active store does not
    // re-open them.
    return liveValue<OptText>(ref, ref.watch(systemDaoProvider).watchMeta(QString::fromLatin1(key)));
}

// The text of a live entry, none while loading or absent.
OptText textOf(const AsyncValue<OptText>& value)
{
    // There are two layers of none: the outer one means no result yet, the inner one that the
    // entry is absent. Readers that treat both alike use this.
    return value.value ? *value.value : std::nullopt;
}

QVariant variantOfText(const AsyncValue<OptText>& value)
{
    const OptText text = textOf(value);
    return text ? QVariant(*text) : QVariant();
}

template <class T>
QVariant variantOfPlain(const AsyncValue<T>& value)
{
    // The last value still shows while a query is re-opened or after it failed, because liveValue
    // carries it over in both cases.
    return value.value ? QVariant::fromValue(*value.value) : QVariant();
}


// What runs before a store swap closes the current database: the scheduler
// stops and a sync run in progress is awaited.
std::function<QFuture<void>()> beforeStoreClose(Container& container)
{
    QPointer<Container> c(&container);
    return [c]() -> QFuture<void> {
        if (!c)
            return QtFuture::makeReadyFuture();
        // isMade is asked first, because a read would make the scheduler merely to stop it; the
        // same goes for the service below.
        if (c->isMade(syncSchedulerProvider))
            c->read(syncSchedulerProvider)->stop();
        if (!c->isMade(syncServiceProvider))
            return QtFuture::makeReadyFuture();
        const std::optional<QFuture<SyncReport>> running = c->read(syncServiceProvider)->running();
        if (!running)
            return QtFuture::makeReadyFuture();
        // Whatever the run ends with, the swap goes on after it.
        QFuture<SyncReport> run = *running;
        // The continuation takes the future and does not ask for its result, so an exception from
        // the run does not pass into the future returned here.
        return run.then([](QFuture<SyncReport>) {});
    };
}

} // namespace

// --- Databases and store session ---------------------------------------

const Provider<SystemDatabase> systemDatabaseProvider("systemDatabaseProvider", ValueKind::Supplied,
    [](ValueRef&) -> SystemDatabase { throw ContainerError(QStringLiteral("systemDatabaseProvider must be overridden")); });

const Provider<StoreSession> initialStoreSessionProvider("initialStoreSessionProvider", ValueKind::Supplied,
    [](ValueRef&) -> StoreSession {
        throw ContainerError(QStringLiteral("initialStoreSessionProvider must be overridden"));
    });

// None means that no demo database is in use. demoModeProvider writes it, and a database here
// takes precedence over the store session in activeDatabaseProvider.
const Provider<std::optional<PosDatabase>> demoDatabaseProvider("demoDatabaseProvider", ValueKind::Settable,
    [](ValueRef&) { return std::optional<PosDatabase>(); });

// True while the demo runs. This value has to be made for the demo database to reach
// demoDatabaseProvider, because the connection between them is set up here.
const Provider<bool> demoModeProvider("demoModeProvider", ValueKind::Controller,
    [](ValueRef& ref) {
        // The controller publishes the demo database through its own holder;
        // the container's settable value follows the holder.
        auto* published = new DemoDatabaseProvider();
        auto* controller = new DemoSessionController(published, DemoDatabase::inApplicationSupport());
        // Parented so that it is deleted together with the controller.
        published->setParent(controller);
        Container* container = &ref.container();
        // The receiver is the container rather than the value's context, which teardown resets
        // before it deletes the controller.
        QObject::connect(published, &DemoDatabaseProvider::demoDatabaseChanged, container, [container, published] {
            container->set(demoDatabaseProvider, published->demoDatabase());
        });
        auto set = ref.setter<bool>();
        QObject::connect(controller, &DemoSessionController::runningChanged, ref.context(), [set](bool running) {
            set(running);
        });
        ref.setController(controller);
        return false;
    });

// Starts from the supplied session; later sessions come from the controller through the setter,
// and the databases and daos built on this value follow.
const Provider<StoreSession> storeSessionProvider("storeSessionProvider", ValueKind::Controller,
    [](ValueRef& ref) {
        auto set = ref.setter<StoreSession>();
        auto* controller = new StoreSessionController(ref.container(), [set](StoreSession session) { set(session); });
        // Syncing has to end before the old database closes, so the controller gets the hook that
        // stops the scheduler and waits for a run.
        controller->setBeforeClose(beforeStoreClose(ref.container()));
        ref.setController(controller);
        return ref.watch(initialStoreSessionProvider);
    });

const Provider<PosDatabase> activeDatabaseProvider("activeDatabaseProvider", ValueKind::Computed,
    [](ValueRef& ref) {
        // The session is watched only when there is no demo, so a session change during a demo
        // does not remake this value. When the demo database goes, the value is made again and
        // picks up the session of that moment.
        const std::optional<PosDatabase> demo = ref.watch(demoDatabaseProvider);
        if (demo)
            return *demo;
        return ref.watch(storeSessionProvider).database();
    });

// Outside a demo, a new session reaches this value twice, directly and through
// activeDatabaseProvider. The container remakes the database first and then this dao once, so the
// database and the till reference come from the same session.
const Provider<PosDao> daoProvider("daoProvider", ValueKind::Computed,
    [](ValueRef& ref) {
        const PosDatabase database = ref.watch(activeDatabaseProvider);
        return PosDao(database, {}, ref.watch(storeSessionProvider).tillRef());
    });

const Provider<ReportingDao> reportingDaoProvider("reportingDaoProvider", ValueKind::Computed,
    [](ValueRef& ref) { return ReportingDao(ref.watch(activeDatabaseProvider)); });

const Provider<SystemDao> systemDaoProvider("systemDaoProvider", ValueKind::Computed,
    [](ValueRef& ref) { return SystemDao(ref.watch(systemDatabaseProvider)); });

// Takes the database from the dao, so that both daos handed to the sync service work on the same
// one.
const Provider<SyncDao> syncDaoProvider("syncDaoProvider", ValueKind::Computed,
    [](ValueRef& ref) { return SyncDao(ref.watch(daoProvider).database()); });

// --- Device services ----------------------------------------------------

const Provider<std::shared_ptr<TokenStore>> tokenStoreProvider("tokenStoreProvider", ValueKind::Plain,
    [](ValueRef&) -> std::shared_ptr<TokenStore> { return std::make_shared<SecureTokenStore>(); });

const Provider<const Clock*> scanClockProvider("scanClockProvider", ValueKind::Plain,
    [](ValueRef&) -> const Clock* { return &Clock::system(); });

// Follows device-wide values and no store database, so the manager is not remade when the active
// store changes.
const Provider<std::shared_ptr<StoreManager>> storeManagerProvider("storeManagerProvider", ValueKind::Computed,
    [](ValueRef& ref) {
        return std::make_shared<StoreManager>(ref.watch(systemDaoProvider), ref.watch(tokenStoreProvider),
                                              StoreFiles(&supportFolder));
    });

const Provider<std::shared_ptr<LocalBackup>> localBackupProvider("localBackupProvider", ValueKind::Plain,
    [](ValueRef&) {
        // The dialog labels are read once, when the value is made. The plugins are passed as
        // lookup functions, so making this value does not look them up.
        const AppLocalizationsId strings;
        auto share = std::make_shared<PluginShareSheet>([] { return platform::plugin(platform::kShareSheetPlugin); },
            PluginShareSheet::Labels {strings.backupSaveTitle(), strings.backupSaveAccept(), strings.commonCancel()});
        auto picker = std::make_shared<PluginFilePicker>([] { return platform::plugin(platform::kFileSelectorPlugin); },
            PluginFilePicker::Labels {strings.backupPickTitle(), strings.backupPickAccept(), strings.commonCancel()});
        return std::make_shared<LocalBackup>(&supportFolder, [] { return QDir::tempPath(); }, share, picker);
    });

const Provider<std::shared_ptr<LogoStore>> logoStoreProvider("logoStoreProvider", ValueKind::Plain,
    [](ValueRef&) { return std::make_shared<LogoStore>(&supportFolder); });

const Provider<std::shared_ptr<ProductImageStore>> productImageStoreProvider("productImageStoreProvider",
    ValueKind::Plain, [](ValueRef&) { return std::make_shared<ProductImageStore>(&supportFolder, 32); });

const Provider<std::shared_ptr<LogoManager>> logoManagerProvider("logoManagerProvider", ValueKind::Computed,
    [](ValueRef& ref) {
        return std::make_shared<LogoManager>(ref.watch(daoProvider), ref.watch(logoStoreProvider));
    });

const Provider<std::shared_ptr<SessionApi>> sessionApiProvider("sessionApiProvider", ValueKind::Plain,
    [](ValueRef& ref) {
        auto api = std::make_shared<SessionApi>();
        // The action holds its own pointer, so the api still exists when it is closed, and it is
        // closed even if others hold it too.
        ref.onClose([api] { api->close(); });
        return api;
    });

// --- Sync ---------------------------------------------------------------

const Provider<std::shared_ptr<SyncGateway>> syncGatewayProvider("syncGatewayProvider", ValueKind::Plain,
    [](ValueRef& ref) -> std::shared_ptr<SyncGateway> {
        auto gateway = std::make_shared<HttpSyncGateway>(std::make_shared<ApiClient>());
        ref.onClose([gateway] { gateway->close(); });
        return gateway;
    });

const Provider<std::shared_ptr<SyncWatcher>> syncWatcherProvider("syncWatcherProvider", ValueKind::Computed,
    [](ValueRef& ref) {
        return std::make_shared<SyncWatcher>(ref.watch(daoProvider), ref.watch(syncGatewayProvider),
                                             ref.watch(tokenStoreProvider));
    });

const Provider<std::shared_ptr<SyncService>> syncServiceProvider("syncServiceProvider", ValueKind::Computed,
    [](ValueRef& ref) {
        const PosDao dao = ref.watch(daoProvider);
        auto service = std::make_shared<SyncService>(dao, ref.watch(syncDaoProvider), ref.watch(syncGatewayProvider),
            ref.watch(tokenStoreProvider), ref.watch(productImageStoreProvider), ref.watch(logoStoreProvider),
            *ref.watch(logoManagerProvider));
        // Runs when the container closes and also before a remake, for example after a new dao:
        // the old service is disposed before the new one is made.
        ref.onClose([service] { service->dispose(); });
        return service;
    });

const Provider<std::shared_ptr<SyncScheduler>> syncSchedulerProvider("syncSchedulerProvider", ValueKind::Computed,
    [](ValueRef& ref) {
        SyncSchedulerOptions options;
        // Read and not watched: a new system dao would not make the scheduler again.
        options.crashReporter = CrashReporter(LastErrorWriter(ref.read(systemDaoProvider)));
        auto scheduler = std::make_shared<SyncScheduler>(ref.watch(syncServiceProvider), ref.watch(syncWatcherProvider),
                                                         ref.watch(daoProvider), options);
        // When the container is destroyed, this stop comes before the service's dispose, because
        // the scheduler was made after the service it watches.
        ref.onClose([scheduler] { scheduler->stop(); });
        return scheduler;
    });

const Provider<AsyncValue<SyncStatus>> syncStatusProvider("syncStatusProvider", ValueKind::Live,
    [](ValueRef& ref) {
        const std::shared_ptr<SyncService> service = ref.watch(syncServiceProvider);
        auto set = ref.setter<AsyncValue<SyncStatus>>();
        // Bound to the value's context, so reports of an old service no longer arrive after a
        // remake. The service's present status is returned below, so there is no loading state.
        QObject::connect(service.get(), &SyncService::statusChanged, ref.context(),
                         [set](const SyncStatus& status) { set(AsyncValue<SyncStatus>::data(status)); });
        return AsyncValue<SyncStatus>::data(service->status());
    });

// --- Store values -------------------------------------------------------

const Provider<AsyncValue<qint64>> pendingCountProvider("pendingCountProvider", ValueKind::Live,
    [](ValueRef& ref) { return liveValue<qint64>(ref, ref.watch(daoProvider).watchPendingCount()); },
    {false, [](const AsyncValue<qint64>& v) { return variantOfPlain(v); }});

// The option false keeps the value when nothing follows it; variantOfText gives QML the plain text
// instead of the AsyncValue.
const Provider<AsyncValue<OptText>> lastSyncProvider("lastSyncProvider", ValueKind::Live,
    [](ValueRef& ref) { return storeMeta(ref, "lastSync"); }, {false, &variantOfText});

const Provider<AsyncValue<StoreProfileRow>> profileProvider("profileProvider", ValueKind::Live,
    [](ValueRef& ref) { return liveValue<StoreProfileRow>(ref, ref.watch(daoProvider).watchProfile()); });

// Retail until the first profile arrives. A re-opened profile query keeps its last row, so the
// mode does not fall back to retail meanwhile.
const Provider<BusinessMode> businessModeProvider("businessModeProvider", ValueKind::Computed,
    [](ValueRef& ref) {
        const AsyncValue<StoreProfileRow>& profile = ref.watch(profileProvider);
        if (!profile.value)
            return BusinessMode::retail;
        return parseBusinessMode(profile.value->businessMode);
    },
    {false, [](const BusinessMode& mode) { return QVariant(nameOf(mode)); }});

const Provider<AsyncValue<OptText>> brandColorHexProvider("brandColorHexProvider", ValueKind::Live,
    [](ValueRef& ref) { return systemEntry(ref, SystemDao::keyBrandColor); }, {false, &variantOfText});

const Provider<QColor> brandColorProvider("brandColorProvider", ValueKind::Computed,
    [](ValueRef& ref) {
        const std::optional<QColor> parsed = parseBrandColor(textOf(ref.watch(brandColorHexProvider)));
        // The fallback applies when parseBrandColor yields nothing. 0xFF185B43 is alpha 255, red
        // 24, green 91 and blue 67.
        return parsed ? *parsed : QColor::fromRgba(0xFF185B43);
    });

const Provider<AsyncValue<OptText>> shopLogoNameProvider("shopLogoNameProvider", ValueKind::Live,
    [](ValueRef& ref) { return storeMeta(ref, "shopLogo"); }, {false, &variantOfText});

// A new name starts a new load, and the generation check drops a late answer of the old one.
// deferredValue does not carry the old bytes over, so readers have none until the new load
// finishes.
const Provider<AsyncValue<std::optional<QByteArray>>> shopLogoBytesProvider("shopLogoBytesProvider",
    ValueKind::Deferred, [](ValueRef& ref) {
        const OptText name = textOf(ref.watch(shopLogoNameProvider));
        return deferredValue(ref, ref.watch(logoStoreProvider)->bytes(name));
    });

const Provider<AsyncValue<OptText>> receiptLogoNameProvider("receiptLogoNameProvider", ValueKind::Live,
    [](ValueRef& ref) { return storeMeta(ref, "receiptLogo"); }, {false, &variantOfText});

const Provider<AsyncValue<std::optional<QByteArray>>> receiptLogoBytesProvider("receiptLogoBytesProvider",
    ValueKind::Deferred, [](ValueRef& ref) {
        OptText name = textOf(ref.watch(receiptLogoNameProvider));
        // An empty name counts as unset: with receipt logo "" and shop logo "a.png", "a.png" is
        // loaded. The shop logo is watched on this path alone, so a receipt with its own logo is
        // not reloaded when the shop logo changes.
        if (!name || name->isEmpty())
            name = textOf(ref.watch(shopLogoNameProvider));
        return deferredValue(ref, ref.watch(logoStoreProvider)->bytes(name));
    });

const Provider<AsyncValue<int>> receiptColumnsProvider("receiptColumnsProvider", ValueKind::Live,
    [](ValueRef& ref) {
        // The text must be exactly "48" to select 48 columns; an absent entry, "32" and "80" give
        // 32.
        return liveValue<int>(ref, ref.watch(systemDaoProvider).watchMeta(QString::fromLatin1(SystemDao::keyReceiptColumns)),
            [](const OptText& text) { return text && *text == QLatin1String("48") ? 48 : 32; });
    },
    {false, [](const AsyncValue<int>& v) { return variantOfPlain(v); }});

const Provider<AsyncValue<OptText>> printerAddressProvider("printerAddressProvider", ValueKind::Live,
    [](ValueRef& ref) { return systemEntry(ref, SystemDao::keyPrinterAddress); }, {false, &variantOfText});

const Provider<AsyncValue<OptText>> printerNameProvider("printerNameProvider", ValueKind::Live,
    [](ValueRef& ref) { return systemEntry(ref, SystemDao::keyPrinterName); }, {false, &variantOfText});

const Provider<AsyncValue<bool>> autoPrintProvider("autoPrintProvider", ValueKind::Live,
    [](ValueRef& ref) {
        // On by default: an absent entry gives true, and so does any text other than "0".
        return liveValue<bool>(ref, ref.watch(systemDaoProvider).watchMeta(QString::fromLatin1(SystemDao::keyAutoPrint)),
            [](const OptText& text) { return !(text && *text == QLatin1String("0")); });
    },
    {false, [](const AsyncValue<bool>& v) { return variantOfPlain(v); }});

const Provider<AsyncValue<int>> lowStockThresholdProvider("lowStockThresholdProvider", ValueKind::Live,
    [](ValueRef& ref) {
        return liveValue<int>(ref, ref.watch(daoProvider).watchMeta(QStringLiteral("lowStockThreshold")),
            [](const OptText& text) { return parseLowStockThreshold(text); });
    },
    {false, [](const AsyncValue<int>& v) { return variantOfPlain(v); }});

// The outer none means still unknown, the inner none that there is no lock; tillLockedProvider
// treats the two differently.
const Provider<AsyncValue<std::optional<OwnerLockRow>>> ownerLockProvider("ownerLockProvider", ValueKind::Live,
    [](ValueRef& ref) { return liveValue<std::optional<OwnerLockRow>>(ref, ref.watch(daoProvider).watchOwnerLock()); });

const Provider<AsyncValue<bool>> ownerPinPromptProvider("ownerPinPromptProvider", ValueKind::Live,
    [](ValueRef& ref) {
        // The opposite default of autoPrintProvider: the text must be "1", so an absent entry
        // gives false.
        return liveValue<bool>(ref, ref.watch(daoProvider).watchMeta(QStringLiteral("ownerPinPrompt")),
            [](const OptText& text) { return text && *text == QLatin1String("1"); });
    },
    {false, [](const AsyncValue<bool>& v) { return variantOfPlain(v); }});

const Provider<AsyncValue<OptText>> onboardedProvider("onboardedProvider", ValueKind::Live,
    [](ValueRef& ref) { return storeMeta(ref, "onboarded"); }, {false, &variantOfText});

const Provider<AsyncValue<OptText>> bootstrapPendingProvider("bootstrapPendingProvider", ValueKind::Live,
    [](ValueRef& ref) { return storeMeta(ref, "bootstrapPending"); }, {false, &variantOfText});

const Provider<AsyncValue<OptText>> unlinkedProvider("unlinkedProvider", ValueKind::Live,
    [](ValueRef& ref) { return storeMeta(ref, "unlinked"); }, {false, &variantOfText});

const Provider<AsyncValue<std::vector<CategoryRow>>> categoriesProvider("categoriesProvider", ValueKind::Live,
    [](ValueRef& ref) { return liveValue<std::vector<CategoryRow>>(ref, ref.watch(daoProvider).watchCategories()); });

// Made with its search index on the store worker: the UI thread only swaps
// values, whatever the size of the catalogue.
const Provider<AsyncValue<ProductList>> productsProvider("productsProvider", ValueKind::Live,
    [](ValueRef& ref) { return liveValue<ProductList>(ref, ref.watch(daoProvider).watchProductList()); });

const Provider<AsyncValue<std::vector<StaffRow>>> staffProvider("staffProvider", ValueKind::Live,
    [](ValueRef& ref) { return liveValue<std::vector<StaffRow>>(ref, ref.watch(daoProvider).watchStaff()); });

const Provider<AsyncValue<std::vector<IncomingBatch>>> incomingBatchesProvider("incomingBatchesProvider",
    ValueKind::Live, [](ValueRef& ref) {
        return liveValue<std::vector<IncomingBatch>>(ref, ref.watch(daoProvider).watchIncomingBatches());
    });

const Provider<AsyncValue<std::vector<OpnameSession>>> opnameSessionsProvider("opnameSessionsProvider",
    ValueKind::Live, [](ValueRef& ref) {
        return liveValue<std::vector<OpnameSession>>(ref, ref.watch(daoProvider).watchOpnameSessions());
    });

// The sales list, the count and both day totals watch this one filter, so a single set re-opens
// whichever of the four queries have been made.
const Provider<SalesFilter> historyFilterProvider("historyFilterProvider", ValueKind::Settable,
    [](ValueRef&) { return SalesFilter{}; });

// Followed by the sales list alone. Raising it from 100 to 200 re-opens that query, and liveValue
// keeps the loaded rows until the longer list arrives; setting 100 again changes nothing.
const Provider<int> historyLimitProvider("historyLimitProvider", ValueKind::Settable, [](ValueRef&) { return 100; });

const Provider<AsyncValue<std::vector<SaleView>>> salesListProvider("salesListProvider", ValueKind::Live,
    [](ValueRef& ref) {
        const PosDao& dao = ref.watch(daoProvider);
        const int limit = ref.watch(historyLimitProvider);
        return liveValue<std::vector<SaleView>>(ref, dao.watchSales(limit, ref.watch(historyFilterProvider)));
    });

const Provider<AsyncValue<qint64>> salesCountProvider("salesCountProvider", ValueKind::Live,
    [](ValueRef& ref) {
        const PosDao& dao = ref.watch(daoProvider);
        // The limit is not passed here: with 250 matching sales and a limit of 100, the list is
        // asked for 100 while the count can still report 250.
        return liveValue<qint64>(ref, dao.watchSalesCount(ref.watch(historyFilterProvider)));
    },
    {false, [](const AsyncValue<qint64>& v) { return variantOfPlain(v); }});

const Provider<AsyncValue<QMap<QString, DayTotals>>> salesDayTotalsProvider("salesDayTotalsProvider",
    ValueKind::Live, [](ValueRef& ref) {
        const PosDao& dao = ref.watch(daoProvider);
        return liveValue<QMap<QString, DayTotals>>(ref, dao._watchDayTotals(ref.watch(historyFilterProvider)));
    });

const Provider<AsyncValue<QMap<QString, DayTotals>>> recentDayTotalsProvider("recentDayTotalsProvider",
    ValueKind::Live,
    [](ValueRef& ref) {
        const PosDao& dao = ref.watch(daoProvider);
        // Fixed when the value is made, so it does not move on while the value is followed and
        // nothing else changes. The value is transient: followed on Monday, left, and followed
        // again on Tuesday, it works out its start anew from Tuesday's time.
        const QDateTime start = historyRecentDaysStart(QDateTime::currentDateTime());
        return liveValue<QMap<QString, DayTotals>>(ref,
            dao.watchRecentDayTotals(ref.watch(historyFilterProvider), start));
    },
    {true, {}});

const Provider<AsyncValue<SalesRevision>> salesRevisionProvider("salesRevisionProvider", ValueKind::Live,
    [](ValueRef& ref) { return liveValue<SalesRevision>(ref, ref.watch(daoProvider).watchSalesRevision()); });

// Transient: once the last follower leaves, the value is dropped and the next reader gets false,
// so an open panel is not remembered.
const Provider<bool> cartPanelOpenProvider("cartPanelOpenProvider", ValueKind::Settable,
    [](ValueRef&) { return false; }, {true, {}});

// Nothing watched here changes when the stored token does, since the token store and the api stay
// the same objects. After the token changes, the value has to be invalidated to load the account
// again.
const Provider<AsyncValue<std::optional<AuthUser>>> accountProvider("accountProvider", ValueKind::Deferred,
    [](ValueRef& ref) {
        std::shared_ptr<TokenStore> tokens = ref.watch(tokenStoreProvider);
        std::shared_ptr<SessionApi> api = ref.watch(sessionApiProvider);
        // The first step returns a future itself, so unwrap flattens the two into one, and a
        // failure of either reaches deferredValue as an error text.
        QFuture<std::optional<AuthUser>> account =
            tokens->readOwnerToken()
                .then(QCoreApplication::instance(),
                      [api](const std::optional<QString>& token) -> QFuture<std::optional<AuthUser>> {
                          // Without a token the answer is none at once and the api is not asked.
                          if (!token)
                              return QtFuture::makeReadyFuture(std::optional<AuthUser>());
                          return api->account(*token).then([](const AuthUser& user) {
                              return std::optional<AuthUser>(user);
                          });
                      })
                .unwrap();
        return deferredValue(ref, account);
    });

const Provider<AsyncValue<std::optional<AiStatus>>> aiStatusProvider("aiStatusProvider", ValueKind::Deferred,
    [](ValueRef&) { return AsyncValue<std::optional<AiStatus>>::data(std::nullopt); });

const Provider<int> activeShellTabProvider("activeShellTabProvider", ValueKind::Settable,
    [](ValueRef&) { return 0; });

// --- Till session -------------------------------------------------------

const Provider<AsyncValue<std::optional<ActiveOperator>>> activeOperatorProvider("activeOperatorProvider",
    ValueKind::Live, [](ValueRef& ref) {
        return liveValue<std::optional<ActiveOperator>>(ref,
            ref.watch(daoProvider).watchMeta(QStringLiteral("activeOperator")),
            [](const OptText& text) { return ActiveOperator::decode(text); });
    });

// Locked while nobody is signed in and a lock is needed: outside demo mode,
// once somebody has a PIN to sign in with (the owner, or an active staff
// member), and before that is known. A store where nobody has a PIN yet has
// nobody who could unlock it: it stays open and the home shell offers the
// owner PIN setup instead.
const Provider<bool> tillLockedProvider("tillLockedProvider", ValueKind::Computed,
    [](ValueRef& ref) {
        // The early returns also limit what is followed: in demo mode just the mode. A remake
        // drops the old links and records new ones, so the other values are watched as soon as
        // they matter.
        if (ref.watch(demoModeProvider))
            return false;
        const auto& op = ref.watch(activeOperatorProvider);
        if (op.value && *op.value)
            return false;
        const auto& lock = ref.watch(ownerLockProvider);
        const auto& staff = ref.watch(staffProvider);
        if (!lock.value || *lock.value || !staff.value)
            return true;
        // An active member without a PIN and an inactive one with a PIN together give false, so
        // the till stays open.
        return std::any_of(staff.value->begin(), staff.value->end(),
            [](const StaffRow& row) { return row.active && row.pinVerifier.has_value(); });
    });

const Provider<AsyncValue<CashierAccess>> cashierAccessProvider("cashierAccessProvider", ValueKind::Live,
    [](ValueRef& ref) {
        const PosDao& dao = ref.watch(daoProvider);
        // No query is opened while locked, and the pending state carries no value. After
        // unlocking, access starts from unknown instead of showing permissions loaded before.
        if (ref.watch(tillLockedProvider))
            return AsyncValue<CashierAccess>::pending();
        return liveValue<CashierAccess>(ref, dao.watchMeta(QStringLiteral("cashierAccess")),
            [](const OptText& text) { return CashierAccess::parse(text); });
    });

const Provider<bool> canViewProfitProvider("canViewProfitProvider", ValueKind::Computed,
    [](ValueRef& ref) {
        const auto& op = ref.watch(activeOperatorProvider);
        // While the operator is unknown, profit stays hidden.
        if (!op.value)
            return false;
        // With nobody signed in, or an operator without a staff id, the answer is yes. The cashier
        // permissions are consulted just for staff, and an access value that has not loaded then
        // counts as no.
        if (!*op.value || !(*op.value)->staffId())
            return true;
        const auto& access = ref.watch(cashierAccessProvider);
        return access.value && access.value->has(CashierPermission::profit);
    });

// Not transient, unlike cartPanelOpenProvider, so the flag is kept when nothing follows it.
const Provider<bool> sessionPageOpenProvider("sessionPageOpenProvider", ValueKind::Settable,
    [](ValueRef&) { return false; });

const Provider<QVariant> sessionAvatarFlightProvider("sessionAvatarFlightProvider", ValueKind::Settable,
    [](ValueRef&) { return QVariant(); });

// --- Updater ------------------------------------------------------------

const Provider<std::shared_ptr<AppUpdater>> appUpdaterProvider("appUpdaterProvider", ValueKind::Plain,
    [](ValueRef& ref) {
        std::shared_ptr<AppUpdater> updater = createAppUpdater();
        ref.onClose([updater] { updater->dispose(); });
        return updater;
    });

const Provider<UpdateState> updateStateProvider("updateStateProvider", ValueKind::Controller,
    [](ValueRef& ref) {
        auto* controller = new UpdateController(ref.watch(appUpdaterProvider));
        auto set = ref.setter<UpdateState>();
        QObject::connect(controller, &UpdateController::stateChanged, ref.context(),
                         [set](const UpdateState& state) { set(state); });
        // Close actions run before the container deletes the controller, so the raw pointer
        // captured here is still valid when dispose is called.
        ref.onClose([controller] { controller->dispose(); });
        ref.setController(controller);
        return controller->state();
    });

} // namespace varnoq
