// The settings screen's rows and the flows behind them, over a real
// container, without a window.
#include "SettingsFixture.h"

#include "data/session/TokenStore.h"
#include "features/settings/CashierAccessSheetController.h"
#include "features/settings/LowStockSheetController.h"
#include "features/settings/SettingsScreenController.h"
#include "features/settings/TaxPaneController.h"

#include <QDateTime>

#include <QSignalSpy>
#include <QTemporaryDir>

namespace varnoq::settingstest {

namespace {

// Shared base of the screen tests here; Reset builds on it too. Each test starts with an operator
// session already stored, and the expected texts are the Indonesian ones the cashier sees.
class SettingsScreen : public SettingsFixture {
protected:
    // The owner operates the till (the cashier permissions load only then).
    SettingsScreen()
    {
        // Awaited in the constructor so the session is in the store before a test builds its
        // screen and starts reading.
        awaitFuture(dao().writeSession(ActiveOperator(std::nullopt, QStringLiteral("Sari"),
                                                      PosDao::isoUtc(QDateTime::currentDateTimeUtc()))));
    }
    // Takes the services by value, so a test can swap single callbacks before the controller gets
    // them. Without the two store waits, a test could compare row texts before the first values
    // arrived.
    std::unique_ptr<SettingsScreenController> screen(SettingsServices s)
    {
        auto p = std::make_unique<SettingsScreenController>(*c.container, std::move(s), host);
        // The values it follows have been read.
        awaitStore(dao());
        awaitStore(system());
        return p;
    }
    std::unique_ptr<SettingsScreenController> screen() { return screen(services()); }
};

TEST_F(SettingsScreen, RowsFollowTheLiveValues)
{
    auto s = screen();
    EXPECT_EQ(s->taxText(), QStringLiteral("Nonaktif"));
    EXPECT_EQ(s->tillsText(), QStringLiteral("1 kasir aktif"));
    EXPECT_EQ(s->staffText(), QStringLiteral("0 karyawan"));
    // With no threshold stored the row falls back to 5.
    EXPECT_EQ(s->lowStockText(), QStringLiteral("≤ 5"));
    EXPECT_EQ(s->printerTitle(), QStringLiteral("Belum memilih printer"));
    EXPECT_EQ(s->printerSubtitle(), QStringLiteral("Pilih printer yang terpasang di perangkat."));
    EXPECT_EQ(s->receiptSubtitle(), QStringLiteral("58 mm untuk printer kecil."));
    EXPECT_EQ(s->cashierAccessText(), QStringLiteral("0 dari 7 izin aktif"));
    EXPECT_FALSE(s->accountShown());
    // The owner lock loads on its own and is not covered by the waits in screen(), so
    // hasOwnerLock() only means something once this turns true.
    ASSERT_TRUE(waitUntil([&] { return s->ownerLockLoaded(); }));
    EXPECT_FALSE(s->hasOwnerLock());
    EXPECT_EQ(s->shopDetails(), QStringLiteral("Lengkapi alamat dan telepon toko."));

    // Writes by anyone (here straight through the store) redraw the rows.
    saveProfile(QStringLiteral("Warung Sari"), QStringLiteral("Jl. Melati 4"), QStringLiteral("0812"), std::nullopt,
                1100, false);
    // Only the tills number reaches a row. The staff number 2 does not, as the staff text below
    // ends at 1.
    c.writeMeta(QStringLiteral("usage"), QStringLiteral("{\"tills\":3,\"staff\":2}"));
    c.writeMeta(QStringLiteral("cashierAccess"), QStringLiteral("discount,stock"));
    // One staff row is saved with true and one with false; only the first counts, which gives "1
    // karyawan".
    awaitFuture(dao().saveStaff(std::nullopt, QStringLiteral("Ani"), true, QStringLiteral("1111")));
    awaitFuture(dao().saveStaff(std::nullopt, QStringLiteral("Budi"), false, QStringLiteral("2222")));
    awaitFuture(system().writePrinter(QStringLiteral("POS-80"), QStringLiteral("POS-80")));
    // The paper width follows from the column count: 48 reads as 80 mm, while the unset value
    // above read as 58 mm.
    awaitFuture(system().writeMeta(QStringLiteral("receiptColumns"), QStringLiteral("48")));
    // Rows are redrawn some time after a write, so the texts are polled. The rate is kept in
    // hundredths of a percent: 1100 reads as 11%, and false for the mode flag gives "Ditambahkan
    // saat bayar".
    ASSERT_TRUE(waitUntil([&] { return s->taxText() == QStringLiteral("11% · Ditambahkan saat bayar"); }));
    ASSERT_TRUE(waitUntil([&] { return s->tillsText() == QStringLiteral("3 kasir aktif"); }));
    ASSERT_TRUE(waitUntil([&] { return s->staffText() == QStringLiteral("1 karyawan"); }));
    ASSERT_TRUE(waitUntil([&] { return s->printerTitle() == QStringLiteral("POS-80"); }));
    ASSERT_TRUE(waitUntil([&] { return s->receiptSubtitle() == QStringLiteral("80 mm untuk printer kasir."); }));
    // Two names in the comma-separated list make 2 of the 7 permissions.
    EXPECT_EQ(s->cashierAccessText(), QStringLiteral("2 dari 7 izin aktif"));
    // Address and phone came with the same profile save as the tax rate already waited for, so
    // this needs no wait of its own.
    EXPECT_EQ(s->shopDetails(), QStringLiteral("Jl. Melati 4 · 0812"));

    // A rate of 0 reads "Nonaktif" whatever the mode flag holds.
    saveProfile(QStringLiteral("Warung Sari"), std::nullopt, std::nullopt, std::nullopt, 0, true);
    ASSERT_TRUE(waitUntil([&] { return s->taxText() == QStringLiteral("Nonaktif"); }));
    // The last save cleared both address and phone.
    EXPECT_TRUE(s->shopIncomplete());
}

TEST_F(SettingsScreen, TheLowStockThresholdOpensAsItReadsAndWritesOnlyAChange)
{
    // Stored text and the number shown for it: text that is no number falls back to 5, -4 is
    // raised to 0, 5000 is cut to 999, and 12 passes unchanged.
    const struct {
        const char* stored;
        int shown;
    } cases[] = {{"abc", 5}, {"-4", 0}, {"5000", 999}, {"12", 12}};
    auto s = screen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The loop variable hides the fixture member of the same name, hence this->.
        this->c.writeMeta(QStringLiteral("lowStockThreshold"), QString::fromLatin1(c.stored));
        ASSERT_TRUE(waitUntil([&] { return s->lowStockText() == QStringLiteral("≤ %1").arg(c.shown); }));
        QFuture<void> flow = s->showLowStockSheet();
        auto* sheet = host.controllerOf<LowStockSheetController>(QStringLiteral("LowStockSheet.qml"));
        ASSERT_NE(sheet, nullptr);
        // The sheet starts from the corrected number, not from the raw text: for "5000" the field
        // holds 999.
        EXPECT_EQ(sheet->input(), QString::number(c.shown));
        sheet->save(); // the value shown: nothing written
        awaitFuture(flow);
        // Saving is skipped when the input equals the number shown, so "5000" stays stored as it
        // is and is not rewritten to 999.
        EXPECT_EQ(meta(QStringLiteral("lowStockThreshold")), QString::fromLatin1(c.stored));
    }
    QFuture<void> flow = s->showLowStockSheet();
    auto* sheet = host.controllerOf<LowStockSheetController>(QStringLiteral("LowStockSheet.qml"));
    // The loop left 12 stored, so 0 is a real change. It is also a valid threshold and must not be
    // taken for an empty one.
    sheet->setInput(QStringLiteral("0"));
    sheet->save();
    awaitFuture(flow);
    EXPECT_EQ(meta(QStringLiteral("lowStockThreshold")), QStringLiteral("0"));
    // The threshold is written without asking for a sync, unlike the tax save, which counts one.
    EXPECT_EQ(syncs, 0);
}

TEST_F(SettingsScreen, AFailedThresholdWriteIsReported)
{
    auto s = screen();
    // The spy must be connected before the flow starts, or an early message would be missed.
    QSignalSpy said(s.get(), &SettingsScreenController::message);
    failWritesOf(QStringLiteral("meta_entries"));
    QFuture<void> flow = s->showLowStockSheet();
    auto* sheet = host.controllerOf<LowStockSheetController>(QStringLiteral("LowStockSheet.qml"));
    ASSERT_NE(sheet, nullptr);
    sheet->setInput(QStringLiteral("9"));
    sheet->save();
    // The flow still finishes when the write fails; the failure comes out as a message.
    awaitFuture(flow);
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said.at(0).at(0).toString(), strings->errorGeneric());
    // Nothing was stored, so the row goes on showing the fallback of 5 and not the 9 that was
    // typed.
    EXPECT_EQ(meta(QStringLiteral("lowStockThreshold")), std::nullopt);
    EXPECT_EQ(s->lowStockText(), QStringLiteral("≤ 5"));
    allowWritesOf(QStringLiteral("meta_entries"));
}

