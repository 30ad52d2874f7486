/*
 * Checks the phone verification sheet against a loopback server, from the request for a code to
 * the closing of the sheet. Each test builds a PhoneBench, takes a sheet from it and calls
 * start(); the sheet reaches the bench's API, token store and tickers through lambdas. Time is
 * moved by hand in two separate ways: tickAll() drives the countdown and the status poll, while
 * the bench's clock decides when the server regards a code as expired. Replies arrive through the
 * event loop, so a test waits for a condition before it checks.
 */
#include "CloudTestServer.h"
#include "ShellFixture.h"
#include "features/auth/tests/ManualTicker.h"

#include "data/api/ApiClient.h"
#include "data/session/InMemoryTokenStore.h"
#include "data/session/SessionApi.h"
#include "features/settings/PhoneVerificationSheetController.h"
#include "features/shell/ShellStrings.h"

#include <QSignalSpy>

namespace varnoq::testing {

using shelltest::awaitFuture;
using shelltest::waitUntil;

namespace {

// An owner with a WhatsApp number on the loopback server and a sheet for it.
struct PhoneBench {
    CloudTestServer server;
    std::unique_ptr<SessionApi> api;
    std::shared_ptr<InMemoryTokenStore> tokens = std::make_shared<InMemoryTokenStore>();
    ManualTickers tickers;
    // The server's idea of the present. A test moves it forward to let a code expire without
    // waiting.
    QDateTime now = QDateTime::currentDateTimeUtc();
    int accountReads = 0;

    explicit PhoneBench(bool inbound, const QString& phone = QStringLiteral("+6281234567890"))
    {
        // The lambda reads now through this at each call, so a later change to now takes effect at
        // once. It also ties the bench to its address: it must not be moved.
        server.setClock([this] { return now; });
        server.setPhoneInbound(inbound);
        server.start();
        api = std::make_unique<SessionApi>(std::make_unique<ApiClient>(server.baseUrl()));
        const QString owner = server.createOwner(QStringLiteral("pemilik@warung.id"), QStringLiteral("rahasia123"), phone);
        awaitFuture(tokens->writeOwnerToken(owner));
    }

    // The services point back into the bench, so the sheet must be destroyed first; the tests get
    // this by declaring it after the bench. The number handed over is fixed, even when the account
    // was created without one.
    std::unique_ptr<PhoneVerificationSheetController> sheet()
    {
        PhoneVerificationSheetController::Services services {
            [this]() -> SessionApi& { return *api; },
            [this]() -> TokenStore& { return *tokens; },
            [this] { ++accountReads; },
            tickers.factory(),
        };
        return std::make_unique<PhoneVerificationSheetController>(std::move(services), QStringLiteral("+6281234567890"));
    }

