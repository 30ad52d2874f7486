// The onboarding state without a window: the store path, the prefill's till
// label, moving between steps, and work that finishes after the screen closed.
#include "CloudTestServer.h"
#include "data/api/ApiClient.h"
#include "data/session/SessionApi.h"
#include "features/onboarding/OnboardingController.h"
#include "features/onboarding/OnboardingStorePath.h"
#include "features/session/SessionContainerServices.h"
#include "features/shell/tests/ShellFixture.h"

#include <gtest/gtest.h>

using namespace varnoq;
using namespace varnoq::shelltest;

namespace {

// Only the role varies between calls, so a difference in the chosen path could come from nothing
// else.
AccountStore storeOf(const char* role)
{
    return AccountStore { QStringLiteral("st_1"), QStringLiteral("Toko"), QString::fromLatin1(role),
        QStringLiteral("retail"), QStringLiteral("IDR") };
}

TEST(OnboardingStorePathTest, NoStoreCreatesAnyStoreInAnyRoleChooses)
{
    EXPECT_EQ(onboardingStorePath({}), OnboardingStorePath::create);
    EXPECT_EQ(onboardingStorePath({ storeOf("owner") }), OnboardingStorePath::gate);
    EXPECT_EQ(onboardingStorePath({ storeOf("staff") }), OnboardingStorePath::gate);
}

// Runs the controller against a local test server, without a window. The constructor starts the
// server, then supplies a session API that uses its base URL. Each make() builds a new controller
// on the same container, so stored data carries over from one page to the next within a test.
class OnboardingControllerTest : public ::testing::Test {
protected:
    OnboardingControllerTest()
    {
        server.start();
        c.container->supply(sessionApiProvider,
            std::make_shared<SessionApi>(std::make_unique<ApiClient>(server.baseUrl())));
    }

    std::unique_ptr<OnboardingController> make()
    {
        return std::make_unique<OnboardingController>(*c.container, signInServicesOf(*c.container));
    }

    // Declared before the container and so destroyed after it: the server outlives the client
    // supplied to that container.
    CloudTestServer server;
    ContainerUnderTest c;
};

TEST_F(OnboardingControllerTest, TheTillLabelReplacesGeneratedNamesAndKeepsChosenOnes)
{
    struct Case {
        const char* stored;
        bool kept;
    };
    // The null case has to come first. It writes nothing and needs a container without a stored
    // name, while later cases leave theirs behind. A number after "Kasir" still counts as
    // generated, so "Kasir 3" is replaced, but "Kasir Depan" is kept.
    const Case cases[] = {
        { nullptr, false }, { "", false }, { "Kasir Toko", false }, { "HP Kasir", false }, { "Kasir", false },
        { "Kasir 3", false }, { "Kasir Depan", true }, { "Meja Bar", true },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored ? k.stored : "(none)");
        const SystemDao system = c.container->read(systemDaoProvider);
        if (k.stored)
            awaitFuture(system.writeTillName(QString::fromUtf8(k.stored)));
        // A new page for each case, so the label can't be left over from the case before.
        auto page = make();
        page->prefill(1280);
        awaitFuture(page->lastRun());
        if (k.kept) {
            EXPECT_EQ(page->tillName(), QString::fromUtf8(k.stored));
        } else {
            EXPECT_FALSE(page->tillName().isEmpty());
            // The exact label is not pinned down, only that it differs from the stored one. For
            // the null and "" cases this again means not empty.
            EXPECT_NE(page->tillName(), QString::fromUtf8(k.stored ? k.stored : ""));
        }
        EXPECT_TRUE(page->tillRef().has_value());
    }
}

TEST_F(OnboardingControllerTest, ThePrefillTakesTheProfilesNameModeAndCurrency)
{
    ProfileUpdate update;
    update.name = QStringLiteral("Kedai Bu Tini");
    update.businessMode = QStringLiteral("fnb");
    // Awaited before the page is made, so the prefill finds the finished profile.
    awaitFuture(c.dao().saveProfile(update));
    auto page = make();
    page->prefill(400);
    awaitFuture(page->lastRun());
    EXPECT_EQ(page->shopName(), "Kedai Bu Tini");
    EXPECT_EQ(page->businessMode(), BusinessMode::fnb);
    // The update sets no currency, so this value does not come from the write above.
    EXPECT_EQ(page->currency(), "IDR");
}

TEST_F(OnboardingControllerTest, BackWalksTheStepsAndEveryStepChangeClearsTheError)
{
    auto page = make();
    page->start(AuthMode::login);
    awaitFuture(page->lastRun());
    EXPECT_EQ(page->step(), OnboardingStep::account);
    EXPECT_EQ(page->authMode(), AuthMode::login);
    EXPECT_NE(page->form(), nullptr);
    EXPECT_EQ(page->progressText(), "Langkah 1 dari 2");
    // The form already exists here, so the new mode has to reach it without another start().
    page->setAuthMode(AuthMode::registerAccount);
    EXPECT_EQ(page->form()->mode(), AuthMode::registerAccount);
    page->back();
    EXPECT_EQ(page->step(), OnboardingStep::welcome);
    EXPECT_EQ(page->form(), nullptr);
    EXPECT_EQ(page->progressStep(), 0);
    // Welcome is the first step, so going back from it changes nothing.
    page->back();
    EXPECT_EQ(page->step(), OnboardingStep::welcome);

    // The form keeps what was typed for the next showing of the account step.
    page->start(AuthMode::registerAccount);
    awaitFuture(page->lastRun());
    page->form()->setEmail(QStringLiteral("sari@warung.id"));
    page->back();
    page->start(AuthMode::registerAccount);
    awaitFuture(page->lastRun());
    EXPECT_EQ(page->form()->email(), "sari@warung.id");
}

// A store lookup still running when the screen closes touches nothing.
TEST_F(OnboardingControllerTest, WorkThatEndsAfterTheScreenClosedTouchesNothing)
{
    const QString token = server.createOwner(QStringLiteral("sari@warung.id"), QStringLiteral("rahasia123"));
    // The delay holds the lookup open long enough for the page to be destroyed while it runs.
    server.delayNext(std::chrono::milliseconds(400), "/v1/account/stores");
    auto page = make();
    page->afterAccount(VerifyResult { token });
    // Shows that the work is under way before the page goes; without it the reset could come too
    // early or too late to matter.
    EXPECT_TRUE(page->busy());
    page.reset();
    // The slow lookup has been answered, and its answer delivered.
    EXPECT_TRUE(waitUntil([&] {
        // Both conditions are needed: the handling count is also 0 before the request arrives, so
        // on its own it could end the wait too soon.
        return server.lastRequest("/v1/account/stores").has_value() && server.handling("/v1/account/stores") == 0;
    }));
    // The reply reaches waiting code through the event loop. These turns let any continuation run
    // now, inside the test, where touching the destroyed page could show up as a crash.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(server.lastRequest("/v1/account/stores").has_value());
}

} // namespace