// The tax pane was open while the receipt page stored a footer and another
// till renamed the shop: the tax save keeps both.
TEST_F(SettingsScreen, SavingTaxKeepsWhatChangedMeanwhile)
{
    // This is the profile the pane loads when it opens; the later save changes name and footer
    // behind it.
    saveProfile(QStringLiteral("Warung Sari"), QStringLiteral("Jl. Melati 4"));
    auto s = screen();
    QFuture<void> flow = s->openTaxSettings();
    // The owner check has been made by the time the call returns, once per opening.
    EXPECT_EQ(gate->ownerAsked, 1);
    auto* pane = host.controllerOf<TaxPaneController>(QStringLiteral("TaxPane.qml"));
    ASSERT_NE(pane, nullptr);
    // If the pane wrote back the whole profile it had loaded, this new name and footer would be
    // lost. Its save must put only the tax values on the current row.
    saveProfile(QStringLiteral("Warung Sari Jaya"), QStringLiteral("Jl. Melati 4"), std::nullopt,
                QStringLiteral("Terima kasih"));
    pane->setEnabled(true);
    // The decimal sign is a comma: "11,25" becomes 1125 in the stored row.
    pane->setRateText(QStringLiteral("11,25"));
    pane->save();
    awaitFuture(flow);
    const StoreProfileRow row = profile();
    EXPECT_EQ(row.taxRateBp, 1125);
    EXPECT_EQ(row.name, QStringLiteral("Warung Sari Jaya"));
    EXPECT_EQ(row.footer, QStringLiteral("Terima kasih"));
    EXPECT_EQ(syncs, 1);
    ASSERT_TRUE(waitUntil([&] { return s->taxText() == QStringLiteral("11,25% · Ditambahkan saat bayar"); }));

    // The same values again, or a closed pane: nothing written.
    const QString stamp = profile().hlc;
    flow = s->openTaxSettings();
    // Saved without an edit, so the pane's values equal the stored ones.
    host.controllerOf<TaxPaneController>(QStringLiteral("TaxPane.qml"))->save();
    awaitFuture(flow);
    flow = s->openTaxSettings();
    // Dismissing the pane must also complete the flow, or the wait below would not end.
    host.dismiss(host.open(QStringLiteral("TaxPane.qml")));
    awaitFuture(flow);
    // The row's stamp is unchanged after both rounds, which shows that neither wrote the profile;
    // the sync count stays at 1 as well.
    EXPECT_EQ(profile().hlc, stamp);
    EXPECT_EQ(syncs, 1);

    // The owner refuses: the pane does not open.
    gate->owner = false;
    awaitFuture(s->openTaxSettings());
    EXPECT_EQ(host.open(QStringLiteral("TaxPane.qml")), nullptr);
}

