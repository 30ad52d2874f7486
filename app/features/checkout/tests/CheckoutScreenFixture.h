#pragma once

#include "ShellFixture.h"

#include "core/ManualClock.h"
#include "core/scanner/HardwareKeyboard.h"
#include "data/db/ProductDraft.h"
#include "data/db/ProfileUpdate.h"
#include "data/sync/SyncTrigger.h"
#include "features/checkout/CheckoutScreenController.h"
#include "features/scanner/FeedbackSounds.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <exception>
#include <memory>

namespace varnoq::testing {

// Sounds that are only counted.
class CountedSounds : public FeedbackSounds
{
public:
    CountedSounds() { setAppFeedbackSounds(this); }
    ~CountedSounds() override { setAppFeedbackSounds(nullptr); }
    void click() override { played << QStringLiteral("click"); }
    void alert() override { played << QStringLiteral("alert"); }
    QStringList played;
};

class TriggerCount : public SyncTrigger
{
public:
    void trigger() override { ++calls; }
    int calls = 0;
};

// What the checkout screen's QML reaches of `shell`: its controller by name.
class CheckoutShell : public QObject
{
    Q_OBJECT
public:
    explicit CheckoutShell(QObject* screen) : _screen(screen) {}
    Q_INVOKABLE QObject* createController(const QString& name, QObject* owner);
    Q_INVOKABLE QUrl screenUrl(const QString&) const { return {}; }

private:
    QObject* _screen;
};

// The checkout screen over a real container: a store file on disk, the live
// products and categories through the store's PosDao, a counted sync
// trigger and counted sounds.
class CheckoutScreenTest : public ::testing::Test
{
protected:
    CheckoutScreenTest();
    ~CheckoutScreenTest() override;

    // Makes the screen (wide unless told).
    CheckoutScreenController& screen(bool wide = true);
    // Saves a product and waits until the screen's products hold it.
    QString product(const QString& name, qint64 price, std::optional<QString> barcode = std::nullopt,
                    bool tracked = false, qint64 stock = 0, std::optional<QString> categoryId = std::nullopt,
                    bool active = true, bool soldOut = false);
    QString category(const QString& name);
    void setBusinessMode(const QString& mode, qint64 taxRateBp = 0, bool inclusive = true);
    // Lets live queries and timers run until `done` holds.
    bool waitFor(const std::function<bool()>& done, int ms = 30000);
    // Waits until the store's worker has run everything sent so far and the
    // rows and continuations it queued on the UI thread have run.
    bool settleStore();
    PosDao dao() { return app.dao(); }

    shelltest::ContainerUnderTest app;
    TriggerCount trigger;
    CountedSounds sounds;
    ManualClock scanClock{QDateTime(QDate(2024, 3, 15), QTime(10, 0), Qt::UTC)};
    HardwareKeyboard keyboard;
    // The application's own keyboard filter instead of `keyboard`.
    bool appKeyboard = false;
    // Receipt printing of the success view; none: the container's.
    std::optional<ReceiptSources> receipt;
    QList<QString> failures;
    QStringList snacks;
    std::unique_ptr<CheckoutScreenController> _screen;
};

} // namespace varnoq::testing
