// The panes and sheets of the settings without a window: tax, brand
// colour, low-stock threshold and cashier permissions.
#include "SettingsFixture.h"

#include "features/settings/BrandColorPaneController.h"
#include "features/settings/CashierAccessSheetController.h"
#include "features/settings/LowStockSheetController.h"
#include "features/settings/ReceiptLogoTipsController.h"
#include "features/settings/TaxPaneController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

namespace varnoq::settingstest {

namespace {

using SettingsPanes = SettingsFixture;

// Rates are whole hundredths of a percent: "11,25" becomes 1125 and "100" becomes 10000, the
// highest rate accepted. Text out of range gives no rate at all, while "0" is a readable rate that
// still cannot be saved.
TEST(TaxPane, ReadsTheRateInIndonesianDecimals)
{
    const struct {
        const char* typed;
        std::optional<qint64> rate;
        const char* message;
        bool valid;
    } cases[] = {
        {"11,25", 1125, "", true},
        {"11", 1100, "", true},
        {"100", 10000, "", true},
        {"11.5", std::nullopt, "Tarif harus antara 0 dan 100.", false},   // "." groups thousands: 115
        {"100,01", std::nullopt, "Tarif harus antara 0 dan 100.", false},
        {"0", 0, "", false},                                              // no message, yet no save
        {"", std::nullopt, "Isi tarif untuk mengaktifkan pajak.", false},
    };
    for (const auto& c : cases) {
        TaxPaneController pane(0, false, lookupAppLocalizations(QStringLiteral("id")));
        // The pane is built with rate 0, so it is switched on before the text is judged.
        pane.setEnabled(true);
        pane.setRateText(QString::fromUtf8(c.typed));
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(pane.rate(), c.rate);
        EXPECT_EQ(pane.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(pane.valid(), c.valid);
    }
}

TEST(TaxPane, WorkedExamplesOnOneHundredThousand)
{
    const auto strings = lookupAppLocalizations(QStringLiteral("id"));
    TaxPaneController eleven(1100, true, strings);
    EXPECT_EQ(eleven.rateText(), QStringLiteral("11"));
    EXPECT_TRUE(eleven.enabled());
    EXPECT_EQ(eleven.inclusiveExample(), QStringLiteral("Rp100.000 → Rp100.000"));
    // Tax contained in a price is price × rate / (10000 + rate): 100.000 × 1100 / 11100 is
    // 9.909,9, shown rounded as Rp9.910. Added tax is simply 100.000 × 1100 / 10000 = 11.000.
    EXPECT_EQ(eleven.inclusiveDetail(), QStringLiteral("termasuk pajak Rp9.910"));
    EXPECT_EQ(eleven.addedExample(), QStringLiteral("Rp100.000 → Rp111.000"));
    EXPECT_EQ(eleven.addedDetail(), QStringLiteral("pajak Rp11.000"));
    EXPECT_EQ(eleven.switchSubtitle(), QStringLiteral("11%"));

    TaxPaneController full(10000, false, strings);
    // At 100% half of an inclusive price is tax: 100.000 × 10000 / 20000 = 50.000.
    EXPECT_EQ(full.inclusiveDetail(), QStringLiteral("termasuk pajak Rp50.000"));
    EXPECT_EQ(full.addedExample(), QStringLiteral("Rp100.000 → Rp200.000"));
    EXPECT_EQ(full.addedDetail(), QStringLiteral("pajak Rp100.000"));

    // Without a rate both modes read unchanged and show no detail.
    TaxPaneController none(0, false, strings);
    none.setEnabled(true);
    EXPECT_EQ(none.inclusiveExample(), QStringLiteral("Rp100.000 → Rp100.000"));
    EXPECT_EQ(none.addedExample(), QStringLiteral("Rp100.000 → Rp100.000"));
    EXPECT_TRUE(none.inclusiveDetail().isEmpty());
    EXPECT_TRUE(none.addedDetail().isEmpty());
    // Trailing zeros are dropped from the decimals, so 1150 reads "11,5" and 1100 above reads
    // "11".
    EXPECT_EQ(TaxPaneController(1150, false, strings).rateText(), QStringLiteral("11,5"));
}

TEST(TaxPane, SavingAnswersTheRateOrZeroWhenSwitchedOff)
{
    const auto strings = lookupAppLocalizations(QStringLiteral("id"));
    TaxPaneController pane(1100, false, strings);
    QSignalSpy closed(&pane, &SheetController::closeRequested);
    pane.setRateText(QStringLiteral("11,25"));
    pane.setInclusive(true);
    pane.save();
    ASSERT_EQ(closed.size(), 1);
    // The answer travels as a map in the first argument of closeRequested, which the host passes
    // on as the sheet's result.
    EXPECT_EQ(closed.at(0).at(0).toMap(), (QVariantMap{{"inclusive", true}, {"rate", qint64(1125)}}));

    TaxPaneController off(1100, true, strings);
    QSignalSpy offClosed(&off, &SheetController::closeRequested);
    off.setEnabled(false);
    EXPECT_EQ(off.switchSubtitle(), QStringLiteral("Pelanggan membayar harga label tanpa pajak."));
    off.save();
    ASSERT_EQ(offClosed.size(), 1);
    // Switching tax off is expressed as rate 0, and the inclusive choice is kept as it was.
    EXPECT_EQ(offClosed.at(0).at(0).toMap(), (QVariantMap{{"inclusive", true}, {"rate", qint64(0)}}));

    TaxPaneController empty(0, false, strings);
    QSignalSpy emptyClosed(&empty, &SheetController::closeRequested);
    empty.setEnabled(true);
    empty.save();
    // Switched on without a rate the pane is not valid, so save() must not ask to close.
    EXPECT_EQ(emptyClosed.size(), 0);
}

TEST_F(SettingsPanes, ATypedColourIsStoredButSelectsNoPreset)
{
    BrandColorPaneController pane(system(), std::nullopt, strings);
    // With nothing stored the pane falls back to the first preset's colour, and hex() gives it
    // without the "#".
    EXPECT_EQ(pane.hex(), QStringLiteral("185b43"));
    EXPECT_TRUE(pane.presets().at(0).toMap().value("selected").toBool());

    pane.type(QStringLiteral("#1D4ED8"));
    // The typed code is stored in lower case with its "#". The write is asynchronous, so the entry
    // is polled.
    ASSERT_TRUE(waitUntil([&] { return entry("brandColor") == QStringLiteral("#1d4ed8"); }));
    EXPECT_TRUE(pane.custom());
    EXPECT_FALSE(pane.invalid());
    for (const QVariant& p : pane.presets())
        EXPECT_FALSE(p.toMap().value("selected").toBool()) << p.toMap().value("name").toString().toStdString();
    // The application's colour follows the entry.
    ASSERT_TRUE(waitUntil([&] { return c.container->read(brandColorProvider) == QColor(0x1D, 0x4E, 0xD8); }));
}

TEST_F(SettingsPanes, AnUnreadableCodeShowsTheErrorAndKeepsTheStoredColour)
{
    awaitFuture(system().writeMeta(QStringLiteral("brandColor"), QStringLiteral("#7e22ce")));
    BrandColorPaneController pane(system(), QStringLiteral("#7e22ce"), strings);
    EXPECT_TRUE(pane.presets().at(3).toMap().value("selected").toBool());
    // Five digits, five after a "#", and seven digits: each differs from the six a colour needs.
    for (const char* typed : {"12345", "#185b4", "185b43a"}) {
        pane.type(QString::fromLatin1(typed));
        EXPECT_TRUE(pane.invalid()) << typed;
    }
    // Drains the system store first, so a write wrongly started by the bad codes would already
    // show in the entry.
    awaitStore(system());
    EXPECT_EQ(entry("brandColor"), QStringLiteral("#7e22ce"));
    // An eighth character cannot be typed.
    EXPECT_EQ(pane.filtered(QStringLiteral("#185b43a")), QStringLiteral("#185b43"));
    // Characters that are not hex digits are dropped wherever they stand: "g" and "z" go, leaving
    // "#18".
    EXPECT_EQ(pane.filtered(QStringLiteral("g#1z8")), QStringLiteral("#18"));
    // A preset clears the error and fills the field.
    pane.pickPreset(8);
    EXPECT_FALSE(pane.invalid());
    EXPECT_EQ(pane.hex(), QStringLiteral("0f766e"));
    ASSERT_TRUE(waitUntil([&] { return entry("brandColor") == QStringLiteral("#0f766e"); }));
    // A stored colour that is no preset opens with none selected.
    BrandColorPaneController custom(system(), QStringLiteral("#123456"), strings);
    EXPECT_TRUE(custom.custom());
    EXPECT_EQ(custom.hex(), QStringLiteral("123456"));
}

TEST(LowStockSheet, TakesUpToThreeDigits)
{
    LowStockSheetController sheet(5, lookupAppLocalizations(QStringLiteral("id")));
    QSignalSpy closed(&sheet, &SheetController::closeRequested);
    sheet.setInput(QString());
    EXPECT_FALSE(sheet.valid());
    EXPECT_EQ(sheet.error(), QStringLiteral("Isi angka 0 sampai 999."));
    // An empty field is an error and not zero, so this save() must leave the sheet open.
    sheet.save();
    EXPECT_EQ(closed.size(), 0);
    // Everything but digits is removed first, giving 1234, and the rest is then cut to three
    // digits.
    sheet.setInput(QStringLiteral("-12a34"));
    EXPECT_EQ(sheet.input(), QStringLiteral("123"));
    // Leading zeros count towards the three digits but not towards the value, so "007" answers 7.
    sheet.setInput(QStringLiteral("007"));
    EXPECT_EQ(sheet.value(), 7);
    sheet.save();
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed.at(0).at(0).toInt(), 7);
}

TEST_F(SettingsPanes, CashierAccessReadsTheMetaAfreshAndNormalisesIt)
{
    // Only "stock" is recognised here: " summary" keeps its leading space and so matches nothing,
    // and "foo" is no permission.
    c.writeMeta(QStringLiteral("cashierAccess"), QStringLiteral("stock, summary,foo"));
    CashierAccessSheetController sheet(dao(), strings);
    ASSERT_TRUE(waitUntil([&] { return sheet.shown().has(CashierPermission::stock); }));
    EXPECT_EQ(sheet.rows().size(), 7);
    EXPECT_FALSE(sheet.shown().has(CashierPermission::summary));

    // Written elsewhere after the sheet showed it: the switch reads afresh.
    awaitFuture(dao().writeMeta(QStringLiteral("cashierAccess"), QStringLiteral("stock,profit")));
    awaitFuture(sheet._set(CashierPermission::summary, true));
    awaitFuture(sheet._set(CashierPermission::discount, true));
    // "profit" survives although the sheet had last shown a list without it, so each switch builds
    // on the stored value. The result does not follow the order of switching: discount was set
    // last and comes first.
    EXPECT_EQ(meta("cashierAccess"), QStringLiteral("discount,stock,profit,summary"));

    c.writeMeta(QStringLiteral("cashierAccess"), QStringLiteral("stock, summary,foo"));
    // Catalog was already off, yet the write still happens and leaves out the two entries that
    // were not recognised.
    awaitFuture(sheet._set(CashierPermission::catalog, false));
    EXPECT_EQ(meta("cashierAccess"), QStringLiteral("stock"));
    awaitFuture(sheet._set(CashierPermission::stock, false));
    // Turning the last permission off leaves an entry with empty text; a removed entry would read
    // as nullopt and not compare equal.
    EXPECT_EQ(meta("cashierAccess"), QString());
    ASSERT_TRUE(waitUntil([&] { return sheet.shown().count() == 0; }));
}

TEST_F(SettingsPanes, AFailedSwitchWriteIsReported)
{
    CashierAccessSheetController sheet(dao(), strings);
    QSignalSpy said(&sheet, &CashierAccessSheetController::message);
    // The triggers go in after the sheet is built, so only the write made by the switch can fail.
    failWritesOf(QStringLiteral("meta_entries"));
    sheet.set(QStringLiteral("stock"), true);
    ASSERT_TRUE(waitUntil([&] { return said.size() == 1; }));
    // The switch must not stay on after a failed write, since shown() has to match what is stored.
    EXPECT_FALSE(sheet.shown().has(CashierPermission::stock));
    allowWritesOf(QStringLiteral("meta_entries"));
}

TEST(ReceiptLogoTips, ThePromptReachesTheClipboardCharacterForCharacter)
{
    ReceiptLogoTipsController tips(lookupAppLocalizations(QStringLiteral("id")));
    // size() counts UTF-16 code units. Five line breaks and none at the end make six lines, so any
    // edit to the prompt text has to update these numbers.
    EXPECT_EQ(tips.prompt().size(), 466);
    EXPECT_EQ(tips.prompt().count(QLatin1Char('\n')), 5);
    EXPECT_FALSE(tips.prompt().endsWith(QLatin1Char('\n')));
    EXPECT_EQ(tips.tips().size(), 5);
    EXPECT_FALSE(tips.copied());
    // Writes to the clipboard shared by the whole application, so the comparison below reads back
    // what another program would paste.
    tips.copy();
    EXPECT_TRUE(tips.copied());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), tips.prompt());
}

} // namespace

} // namespace varnoq::settingstest