TEST_F(SettingsScreen, CashierAccessOpensOnlyForTheOwner)
{
    auto s = screen();
    gate->owner = false;
    // A refusal completes the flow at once, with no sheet to close.
    awaitFuture(s->cashierAccessRow());
    EXPECT_EQ(host.open(QStringLiteral("CashierAccessSheet.qml")), nullptr);
    gate->owner = true;
    QFuture<void> flow = s->cashierAccessRow();
    auto* sheet = host.controllerOf<CashierAccessSheetController>(QStringLiteral("CashierAccessSheet.qml"));
    ASSERT_NE(sheet, nullptr);
    // Each switch has its own future and there is no save step. Waiting for it before close()
    // makes sure the write is done when the meta entry is read below.
    awaitFuture(sheet->_set(CashierPermission::stock, true));
    sheet->close();
    awaitFuture(flow);
    EXPECT_EQ(meta(QStringLiteral("cashierAccess")), QStringLiteral("stock"));
    ASSERT_TRUE(waitUntil([&] { return s->cashierAccessText() == QStringLiteral("1 dari 7 izin aktif"); }));
}

class Reset : public SettingsScreen {
protected:
    SettingsServices resetServices()
    {
        SettingsServices s = services();
        s.ownerSignIn = [this](SheetHost&) {
            ++signIns;
            // An empty signedInToken plays a dismissed sign-in. Otherwise the token is stored
            // before it is returned, so the flow has an earlier owner token to put back when it
            // turns the account down.
            if (signedInToken)
                (void)c.container->read(tokenStoreProvider)->writeOwnerToken(*signedInToken);
            return QtFuture::makeReadyFuture(signedInToken);
        };
        s.accountStores = [this](const QString& token) {
            tokensAsked.append(token);
            return QtFuture::makeReadyFuture(stores);
        };
        s.releaseTill = [this](const QString& token) {
            // Recorded before the failure is decided, so a release that fails still shows up as
            // attempted.
            released.append(token);
            if (releaseFails)
                return QtFuture::makeExceptionalFuture(std::make_exception_ptr(std::runtime_error("offline")));
            return QtFuture::makeReadyFuture();
        };
        return s;
    }
    // Ties the till to store-1 by id and store token. A test that skips this runs as a draft
    // store, with no id to check ownership against.
    void bind()
    {
        c.writeMeta(QStringLiteral("storeId"), QStringLiteral("store-1"));
        awaitFuture(c.container->read(tokenStoreProvider)->writeStoreToken(QStringLiteral("store-1"), QStringLiteral("till-tok")));
    }
    std::optional<QString> signedInToken = QStringLiteral("owner-tok");
    std::vector<AccountStore> stores;
    QStringList tokensAsked;
    QStringList released;
    bool releaseFails = false;
    int signIns = 0;
};

