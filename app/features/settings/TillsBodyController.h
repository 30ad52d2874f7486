#pragma once

#include "data/session/TillListResult.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace varnoq {

class AppLocalizations;
class Clock;
class PosDao;
class SessionApi;
class TokenStore;

// The tills of the store as the server lists them, for the owner: rename a
// till, revoke one (after the owner gate), or sign in as the owner first.
// Every call goes to the cloud with the owner token. A failure shows as one
// error line while the list shown before stays.
class TillsBodyController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    // {id, name, subtitle, revoked, isThisTill}, in the server list's order.
    Q_PROPERTY(QVariantList tills READ tills NOTIFY changed)

public:
    struct Services {
        std::function<SessionApi&()> api;
        std::function<TokenStore&()> tokens;
        std::function<PosDao()> dao;
        // This device's till name in the system database.
        std::function<QFuture<void>(const QString&)> updateTillName;
        // The owner gate in front of a revocation.
        std::function<QFuture<bool>()> requireOwner;
        // The owner sign-in sheet: true once an owner token is stored.
        std::function<QFuture<bool>()> signIn;
    };

    // The longest till name.
    static constexpr int maxNameLength = 40;

    TillsBodyController(Services services, const Clock& clock, QObject* parent = nullptr);

    bool signedIn() const { return _ownerToken.has_value(); }
    bool loading() const { return _loading; }
    QString error() const { return _error.value_or(QString()); }
    bool hasResult() const { return _result.has_value(); }
    QVariantList tills() const;

    // Reads the owner token and the store's ids, then loads.
    Q_INVOKABLE void boot();
    Q_INVOKABLE void load();
    // Asks for the new name (renameQuestion), then renames.
    Q_INVOKABLE void rename(const QString& tillId);
    // The dialog's answer: the typed name, or "" when cancelled.
    Q_INVOKABLE void answerRename(const QString& tillId, const QString& name);
    // After the owner gate, asks (revokeQuestion), then revokes.
    Q_INVOKABLE void revoke(const QString& tillId);
    Q_INVOKABLE void answerRevoke(const QString& tillId, bool revoke);
    Q_INVOKABLE void signIn();

    // The text a rename saves: trimmed, at most 40 characters; "" saves nothing.
    Q_INVOKABLE QString savableName(const QString& typed) const { return cleanName(typed); }
    static QString cleanName(const QString& typed);
    // "Dicabut", "Belum pernah tersinkron", "Baru saja aktif" or "Terakhir aktif …".
    static QString subtitleOf(const AppLocalizations& strings, const TillInfo& till, const Clock& clock);

signals:
    void changed();
    void renameQuestion(const QString& tillId, const QString& name);
    void revokeQuestion(const QString& tillId, const QString& name);

private:
    std::optional<TillInfo> tillById(const QString& id) const;
    // The operations' bodies; each resumes only while this object lives.
    QFuture<void> bootNow();
    QFuture<void> loadNow();
    QFuture<void> renameNow(QString tillId, QString name);
    QFuture<void> askRevoke(TillInfo till);
    QFuture<void> revokeNow(QString tillId);
    QFuture<void> signInNow();
    void fail(std::exception_ptr error);

    Services _services;
    const Clock& _clock;
    std::optional<QString> _ownerToken;
    std::optional<QString> _storeId;
    std::optional<QString> _thisTillId;
    std::optional<TillListResult> _result;
    bool _loading = true;
    std::optional<QString> _error;
};

} // namespace varnoq
