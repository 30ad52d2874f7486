/*
 * Reads and writes the store profile, the staff, the owner lock and the logos. Single reads return
 * futures, the watch methods give live queries, and each save runs in one transaction. A save that
 * changes a table row also takes a new hlc and clears the row's synced flag. Changes to staff or
 * owner are passed on to _followOperatorIn in that same transaction. A logo is described twice, by
 * a key in the profile row and by local meta entries per slot, and the three logo methods keep the
 * two in step.
 */
#include "data/db/PosDao.h"

#include "core/Identifiers.h"
#include "core/PinVerifier.h"
#include "data/db/engine/Connection.h"

#include <stdexcept>

namespace varnoq {

namespace {

// The profile and the owner lock are each a single row with id 1; the reads here and the writes
// below must agree on that id.
const QString kProfileById = QStringLiteral("SELECT * FROM store_profile WHERE id = 1");
const QString kOwnerLockById = QStringLiteral("SELECT * FROM owner_locks WHERE id = 1");
const QString kWhereProfile = QStringLiteral("id = 1");

// A missing profile and a profile without a key both give none, so callers cannot tell them apart.
// Any slot other than shop reads the receipt logo's key.
std::optional<QString> profileKeyOf(const std::optional<StoreProfileRow>& profile, LogoSlot slot)
{
    if (!profile)
        return std::nullopt;
    return slot == LogoSlot::shop ? profile->logoKey : profile->receiptLogoKey;
}

// Sets the key even when it is none, which is how saveLogo passes on that a logo was removed.
StoreProfilesCompanion withProfileKey(StoreProfilesCompanion record, LogoSlot slot, const std::optional<QString>& key)
{
    return slot == LogoSlot::shop ? record.withLogoKey(Field<QString>(key)) : record.withReceiptLogoKey(Field<QString>(key));
}

} // namespace

// ---------------------------------------------------------------------------
// Store profile and QRIS
// ---------------------------------------------------------------------------

std::optional<StoreProfileRow> PosDao::_profileIn(Connection& c)
{
    const auto row = c.selectOne(kProfileById);
    if (!row)
        return std::nullopt;
    return StoreProfilesTable().map(*row);
}

QFuture<std::optional<StoreProfileRow>> PosDao::profileOnce() const
{
    return _database.run([](Connection& c) { return _profileIn(c); });
}

std::unique_ptr<LiveQuery<StoreProfileRow>> PosDao::watchProfile() const
{
    return _database.watch<StoreProfileRow>(kProfileById, {}, [](const SqlRows& rows) {
        // The query's type has no place for "no profile", so a missing row is an error here, while
        // profileOnce returns none for it.
        if (rows.empty())
            throw std::runtime_error("The store has no profile row.");
        return StoreProfilesTable().map(rows.front());
    });
}

// This is an update, not an upsert: without a row of id 1 it stores nothing. The QR text and the
// logo keys are not set in the record and so keep their values.
QFuture<void> PosDao::saveProfile(const ProfileUpdate& profile) const
{
    return _database.transaction([env = _env, profile](Connection& c) {
        StoreProfilesCompanion record;
        record.name = profile.name;
        record.address = Field<QString>(profile.address);
        record.phone = Field<QString>(profile.phone);
        record.footer = Field<QString>(profile.footer);
        record.currency = profile.currency;
        record.taxRateBp = profile.taxRateBp;
        record.taxInclusive = profile.taxInclusive;
        // Callers that do not know the business mode leave it out, and the stored one stays.
        if (profile.businessMode)
            record.businessMode = *profile.businessMode;
        // Taken inside the transaction, so the stamp and the row it marks are stored together.
        record.hlc = _nextHlcIn(c, env);
        record.synced = false;
        c.update(StoreProfilesTable(), record, kWhereProfile);
    });
}

// Writes the one column plus the sync fields; none is passed on as well, so it replaces a stored
// text.
QFuture<void> PosDao::saveQris(const std::optional<QString>& qris) const
{
    return _database.transaction([env = _env, qris](Connection& c) {
        StoreProfilesCompanion record;
        record.qris = Field<QString>(qris);
        record.hlc = _nextHlcIn(c, env);
        record.synced = false;
        c.update(StoreProfilesTable(), record, kWhereProfile);
    });
}

// A narrower saveProfile: footer, currency and tax settings are left as they are.
QFuture<void> PosDao::saveShopDetails(const QString& name, const std::optional<QString>& address,
                                      const std::optional<QString>& phone) const
{
    return _database.transaction([env = _env, name, address, phone](Connection& c) {
        StoreProfilesCompanion record;
        record.name = name;
        record.address = Field<QString>(address);
        record.phone = Field<QString>(phone);
        record.hlc = _nextHlcIn(c, env);
        record.synced = false;
        c.update(StoreProfilesTable(), record, kWhereProfile);
    });
}

// ---------------------------------------------------------------------------
// Staff
// ---------------------------------------------------------------------------

std::unique_ptr<LiveQuery<std::vector<StaffRow>>> PosDao::watchStaff() const
{
    // Inactive staff are listed too, so whoever shows the list has to look at the active flag.
    return _database.watch<std::vector<StaffRow>>(QStringLiteral("SELECT * FROM staff ORDER BY name"), {},
                                                   [](const SqlRows& rows) {
                                                       std::vector<StaffRow> staff;
                                                       staff.reserve(rows.size());
                                                       for (const auto& row : rows)
                                                           staff.push_back(StaffMembersTable().map(row));
                                                       return staff;
                                                   });
}

// Creates or changes a staff member and returns the id used, which a caller that passed none
// learns only this way.
QFuture<QString> PosDao::saveStaff(const std::optional<QString>& id, const QString& name, bool active,
                                   const std::optional<QString>& pin) const
{
    return _database.transaction([env = _env, id, name, active, pin](Connection& c) {
        const QString staffId = id.value_or(newId());
        std::optional<QString> verifier;
        if (pin) {
            // The store id goes into the verifier together with the PIN, so a later check needs
            // the same store id; pinCheckOnce therefore hands it out along with the rows. The PIN
            // itself is not stored here.
            verifier = pinVerifierOf(_readMetaIn(c, QStringLiteral("storeId")).value_or(QString()), *pin);
        } else if (const auto row = c.selectOne(QStringLiteral("SELECT pin_verifier FROM staff WHERE id = ?"),
                                                {staffId})) {
            // The upsert below writes the verifier in any case. Without reading the old one back,
            // a mere change of name would wipe the PIN.
            verifier = row->optionalText(u"pin_verifier");
        }
        const QString hlc = _nextHlcIn(c, env);
        c.insert(StaffMembersTable(),
                 StaffMembersCompanion::insert(staffId, name, hlc)
                     .withActive(active)
                     .withPinVerifier(Field<QString>(verifier))
                     .withSynced(false),
                 InsertMode::Upsert);
        _followOperatorIn(c, active, staffId, name);
        return staffId;
    });
}

QFuture<void> PosDao::setStaffActive(const QString& id, bool active) const
{
    // Only the active flag and the sync fields change; name and PIN verifier stay.
    return _database.transaction([env = _env, id, active](Connection& c) {
        StaffMembersCompanion record;
        record.active = active;
        record.hlc = _nextHlcIn(c, env);
        record.synced = false;
        c.update(StaffMembersTable(), record, QStringLiteral("id = ?"), {id});
        // No name is passed because this call does not change it, unlike in saveStaff.
        _followOperatorIn(c, active, id, std::nullopt);
    });
}

// ---------------------------------------------------------------------------
// Owner lock
// ---------------------------------------------------------------------------

QFuture<std::optional<OwnerLockRow>> PosDao::ownerLockOnce() const
{
    return _database.run([](Connection& c) -> std::optional<OwnerLockRow> {
        const auto row = c.selectOne(kOwnerLockById);
        if (!row)
            return std::nullopt;
        return OwnerLocksTable().map(*row);
    });
}

// Gathers in one job what a PIN check needs; the check itself is left to the caller. The staff
// field stays empty both when no id was given and when the id is not found.
QFuture<PosDao::PinCheck> PosDao::pinCheckOnce(const std::optional<QString>& staffId) const
{
    return _database.run([staffId](Connection& c) {
        PinCheck check;
        check.storeId = _readMetaIn(c, QStringLiteral("storeId"));
        if (staffId) {
            if (const auto row = c.selectOne(QStringLiteral("SELECT * FROM staff WHERE id = ?"), {*staffId}))
                check.staff = StaffMembersTable().map(*row);
        }
        if (const auto row = c.selectOne(kOwnerLockById))
            check.ownerLock = OwnerLocksTable().map(*row);
        return check;
    });
}

std::unique_ptr<LiveQuery<std::optional<OwnerLockRow>>> PosDao::watchOwnerLock() const
{
    return _database.watch<std::optional<OwnerLockRow>>(kOwnerLockById, {},
                                                         [](const SqlRows& rows) -> std::optional<OwnerLockRow> {
                                                             // No owner lock is an ordinary state here and is
                                                             // delivered as none, not thrown as for the profile.
                                                             if (rows.empty())
                                                                 return std::nullopt;
                                                             return OwnerLocksTable().map(rows.front());
                                                         });
}

// Expects a finished verifier, whereas saveStaff builds one from the PIN.
QFuture<void> PosDao::saveOwnerLock(const QString& ownerName, const QString& pinVerifier) const
{
    return _database.transaction([env = _env, ownerName, pinVerifier](Connection& c) {
        const QString hlc = _nextHlcIn(c, env);
        // The fixed id 1 with the upsert makes the first save create the row and each later one
        // replace it.
        c.insert(OwnerLocksTable(),
                 OwnerLocksCompanion::insert(ownerName, pinVerifier, hlc).withId(qint64(1)).withSynced(false),
                 InsertMode::Upsert);
        _followOperatorIn(c, true, std::nullopt, ownerName);
    });
}

// ---------------------------------------------------------------------------
// Logos
// ---------------------------------------------------------------------------

QFuture<void> PosDao::saveLogo(LogoSlot slot, const std::optional<QString>& fileName,
                               const std::optional<QString>& contentKey) const
{
    return _database.transaction([env = _env, slot, fileName, contentKey](Connection& c) {
        // The profile is touched only when its key really changes, so saving the same logo again
        // causes no new hlc and no unsynced row.
        if (contentKey != profileKeyOf(_profileIn(c), slot)) {
            StoreProfilesCompanion record;
            record.hlc = _nextHlcIn(c, env);
            record.synced = false;
            c.update(StoreProfilesTable(), withProfileKey(record, slot, contentKey), kWhereProfile);
        }
        if (fileName)
            _writeMetaIn(c, slot.fileKey(), *fileName);
        else
            _deleteMetaIn(c, slot.fileKey());
        // Without a content key there is nothing an upload mark could refer to, so both entries
        // go.
        if (!contentKey) {
            _deleteMetaIn(c, slot.contentKey());
            _deleteMetaIn(c, slot.uploadedKey());
            return;
        }
        _writeMetaIn(c, slot.contentKey(), *contentKey);
        // The upload mark survives only while it names the current content: with "a" marked,
        // saving "a" again keeps it and saving "b" removes it.
        if (_readMetaIn(c, slot.uploadedKey()) != contentKey)
            _deleteMetaIn(c, slot.uploadedKey());
    });
}

// Records a local file for a logo the profile already names. The profile itself is not written, so
// no hlc is taken.
QFuture<bool> PosDao::adoptLogo(LogoSlot slot, const QString& fileName, const QString& contentKey) const
{
    return _database.transaction([slot, fileName, contentKey](Connection& c) {
        // Checked inside the transaction, as the profile may have changed meanwhile. A missing
        // profile or key compares unequal too, and then nothing is written.
        if (profileKeyOf(_profileIn(c), slot) != contentKey)
            return false;
        _writeMetaIn(c, slot.fileKey(), fileName);
        _writeMetaIn(c, slot.contentKey(), contentKey);
        // Content and upload mark are set to the same key, the state in which saveLogo leaves the
        // mark alone.
        _writeMetaIn(c, slot.uploadedKey(), contentKey);
        return true;
    });
}

// The opposite case of adoptLogo: it forgets the local entries only while the profile has no key
// for the slot. Just the meta entries go; a file on disk is not touched here.
QFuture<bool> PosDao::clearLocalLogo(LogoSlot slot) const
{
    return _database.transaction([slot](Connection& c) {
        if (profileKeyOf(_profileIn(c), slot))
            return false;
        _deleteMetaIn(c, slot.fileKey());
        _deleteMetaIn(c, slot.contentKey());
        _deleteMetaIn(c, slot.uploadedKey());
        return true;
    });
}

} // namespace varnoq