    // Counts the status questions the server has recorded so far, which shows whether a tick
    // really sent one.
    int statusCalls()
    {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.path == "/v1/auth/otp/status" ? 1 : 0;
        return n;
    }
};

bool idle(PhoneVerificationSheetController& sheet)
{
    return waitUntil([&] { return !sheet.busy(); });
}

QString codeOf(PhoneVerificationSheetController& sheet)
{
    // The code is the last word of the WhatsApp message. Without a space lastIndexOf gives -1, so
    // mid(0) returns the whole message.
    const QString message = sheet.waMessage();
    return message.mid(message.lastIndexOf(' ') + 1);
}

} // namespace

TEST(PhoneVerificationTest, TheMessageArrivesAndTheNumberIsVerified)
{
    PhoneBench b(true);
    auto sheet = b.sheet();
    QSignalSpy closed(sheet.get(), &SheetController::closeRequested);
    sheet->start();
    ASSERT_TRUE(waitUntil([&] { return sheet->hasResult(); }));
    ASSERT_TRUE(idle(*sheet));
    EXPECT_FALSE(sheet->demo());
    EXPECT_TRUE(sheet->waLink().startsWith("https://wa.me/"));
    EXPECT_EQ(sheet->sendToLine(), QStringLiteral("Kirim ke +62 811-0000-0000"));
    // Still at the full 60: no ticker has been moved since the request.
    EXPECT_EQ(sheet->resendLabel(), QStringLiteral("Kirim ulang (60 dtk)"));
    EXPECT_FALSE(sheet->resendEnabled());
    EXPECT_TRUE(sheet->polling());

    // Still waiting: nothing changes.
    b.tickers.tickAll();
    ASSERT_TRUE(waitUntil([&] { return b.statusCalls() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->error().isEmpty());

    // The countdown runs out after 60 ticks of a second.
    for (int i = 0; i < 59; ++i)
        b.tickers.tickAll();
    ASSERT_TRUE(idle(*sheet));
    EXPECT_EQ(sheet->resendLabel(), QStringLiteral("Kirim ulang"));
    EXPECT_TRUE(sheet->resendEnabled());

    b.server.confirmOtp(codeOf(*sheet));
    // Ticks again on each turn, because a tick that finds a question in flight does not ask, and
    // one sent before confirmOtp may still have brought "waiting".
    ASSERT_TRUE(waitUntil([&] {
        b.tickers.tickAll();
        return closed.size() == 1;
    }));
    // First argument of the first closeRequested: true tells the host that the sheet ended in
    // success.
    EXPECT_EQ(closed.front().front().toBool(), true);
    EXPECT_TRUE(sheet->verified());
    EXPECT_EQ(b.accountReads, 1);
    EXPECT_FALSE(sheet->polling());
}

TEST(PhoneVerificationTest, AnExpiredRequestStopsThePollUntilANewOne)
{
    PhoneBench b(true);
    auto sheet = b.sheet();
    sheet->start();
    ASSERT_TRUE(waitUntil([&] { return sheet->hasResult(); }));
    ASSERT_TRUE(idle(*sheet));
    // Moves only the server's clock. The sheet learns of the expiry from the answer to the next
    // tick's question.
    b.now = b.now.addSecs(301);
    b.tickers.tickAll();
    ASSERT_TRUE(waitUntil([&] { return !sheet->error().isEmpty(); }));
    EXPECT_EQ(sheet->error(), QStringLiteral("Kode sudah kedaluwarsa. Kirim ulang kode."));
    EXPECT_FALSE(sheet->polling());

    // Works after a single tick, without sitting out the countdown; the new code clears the error
    // and starts the poll again.
    sheet->request();
    ASSERT_TRUE(waitUntil([&] { return sheet->error().isEmpty() && !sheet->busy(); }));
    EXPECT_TRUE(sheet->polling());
}

TEST(PhoneVerificationTest, AStatusAboutAReplacedRequestCountsForNothingAndTicksWaitForIt)
{
    PhoneBench b(true);
    auto sheet = b.sheet();
    sheet->start();
    ASSERT_TRUE(waitUntil([&] { return sheet->hasResult(); }));
    ASSERT_TRUE(idle(*sheet));
    const QString first = codeOf(*sheet);

    // The first request's answer, "expired", is held back by the server.
    b.now = b.now.addSecs(301);
    // The delay has to be set before the tick that sends the question. It leaves 400 ms in which
    // the new request can overtake the old answer.
    b.server.delayNext(std::chrono::milliseconds(400), "/v1/auth/otp/status");
    b.tickers.tickAll();
    b.tickers.tickAll(); // in flight: no second question
    // "Kirim ulang" replaces the request meanwhile.
    sheet->request();
    // A changed code proves that the second request has been answered, not merely sent.
    ASSERT_TRUE(waitUntil([&] { return !sheet->busy() && codeOf(*sheet) != first; }));
    // The held-back answer has been sent...
    ASSERT_TRUE(waitUntil([&] { return b.server.handling("/v1/auth/otp/status") == 0; }));
    // Two ticks but one question: the second tick found the first still in flight.
    EXPECT_EQ(b.statusCalls(), 1);
    // ...and has reached the sheet: a tick asks again only once no question is in flight.
    ASSERT_TRUE(waitUntil([&] {
        // Stops ticking once the second question is counted, so that no further ones pile up while
        // its answer is awaited.
        if (b.statusCalls() < 2)
            b.tickers.tickAll();
        return b.statusCalls() >= 2 && b.server.handling("/v1/auth/otp/status") == 0;
    }));
    QCoreApplication::processEvents();
    // Had the late "expired" been taken for the new request, its sentence would stand here and the
    // poll would have stopped.
    EXPECT_TRUE(sheet->error().isEmpty()) << sheet->error().toStdString();
    EXPECT_TRUE(sheet->polling());
}

TEST(PhoneVerificationTest, TheDevelopmentCodeIsConfirmedWithOneTap)
{
    PhoneBench b(false);
    auto sheet = b.sheet();
    QSignalSpy closed(sheet.get(), &SheetController::closeRequested);
    sheet->start();
    ASSERT_TRUE(waitUntil([&] { return sheet->hasResult(); }));
    ASSERT_TRUE(idle(*sheet));
    EXPECT_TRUE(sheet->demo());
    // No message is expected from WhatsApp in this mode, so there is nothing to ask the server
    // about.
    EXPECT_FALSE(sheet->polling());
    sheet->confirmDemo();
    ASSERT_TRUE(waitUntil([&] { return closed.size() == 1; }));
    EXPECT_EQ(b.accountReads, 1);
}

TEST(PhoneVerificationTest, FailuresShowTheirSentenceAndClosingStopsEverything)
{
    // An account without a number: the server's refusal in our words.
    {
        // An empty QString replaces the default number, so the owner exists but has no phone to
        // verify.
        PhoneBench b(true, QString());
        auto sheet = b.sheet();
        sheet->start();
        ASSERT_TRUE(waitUntil([&] { return !sheet->error().isEmpty(); }));
        EXPECT_EQ(sheet->error(), appStrings()->errorValidationFailed());
        EXPECT_FALSE(sheet->hasResult());
    }
    // No owner token on the device: the generic sentence, never English.
    {
        PhoneBench b(true);
        // Undoes what the bench's constructor stored. It must happen before start(), which needs
        // the token for its request.
        awaitFuture(b.tokens->deleteOwnerToken());
        auto sheet = b.sheet();
        sheet->start();
        ASSERT_TRUE(waitUntil([&] { return !sheet->error().isEmpty(); }));
        EXPECT_EQ(sheet->error(), appStrings()->errorGeneric());
    }
    // Closed while polling: the timers stop and nothing is asked any more.
    {
        PhoneBench b(true);
        auto sheet = b.sheet();
        sheet->start();
        ASSERT_TRUE(waitUntil([&] { return sheet->hasResult(); }));
        ASSERT_TRUE(idle(*sheet));
        sheet->dismissed();
        EXPECT_EQ(b.tickers.running(), 0);
        // Would send a status question if a timer had outlived dismissed(). No tick came earlier,
        // so the count below must stay at 0.
        b.tickers.tickAll();
        // Whatever the ticks sent has been handled.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        ASSERT_TRUE(waitUntil([&] { return b.server.handling() == 0; }));
        EXPECT_EQ(b.statusCalls(), 0);
    }
}

} // namespace varnoq::testing
