/*
 * Names the shared values that code fetches from a container, as extern constants whose template
 * argument is the type a read yields. StoreSessionController, for example, passes
 * storeSessionProvider and storeManagerProvider to the container's read() to get the current
 * session and the manager that can replace it. Live and deferred values come wrapped in
 * AsyncValue, databases and DAOs by value, and services as shared_ptr apart from the raw clock
 * pointer. An extern declaration gives a name and a type, not how the value is made, so changing a
 * type here affects its definition and its readers alike.
 */
#pragma once

#include "container/AiStatus.h"
#include "container/AsyncValue.h"
#include "container/Provider.h"
#include "core/ActiveOperator.h"
#include "core/BusinessMode.h"
#include "core/Clock.h"
#include "core/CashierAccess.h"
#include "data/db/DayTotals.h"
#include "data/db/PosDao.h"
#include "data/db/ReportingDao.h"
#include "data/db/SaleView.h"
#include "data/db/SalesFilter.h"
#include "data/db/SalesRevision.h"
#include "data/db/ProductList.h"
#include "data/db/StockedProduct.h"
#include "data/db/SyncDao.h"
#include "data/db/SystemDao.h"
#include "data/db/schema/PosDatabase.h"
#include "data/db/schema/SystemDatabase.h"
#include "data/images/LogoManager.h"
#include "data/images/LogoStore.h"
#include "data/images/ProductImageStore.h"
#include "data/models/IncomingBatch.h"
#include "data/models/OpnameSession.h"
#include "data/session/AuthUser.h"
#include "data/session/SessionApi.h"
#include "data/session/TokenStore.h"
#include "data/backup/LocalBackup.h"
#include "data/store/StoreManager.h"
#include "data/store/StoreSession.h"
#include "data/update/AppUpdater.h"
#include "data/update/UpdateState.h"
#include "data/sync/SyncGateway.h"
#include "data/sync/SyncScheduler.h"
#include "data/sync/SyncService.h"
#include "data/sync/SyncStatus.h"
#include "data/sync/SyncWatcher.h"

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace varnoq {

// A forward declaration is enough, since demoModeProvider is typed by the bool it yields and not
// by its controller.
class DemoSessionController;

// The values of the application's container, by the names every screen
// uses. Kinds and what each follows are given beside each declaration.

// --- Databases and store session ---------------------------------------
extern const Provider<SystemDatabase> systemDatabaseProvider;             // supplied
// Has the same type as storeSessionProvider, so the compiler won't catch a mix-up: this one is
// supplied, while the other changes when its controller publishes a new session.
extern const Provider<StoreSession> initialStoreSessionProvider;          // supplied
// A terminal reset closes the database of the session held here before publishing the next one.
// Code that keeps a StoreSession across a reset is left with a closed database, so read it again
// after a swap.
extern const Provider<StoreSession> storeSessionProvider;                 // controller StoreSessionController
// An empty optional is a valid value here, so readers must test it before using the database.
extern const Provider<std::optional<PosDatabase>> demoDatabaseProvider;   // settable
extern const Provider<bool> demoModeProvider;                             // controller DemoSessionController
// Unlike demoDatabaseProvider, the type has no empty case, so readers need no test for a missing
// database.
extern const Provider<PosDatabase> activeDatabaseProvider;                // computed
extern const Provider<PosDao> daoProvider;                                // computed
extern const Provider<ReportingDao> reportingDaoProvider;                 // computed
extern const Provider<SystemDao> systemDaoProvider;                       // computed
extern const Provider<SyncDao> syncDaoProvider;                           // computed

// --- Device services ----------------------------------------------------
extern const Provider<std::shared_ptr<TokenStore>> tokenStoreProvider;            // plain
// Shared ownership matters here: StoreSessionController copies this pointer into its future chain,
// which keeps the manager alive until a failed reset has tried to reopen the store.
extern const Provider<std::shared_ptr<StoreManager>> storeManagerProvider;        // computed
extern const Provider<std::shared_ptr<LocalBackup>> localBackupProvider;          // plain
extern const Provider<std::shared_ptr<LogoStore>> logoStoreProvider;              // plain
extern const Provider<std::shared_ptr<ProductImageStore>> productImageStoreProvider; // plain
extern const Provider<std::shared_ptr<LogoManager>> logoManagerProvider;          // computed
// Holding the shared_ptr keeps the object in memory, but does not keep it open once it has been
// closed.
extern const Provider<std::shared_ptr<SessionApi>> sessionApiProvider;            // plain, closes
// The clock that times the keys of a keyboard-wedge scan (the gap between
// two keys tells a scanner from a person); it outlives the container.
extern const Provider<const Clock*> scanClockProvider;                            // plain

// --- Sync ---------------------------------------------------------------
extern const Provider<std::shared_ptr<SyncGateway>> syncGatewayProvider;          // plain, closes
extern const Provider<std::shared_ptr<SyncWatcher>> syncWatcherProvider;          // computed
extern const Provider<std::shared_ptr<SyncService>> syncServiceProvider;          // computed, disposes
extern const Provider<std::shared_ptr<SyncScheduler>> syncSchedulerProvider;      // computed, stops
// Yields the status as a value, so a screen can show it without holding the service or the
// scheduler.
extern const Provider<AsyncValue<SyncStatus>> syncStatusProvider;                 // live

// --- Store values -------------------------------------------------------
extern const Provider<AsyncValue<qint64>> pendingCountProvider;                       // live
// Two layers to unpack: AsyncValue wraps the read itself, and the optional inside says whether
// there is a value at all.
extern const Provider<AsyncValue<std::optional<QString>>> lastSyncProvider;           // live
extern const Provider<AsyncValue<StoreProfileRow>> profileProvider;                   // live
// Not wrapped in AsyncValue, unlike the profile above, so readers get a mode directly and have
// nothing to unwrap.
extern const Provider<BusinessMode> businessModeProvider;                             // computed
extern const Provider<AsyncValue<std::optional<QString>>> brandColorHexProvider;      // live
extern const Provider<QColor> brandColorProvider;                                     // computed
extern const Provider<AsyncValue<std::optional<QString>>> shopLogoNameProvider;       // live
// An empty optional and an empty QByteArray are different values, so test the optional first. The
// name is live but the bytes are deferred.
extern const Provider<AsyncValue<std::optional<QByteArray>>> shopLogoBytesProvider;   // deferred
extern const Provider<AsyncValue<std::optional<QString>>> receiptLogoNameProvider;    // live
extern const Provider<AsyncValue<std::optional<QByteArray>>> receiptLogoBytesProvider; // deferred
extern const Provider<AsyncValue<int>> receiptColumnsProvider;                        // live
extern const Provider<AsyncValue<std::optional<QString>>> printerAddressProvider;     // live
extern const Provider<AsyncValue<std::optional<QString>>> printerNameProvider;        // live
extern const Provider<AsyncValue<bool>> autoPrintProvider;                            // live
extern const Provider<AsyncValue<int>> lowStockThresholdProvider;                     // live
extern const Provider<AsyncValue<std::optional<OwnerLockRow>>> ownerLockProvider;     // live
extern const Provider<AsyncValue<bool>> ownerPinPromptProvider;                       // live
extern const Provider<AsyncValue<std::optional<QString>>> onboardedProvider;          // live
extern const Provider<AsyncValue<std::optional<QString>>> bootstrapPendingProvider;   // live
extern const Provider<AsyncValue<std::optional<QString>>> unlinkedProvider;           // live
extern const Provider<AsyncValue<std::vector<CategoryRow>>> categoriesProvider;       // live
extern const Provider<AsyncValue<ProductList>> productsProvider;                      // live
extern const Provider<AsyncValue<std::vector<StaffRow>>> staffProvider;               // live
extern const Provider<AsyncValue<std::vector<IncomingBatch>>> incomingBatchesProvider; // live
extern const Provider<AsyncValue<std::vector<OpnameSession>>> opnameSessionsProvider; // live
extern const Provider<SalesFilter> historyFilterProvider;                             // settable
extern const Provider<int> historyLimitProvider;                                      // settable
extern const Provider<AsyncValue<std::vector<SaleView>>> salesListProvider;           // live
// The count is 64-bit while historyLimitProvider is an int. Compare them as qint64: a count of
// 2147483648 does not fit in an int.
extern const Provider<AsyncValue<qint64>> salesCountProvider;                         // live
// QMap iterates in ascending key order, and QString keys compare as text: "10" comes before "9",
// so keys sort by day only if their text form does. Look up with value() or find(), because
// operator[] on a non-const map inserts a default entry for a missing key.
extern const Provider<AsyncValue<QMap<QString, DayTotals>>> salesDayTotalsProvider;   // live
// Same type as salesDayTotalsProvider, so swapping the two still compiles; this one is also
// transient.
extern const Provider<AsyncValue<QMap<QString, DayTotals>>> recentDayTotalsProvider;  // live, transient
extern const Provider<AsyncValue<SalesRevision>> salesRevisionProvider;               // live
extern const Provider<bool> cartPanelOpenProvider;                                    // settable, transient
// An optional with no user is an answer in its own right, distinct from the state of the
// AsyncValue around it.
extern const Provider<AsyncValue<std::optional<AuthUser>>> accountProvider;           // deferred
extern const Provider<AsyncValue<std::optional<AiStatus>>> aiStatusProvider;          // deferred
// A bare int: the type does not limit it to existing tabs, so whoever sets it must keep it in
// range.
extern const Provider<int> activeShellTabProvider;                                    // settable

// --- Till session -------------------------------------------------------
extern const Provider<AsyncValue<std::optional<ActiveOperator>>> activeOperatorProvider; // live
// A plain bool next to the wrapped operator, so callers can test the lock without unpacking an
// AsyncValue.
extern const Provider<bool> tillLockedProvider;                                       // computed
extern const Provider<AsyncValue<CashierAccess>> cashierAccessProvider;               // live
extern const Provider<bool> canViewProfitProvider;                                    // computed
extern const Provider<bool> sessionPageOpenProvider;                                  // settable
// QVariant hides the stored type, so setter and reader must agree on it: value<T>() returns a
// default-constructed T when the content can't be converted.
extern const Provider<QVariant> sessionAvatarFlightProvider;                          // settable

// --- Updater ------------------------------------------------------------
extern const Provider<std::shared_ptr<AppUpdater>> appUpdaterProvider;             // plain, disposes
// Carries the state as a value, separate from the AppUpdater object that does the work.
extern const Provider<UpdateState> updateStateProvider;                           // controller UpdateController

} // namespace varnoq