AccountStore storeOf(const QString& id, const QString& role)
{
    AccountStore s;
    s.id = id;
    s.role = role;
    return s;
}

TEST_F(Reset, DismissingTheSignInEndsTheResetBeforeTheDialog)
{
    signedInToken.reset();
    auto s = screen(resetServices());
    QSignalSpy asked(s.get(), &SettingsScreenController::resetConfirmRequested);
    awaitFuture(s->resetDataNow());
    EXPECT_EQ(signIns, 1);
    EXPECT_EQ(asked.size(), 0);
    EXPECT_EQ(resets, 0);
}

// Any cloud account could sign in; only this store's owner may erase it.
TEST_F(Reset, AnAccountThatDoesNotOwnThisStoreErasesNothing)
{
    bind();
    // The account is a cashier in this store and an owner only of another. Id and role have to
    // match in the same entry, so neither is enough.
    stores = {storeOf(QStringLiteral("store-1"), QStringLiteral("cashier")), storeOf(QStringLiteral("store-9"), QStringLiteral("owner"))};
    // The sign-in overwrites this token, so finding it again at the end proves that the flow
    // restored it.
    awaitFuture(c.container->read(tokenStoreProvider)->writeOwnerToken(QStringLiteral("previous-tok")));
    auto s = screen(resetServices());
    QSignalSpy said(s.get(), &SettingsScreenController::message);
    QSignalSpy asked(s.get(), &SettingsScreenController::resetConfirmRequested);
    awaitFuture(s->resetDataNow());
    // Ownership is looked up with the token just signed in, not with the previous one.
    EXPECT_EQ(tokensAsked, QStringList{QStringLiteral("owner-tok")});
    EXPECT_EQ(asked.size(), 0);
    EXPECT_EQ(resets, 0);
    EXPECT_TRUE(released.isEmpty());
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said.at(0).at(0).toString(), QStringLiteral("Masuk dengan akun pemilik toko ini."));
    // The other account's sign-in is not kept.
    EXPECT_EQ(awaitFuture(c.container->read(tokenStoreProvider)->readOwnerToken()), QStringLiteral("previous-tok"));
}

