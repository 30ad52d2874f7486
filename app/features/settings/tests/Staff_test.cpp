// The staff page and form without a window.
#include "SettingsFixture.h"

#include "data/db/engine/Connection.h"
#include "features/settings/StaffFormController.h"
#include "features/settings/StaffPaneController.h"

#include <QSignalSpy>

namespace varnoq::settingstest {

namespace {

using StaffPage = SettingsFixture;

// Builds the row by hand instead of reading it back; the form takes its starting values from it,
// and the id ties its save to the stored member.
StaffRow staffRow(const QString& id, const QString& name, bool active)
{
    StaffRow row;
    row.id = id;
    row.name = name;
    row.active = active;
    return row;
}

// Each case gets a new form and must end with exactly one message and an open sheet. A blank name
// gets the general hint, a bad PIN the one about its four digits.
TEST_F(StaffPage, TheFormRefusesWhatCannotBeSaved)
{
    // With existing set, the form edits Ani; otherwise it adds a new member. An empty PIN is
    // refused only for a new one, while letters in a PIN are refused for a stored member too.
    const struct {
        const char* name;
        const char* pin;
        bool existing;
        const char* message;
    } cases[] = {
        {"   ", "1234", false, "Data belum valid. Periksa isian yang ditandai."},
        {"Budi", "123", false, "4 angka, dipakai saat berganti kasir."},
        {"Budi", "", false, "4 angka, dipakai saat berganti kasir."},
        {"Budi", "12a4", true, "4 angka, dipakai saat berganti kasir."},
    };
    // The form for an existing member needs an id that is really in the table, so that nothing but
    // the PIN stands in the way of the save.
    const QString id = awaitFuture(dao().saveStaff(std::nullopt, QStringLiteral("Ani"), true, QStringLiteral("1111")));
    for (const auto& c : cases) {
        // Names the failing case as name/PIN, for example Budi/123.
        SCOPED_TRACE(c.name + std::string("/") + c.pin);
        std::optional<StaffRow> member;
        if (c.existing)
            member = staffRow(id, QStringLiteral("Ani"), true);
        StaffFormController form(dao(), member, strings);
        QSignalSpy said(&form, &StaffFormController::message);
        QSignalSpy closed(&form, &SheetController::closeRequested);
        form.setName(QString::fromUtf8(c.name));
        form.setPin(QString::fromUtf8(c.pin));
        awaitFuture(form.saveNow());
        ASSERT_EQ(said.size(), 1);
        EXPECT_EQ(said.at(0).at(0).toString(), QString::fromUtf8(c.message));
        EXPECT_EQ(closed.size(), 0);
    }
}

// Adds a member and then edits the same one, reading the table directly because the stored form of
// the PIN is what has to be compared.
TEST_F(StaffPage, NewMembersNeedAPinAndAnEmptyPinKeepsTheOldOne)
{
    StaffFormController add(dao(), std::nullopt, strings);
    QSignalSpy added(&add, &SheetController::closeRequested);
    add.setName(QStringLiteral("  Budi Santoso "));
    add.setPin(QStringLiteral("4321"));
    awaitFuture(add.saveNow());
    ASSERT_EQ(added.size(), 1);
    const auto rows = awaitFuture(dao().database().run([](Connection& conn) {
        return conn.select(QStringLiteral("SELECT id, name, pin_verifier FROM staff"));
    }));
    // Must hold before rows[0] is used.
    ASSERT_EQ(rows.size(), 1u);
    const QString id = rows[0].text(u"id");
    const QString verifier = rows[0].text(u"pin_verifier");
    EXPECT_EQ(rows[0].text(u"name"), QStringLiteral("Budi Santoso"));
    EXPECT_FALSE(verifier.isEmpty());
    // The PIN must not appear readable in what is stored.
    EXPECT_FALSE(verifier.contains(QStringLiteral("4321")));

    // No PIN is set on this form. For a stored member that means the old one stays, which the
    // equal verifier at the end shows.
    StaffFormController edit(dao(), staffRow(id, QStringLiteral("Budi Santoso"), true), strings);
    QSignalSpy edited(&edit, &SheetController::closeRequested);
    edit.setName(QStringLiteral("Budi S."));
    edit.setActive(false);
    awaitFuture(edit.saveNow());
    ASSERT_EQ(edited.size(), 1);
    const auto after = awaitFuture(dao().database().run([](Connection& conn) {
        return conn.select(QStringLiteral("SELECT name, active, pin_verifier FROM staff"));
    }));
    EXPECT_EQ(after[0].text(u"name"), QStringLiteral("Budi S."));
    EXPECT_EQ(after[0].integer(u"active"), 0);
    EXPECT_EQ(after[0].text(u"pin_verifier"), verifier);
}

// The sync counter runs through the whole test: refused and dismissed steps leave it alone, and
// each change made through the pane adds one.
TEST_F(StaffPage, EveryChangeAsksTheOwnerAndTriggersASync)
{
    // Both members are saved past the pane, so these writes need no owner and do not count as
    // syncs.
    const QString ani = awaitFuture(dao().saveStaff(std::nullopt, QStringLiteral("Ani"), true, QStringLiteral("1111")));
    awaitFuture(dao().saveStaff(std::nullopt, QStringLiteral("budi"), false, QStringLiteral("2222")));
    StaffPaneController pane(services(), host);
    ASSERT_TRUE(waitUntil([&] { return pane.rows().size() == 2; }));
    // Only active members are counted: two rows are listed, but budi was stored as inactive.
    EXPECT_EQ(pane.countText(), QStringLiteral("1 karyawan"));
    EXPECT_EQ(pane.rows().at(1).toMap().value("status").toString(), QStringLiteral("Nonaktif"));

    // Refused: nothing opens, nothing changes.
    gate->owner = false;
    awaitFuture(pane.openForm(QString()));
    // No sheet may be open, since the owner's refusal comes before the form.
    EXPECT_EQ(host.open(QStringLiteral("StaffForm.qml")), nullptr);
    awaitFuture(pane.setActiveNow(ani, false));
    // Lets the store settle first, so that a write made in spite of the refusal would show in the
    // count.
    awaitStore(dao());
    EXPECT_EQ(pane.countText(), QStringLiteral("1 karyawan"));
    EXPECT_EQ(syncs, 0);

    gate->owner = true;
    awaitFuture(pane.setActiveNow(ani, false));
    ASSERT_TRUE(waitUntil([&] { return pane.countText() == QStringLiteral("0 karyawan"); }));
    EXPECT_EQ(syncs, 1);

    // The form in a sheet: dismissed saves nothing; saved triggers a sync.
    QFuture<void> first = pane.openForm(QString());
    // The future from openForm ends only when the sheet is closed, so it is awaited after the
    // dismissal; waiting for it here would never return.
    auto* form = host.controllerOf<StaffFormController>(QStringLiteral("StaffForm.qml"));
    ASSERT_NE(form, nullptr);
    host.dismiss(host.open(QStringLiteral("StaffForm.qml")));
    awaitFuture(first);
    EXPECT_EQ(syncs, 1);
    QFuture<void> second = pane.openForm(QString());
    // Has to be looked up again: the pointer from before belongs to the sheet that was dismissed.
    form = host.controllerOf<StaffFormController>(QStringLiteral("StaffForm.qml"));
    form->setName(QStringLiteral("Citra"));
    form->setPin(QStringLiteral("3333"));
    // Goes through save() and not saveNow(), so the end of the save is seen through the pane's
    // future, which ends once the saved sheet has closed.
    form->save();
    awaitFuture(second);
    EXPECT_EQ(syncs, 2);
    ASSERT_TRUE(waitUntil([&] { return pane.rows().size() == 3; }));
}

// The input is valid, so the failure comes from the table and not from the form's own checks; the
// general error text is expected.
TEST_F(StaffPage, AFailedSaveIsReportedAndTheFormKeepsItsInput)
{
    StaffFormController form(dao(), std::nullopt, strings);
    QSignalSpy said(&form, &StaffFormController::message);
    QSignalSpy closed(&form, &SheetController::closeRequested);
    form.setName(QStringLiteral("Budi"));
    form.setPin(QStringLiteral("4321"));
    failWritesOf(QStringLiteral("staff"));
    awaitFuture(form.saveNow());
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said.at(0).at(0).toString(), strings->errorGeneric());
    EXPECT_EQ(closed.size(), 0);
    EXPECT_EQ(form.name(), QStringLiteral("Budi"));
    EXPECT_FALSE(form.saving());
    // Lifts the block on the table again before the test ends.
    allowWritesOf(QStringLiteral("staff"));
}

// The switch is refused by the table after the owner agreed, so the pane has to report it and go
// on showing the stored state.
TEST_F(StaffPage, AFailedSwitchIsReported)
{
    const QString ani = awaitFuture(dao().saveStaff(std::nullopt, QStringLiteral("Ani"), true, QStringLiteral("1111")));
    StaffPaneController pane(services(), host);
    QSignalSpy said(&pane, &StaffPaneController::message);
    ASSERT_TRUE(waitUntil([&] { return pane.rows().size() == 1; }));
    // Set only after Ani is stored and listed, as her own save would fail otherwise.
    failWritesOf(QStringLiteral("staff"));
    awaitFuture(pane.setActiveNow(ani, false));
    ASSERT_EQ(said.size(), 1);
    // The row still reads active, because the change never reached the table.
    EXPECT_TRUE(pane.rows().at(0).toMap().value("active").toBool());
    EXPECT_EQ(syncs, 0);
    allowWritesOf(QStringLiteral("staff"));
}

} // namespace

} // namespace varnoq::settingstest
