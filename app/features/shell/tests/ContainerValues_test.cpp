// The container's values as QML sees them through one object: bindings follow
// the container, settable values are written back, the rest refuse QML's
// writes, and a container without a value reads undefined.
#include "ShellFixture.h"

#include "features/shell/ContainerValues.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::shelltest;

namespace {

const char* kBindings = R"(import QtQml
QtObject {
    property var tab: values.activeShellTab
    property var mode: values.businessMode
    property var onboarded: values.onboarded
    property var demo: values.demoMode
    function pick(i) { values.activeShellTab = i }
    function leaveDemo() { values.demoMode = !values.demoMode }
})";

// A store's container, its values object, and the bindings above over it.
class ContainerValuesTest : public ::testing::Test {
protected:
    ContainerValuesTest()
    {
        engine.rootContext()->setContextProperty(QStringLiteral("values"), &values);
        QQmlComponent component(&engine);
        component.setData(kBindings, QUrl(QStringLiteral("qrc:/test/Bindings.qml")));
        qml.reset(component.create());
        EXPECT_TRUE(qml) << component.errorString().toStdString();
    }

    ContainerUnderTest t;
    Container& c = *t.container;
    ContainerValues values { c };
    QQmlEngine engine;
    std::unique_ptr<QObject> qml;
};

TEST_F(ContainerValuesTest, BindingsFollowTheContainerAndSettableValuesAreWrittenBack)
{
    ASSERT_TRUE(qml);

    EXPECT_EQ(qml->property("tab").toInt(), c.read(activeShellTabProvider));
    EXPECT_EQ(qml->property("mode").toString(), nameOf(c.read(businessModeProvider)));

    c.set(activeShellTabProvider, 2);
    EXPECT_EQ(qml->property("tab").toInt(), 2);

    QMetaObject::invokeMethod(qml.get(), "pick", Q_ARG(QVariant, QVariant(3)));
    EXPECT_EQ(c.read(activeShellTabProvider), 3);
    EXPECT_EQ(qml->property("tab").toInt(), 3);

    // A live value: none once loaded, then the text written to the store.
    ASSERT_TRUE(waitUntil([&] { return !c.read(onboardedProvider).loading; }));
    EXPECT_TRUE(qml->property("onboarded").isNull());
    t.writeMeta(QStringLiteral("onboarded"), QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([&] { return qml->property("onboarded").toString() == "1"; }));
}

TEST_F(ContainerValuesTest, QmlCannotWriteAValueThatIsNotSettable)
{
    ASSERT_TRUE(qml);
    const bool demo = c.read(demoModeProvider);

    QMetaObject::invokeMethod(qml.get(), "leaveDemo");
    EXPECT_EQ(c.read(demoModeProvider), demo);
    EXPECT_EQ(values.value(QStringLiteral("demoMode")).toBool(), demo);
}

TEST(ContainerValuesEmptyTest, AValueTheContainerCannotMakeReadsUndefined)
{
    Container empty;
    ContainerValues values(empty);
    EXPECT_EQ(ContainerValues::qmlName(activeShellTabProvider), "activeShellTab");
    EXPECT_TRUE(values.contains(QStringLiteral("pendingCount")));
    EXPECT_FALSE(values.value(QStringLiteral("pendingCount")).isValid());
}

} // namespace