TEST_F(Reset, TheOwnerConfirmsAndTheTillIsReleasedThenReset)
{
    bind();
    stores = {storeOf(QStringLiteral("store-1"), QStringLiteral("owner"))};
    releaseFails = true; // offline: the local reset goes on
    auto s = screen(resetServices());
    QSignalSpy said(s.get(), &SettingsScreenController::message);
    QSignalSpy asked(s.get(), &SettingsScreenController::resetConfirmRequested);
    // Not awaited yet: the flow pauses at the confirmation until answerReset() is called, so
    // waiting here would hang.
    QFuture<void> flow = s->resetDataNow();
    ASSERT_TRUE(waitUntil([&] { return asked.size() == 1; }));
    // The signal carries the dialog's texts as a map, including the word that has to be typed.
    const QVariantMap texts = asked.at(0).at(0).toMap();
    EXPECT_EQ(texts.value("requiredWord").toString(), QStringLiteral("HAPUS"));
    EXPECT_EQ(texts.value("fieldLabel").toString(), QStringLiteral("Ketik HAPUS untuk melanjutkan"));
    s->answerReset(true);
    awaitFuture(flow);
    // The release uses the till's own store token, not the owner's.
    EXPECT_EQ(released, QStringList{QStringLiteral("till-tok")});
    EXPECT_EQ(resets, 1);
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said.at(0).at(0).toString(), QStringLiteral("Data di perangkat sudah dihapus."));
}

// The store's id cannot be read (its file fails): whether the account owns
// the store is unknown, so nothing is erased and the sign-in is not kept.
TEST_F(Reset, AStoreIdThatCannotBeReadErasesNothing)
{
    bind();
    // This account does not own store-1. If the failed read passed for a missing id, the till
    // would count as a draft and the flow would reach the dialog.
    stores = {storeOf(QStringLiteral("store-9"), QStringLiteral("owner"))};
    awaitFuture(c.container->read(tokenStoreProvider)->writeOwnerToken(QStringLiteral("previous-tok")));
    QTemporaryDir gone;
    // The folder "no-folder" is never created, so the database cannot be opened at this path.
    const QString unreadable = gone.filePath(QStringLiteral("no-folder/store.db"));
    SettingsServices services = resetServices();
    // Only the dao handed to the flow fails; bind() has written the store id to the fixture's own
    // store. The path is captured by value.
    services.pin.dao = [unreadable] { return PosDao(PosDatabase(Database::open(unreadable))); };
    auto s = screen(services);
    QSignalSpy said(s.get(), &SettingsScreenController::message);
    QSignalSpy asked(s.get(), &SettingsScreenController::resetConfirmRequested);
    awaitFuture(s->resetDataNow());
    EXPECT_EQ(signIns, 1);
    EXPECT_EQ(asked.size(), 0);
    EXPECT_EQ(resets, 0);
    EXPECT_TRUE(released.isEmpty());
    EXPECT_EQ(said.size(), 1);
    EXPECT_EQ(awaitFuture(c.container->read(tokenStoreProvider)->readOwnerToken()), QStringLiteral("previous-tok"));
}

TEST_F(Reset, ADraftStoreNeedsOnlyTheSignInAndBatalKeepsEverything)
{
    // bind() is not called, so there is no store id.
    auto s = screen(resetServices());
    QSignalSpy asked(s.get(), &SettingsScreenController::resetConfirmRequested);
    QFuture<void> flow = s->resetDataNow();
    ASSERT_TRUE(waitUntil([&] { return asked.size() == 1; }));
    // Without a store there is no ownership to look up, so the account's stores are not requested.
    EXPECT_TRUE(tokensAsked.isEmpty());
    s->answerReset(false);
    awaitFuture(flow);
    EXPECT_EQ(resets, 0);

    flow = s->resetDataNow();
    // The spy keeps counting across both flows, so the second dialog is the second signal. The
    // earlier refusal does not block a new attempt.
    ASSERT_TRUE(waitUntil([&] { return asked.size() == 2; }));
    s->answerReset(true);
    awaitFuture(flow);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(released.isEmpty()); // no store id, no release call
}

} // namespace

} // namespace varnoq::settingstest
