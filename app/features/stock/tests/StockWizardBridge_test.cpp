/*
 * Checks how the wizard bridge turns a start request into an options map and the page's answer
 * into a future. The id given to finish() settles the latest open(); an empty id settles it
 * without a product.
 */
#include "features/stock/StockWizardBridge.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace varnoq {
namespace {

TEST(StockWizardBridgeTest, TheWizardPageAnswersWithTheNewProductOrNothing)
{
    StockWizardBridge bridge;
    QSignalSpy requested(&bridge, &StockWizardBridge::requested);
    ProductWizardStart start;
    start.initialBarcode = QStringLiteral("12345");
    auto first = bridge.open(start);
    ASSERT_EQ(requested.size(), 1);
    const QVariantMap options = requested[0][0].toMap();
    EXPECT_EQ(options.value("initialBarcode").toString(), QStringLiteral("12345"));
    // An unset name leaves its key out of the map, while the two flags below arrive true although
    // the test set neither.
    EXPECT_FALSE(options.contains("initialName"));
    EXPECT_TRUE(options.value("initialTracked").toBool());
    EXPECT_TRUE(options.value("hideOpeningStock").toBool());
    bridge.finish(QStringLiteral("p-new"));
    ASSERT_TRUE(first.isFinished());
    EXPECT_EQ(first.result(), QStringLiteral("p-new"));

    auto left = bridge.open(ProductWizardStart{});
    bridge.finish(QString());
    EXPECT_FALSE(left.result()) << "a wizard left without saving gives no product";

    // Opening again settles the older future with nothing, so its caller is not left waiting.
    auto replaced = bridge.open(ProductWizardStart{});
    auto second = bridge.open(ProductWizardStart{});
    EXPECT_TRUE(replaced.isFinished());
    EXPECT_FALSE(replaced.result());
    bridge.finish(QStringLiteral("p2"));
    EXPECT_EQ(second.result(), QStringLiteral("p2"));
}

} // namespace
} // namespace varnoq
