// The create road against the platform's real secure storage: a Secret
// Service on a private D-Bus session bus (scripts/with-secret-service.sh). The
// till token the road stores must be readable by a new process, as the next
// start of the application reads it. Outside that bus both tests skip.

#include "OnboardingFixture.h"

#include "data/session/SecureTokenStore.h"

#include <QCoreApplication>
#include <QProcess>

namespace varnoq::onboardingtest {
namespace {

const QString kService = QStringLiteral("varnoq-onboarding-test");

bool secretServiceRun()
{
    return qEnvironmentVariableIsSet("VARNOQ_SECRET_SERVICE");
}

class OnboardingSecretServiceTest : public OnboardingFixture { };

TEST_F(OnboardingSecretServiceTest, TheCreateRoadLeavesATillTokenThatANewProcessReads)
{
    if (!secretServiceRun() || qEnvironmentVariableIsSet("VARNOQ_READ_TILL_TOKEN"))
        GTEST_SKIP() << "runs under scripts/with-secret-service.sh";
    auto secure = std::make_shared<SecureTokenStore>(kService);
    tokenStore = secure;
    startApp();
    const QString token = owner();
    onboarding()->start(AuthMode::login);
    signedIn(token);
    onboarding()->setShopName(QStringLiteral("Warung Sari"));
    click("onboardingFinish");
    ASSERT_TRUE(app->waitForGate(QStringLiteral("home"), 20000)) << onboarding()->error().toStdString();
    const std::optional<QString> storeId = meta("storeId");
    ASSERT_TRUE(storeId.has_value());
    const std::optional<QString> stored = awaitFuture(secure->readStoreToken(*storeId));
    ASSERT_TRUE(stored.has_value());
    ASSERT_FALSE(stored->isEmpty());
    // The application's sync reads the token from there and the cloud takes it.
    const SyncReport report = syncNow();
    EXPECT_TRUE(report.ran);
    EXPECT_FALSE(report.failed()) << report.errorMessage.value_or(QString()).toStdString();
    stopApp();

    // A new process, as the application's next start, reads it back.
    QProcess reader;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VARNOQ_READ_TILL_TOKEN"), *storeId);
    reader.setProcessEnvironment(env);
    reader.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=OnboardingSecretServiceTest.ReadsTheTillTokenOfTheStoreNamed") });
    ASSERT_TRUE(reader.waitForFinished(60000));
    const QString output = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_EQ(reader.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("till token: ") + *stored + QLatin1Char('\n'))) << output.toStdString();

    awaitFuture(secure->deleteStoreToken(*storeId));
    awaitFuture(secure->deleteOwnerToken());
}

// The reading half, run by the test above in a process of its own.
TEST_F(OnboardingSecretServiceTest, ReadsTheTillTokenOfTheStoreNamed)
{
    const QString storeId = qEnvironmentVariable("VARNOQ_READ_TILL_TOKEN");
    if (!secretServiceRun() || storeId.isEmpty())
        GTEST_SKIP() << "run by TheCreateRoadLeavesATillTokenThatANewProcessReads";
    SecureTokenStore secure(kService);
    const std::optional<QString> token = awaitFuture(secure.readStoreToken(storeId));
    ASSERT_TRUE(token.has_value());
    std::printf("till token: %s\n", token->toUtf8().constData());
    std::fflush(stdout);
}

} // namespace
} // namespace varnoq::onboardingtest
