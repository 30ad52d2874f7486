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

std::unique_ptr<QObject> bind(QQmlEngine& engine, ContainerValues& values)
{
    engine.rootContext()->setContextProperty(QStringLiteral("values"), &values);
    QQmlComponent component(&engine);
    component.setData(kBindings, QUrl(QStringLiteral("qrc:/test/Bindings.qml")));
    std::unique_ptr<QObject> object(component.create());
    EXPECT_TRUE(object) << component.errorString().toStdString();
    return object;
}

TEST(ContainerValuesTest, BindingsFollowTheContainerAndSettableValuesAreWrittenBack)
{
    ContainerUnderTest t;
    Container& c = *t.container;
    ContainerValues values(c);
    QQmlEngine engine;
    auto qml = bind(engine, values);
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

TEST(ContainerValuesTest, QmlCannotWriteAValueThatIsNotSettable)
{
    ContainerUnderTest t;
    Container& c = *t.container;
    ContainerValues values(c);
    QQmlEngine engine;
    auto qml = bind(engine, values);
    ASSERT_TRUE(qml);
    const bool demo = c.read(demoModeProvider);

    QMetaObject::invokeMethod(qml.get(), "leaveDemo");
    EXPECT_EQ(c.read(demoModeProvider), demo);
    EXPECT_EQ(values.value(QStringLiteral("demoMode")).toBool(), demo);
}

TEST(ContainerValuesTest, AValueTheContainerCannotMakeReadsUndefined)
{
    Container empty;
    ContainerValues values(empty);
    EXPECT_EQ(ContainerValues::qmlName(activeShellTabProvider), "activeShellTab");
    EXPECT_TRUE(values.contains(QStringLiteral("pendingCount")));
    EXPECT_FALSE(values.value(QStringLiteral("pendingCount")).isValid());
}

} // namespace
