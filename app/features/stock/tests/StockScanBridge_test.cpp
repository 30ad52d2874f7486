/*
 * Checks the bridge that carries a scan request to the page and brings the route's codes back as a
 * future. Each open() yields its own future and finish() settles the latest one: a list gives the
 * codes, a null value gives nothing. An open() over a running session first settles the older
 * future without codes.
 */
#include "features/scanner/BarcodeScanController.h"
#include "features/stock/StockScanBridge.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace varnoq {
namespace {

TEST(StockScanBridgeTest, TheRouteAnswersTheCodesOrNothing)
{
    StockScanBridge bridge(lookupAppLocalizations(QStringLiteral("id")));
    const auto lookup = [](const QString&) { return std::optional<QString>(QStringLiteral("Kopi")); };

    // Nothing listens to `requested` yet; the spy is created only after this call, and with it the
    // next open() stays pending.
    auto unseen = bridge.open(StockScanMode::cart, lookup, {});
    ASSERT_TRUE(unseen.isFinished()) << "with no page to show the route nothing is scanned";
    EXPECT_FALSE(unseen.result());

    QSignalSpy requested(&bridge, &StockScanBridge::requested);
    auto counted = bridge.open(StockScanMode::count, lookup, {});
    ASSERT_EQ(requested.size(), 1);
    QPointer<BarcodeScanController> session = qobject_cast<BarcodeScanController*>(requested[0][0].value<QObject*>());
    ASSERT_TRUE(session);
    EXPECT_TRUE(session->counting());
    EXPECT_FALSE(session->unknownStrip());
    bridge.finish(QVariantList{QStringLiteral("8991001"), QStringLiteral("8991004")});
    ASSERT_TRUE(counted.isFinished());
    EXPECT_EQ(counted.result(), (QStringList{"8991001", "8991004"}));
    // The QPointer turns null once the session is destroyed; DeferredDelete events are sent by
    // hand so that a deleteLater() takes effect inside the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !session;
    }, 30000));
    EXPECT_FALSE(session) << "the session goes with the route's answer";

    auto ended = bridge.open(StockScanMode::cart, lookup, {});
    bridge.finish(QVariant::fromValue(nullptr));
    EXPECT_FALSE(ended.result()) << "a route that ended without closing itself answers nothing";

    auto replaced = bridge.open(StockScanMode::cart, lookup, {});
    auto second = bridge.open(StockScanMode::cart, lookup, {});
    EXPECT_TRUE(replaced.isFinished());
    EXPECT_FALSE(replaced.result());
    bridge.finish(QVariantList{});
    EXPECT_EQ(second.result(), QStringList{}) << "closed with no codes is an empty list";
}

} // namespace
} // namespace varnoq
