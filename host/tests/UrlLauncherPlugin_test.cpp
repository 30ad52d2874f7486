/*
 * Checks which addresses the URL launcher hands to the desktop, without opening a browser. The
 * fixture routes a set of schemes to a catcher through QDesktopServices, so a launched address
 * appears in its list, which the test compares along with launch's return value.
 */
#include "plugins/UrlLauncherPlugin.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

using varnoq::host::UrlLauncherPlugin;

namespace {

// Stands in for the browser and every other handler of the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Schemes that must be refused are caught too, so one that slipped through would fail the test and
// not reach the desktop.
const QStringList kSchemes { QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("file"),
    QStringLiteral("ftp"), QStringLiteral("javascript"), QStringLiteral("mailto"), QStringLiteral("ms-settings"),
    QStringLiteral("smb"), QStringLiteral("varnoq") };

class UrlLauncherPluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const QString& scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    }
    void TearDown() override
    {
        // Handlers are process-wide and point at catcher, which is destroyed with the fixture.
        for (const QString& scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QObject engine;
    UrlCatcher catcher;
};

} // namespace

TEST_F(UrlLauncherPluginTest, OpensWebAddressesOnly)
{
    UrlLauncherPlugin plugin(&engine);
    EXPECT_EQ(plugin.objectName(), QStringLiteral("url_launcher"));

    EXPECT_TRUE(plugin.launch(QStringLiteral("https://varnoq.id/bantuan?topik=qris")));
    EXPECT_TRUE(plugin.launch(QStringLiteral("http://192.168.1.10:8080/")));
    EXPECT_TRUE(plugin.launch(QStringLiteral("HTTPS://Varnoq.ID/")));
    ASSERT_EQ(catcher.opened.size(), 3);
    EXPECT_EQ(catcher.opened[0], QUrl(QStringLiteral("https://varnoq.id/bantuan?topik=qris")));

    catcher.opened.clear();
    for (const char* refused : { "file:///C:/Windows/System32/calc.exe", "file:///etc/passwd",
             "ftp://files.example.id/a", "javascript:alert(1)", "mailto:pemilik@warung.id", "ms-settings:privacy",
             "smb://server/share", "varnoq://reset", "https://", "https:///path-only", "http//missing-colon.id",
             "not a url at all", "" }) {
        EXPECT_FALSE(plugin.launch(QString::fromLatin1(refused))) << refused;
    }
    EXPECT_TRUE(catcher.opened.isEmpty());
}

#include "UrlLauncherPlugin_test.moc"
