#pragma once

#include "CloudServerDatabase.h"
#include "OddReply.h"
#include "OversizeReply.h"
#include "RecordedRequest.h"
#include "ScriptedReply.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace varnoq {

// A cloud API server for tests: accounts, stores, tills with till tokens,
// sync with a per-store sequence, the change watch and images, kept in an
// in-memory SQLite database and served over plain HTTP on 127.0.0.1 from its
// own threads. Switches inject faults. See README.md beside this file.
class CloudTestServer {
public:
    using Json = nlohmann::ordered_json;

    CloudTestServer();
    ~CloudTestServer();
    CloudTestServer(const CloudTestServer&) = delete;
    CloudTestServer& operator=(const CloudTestServer&) = delete;

    // Listens on a free port of 127.0.0.1; throws when it cannot. Started
    // again after stop(), it listens on the port it had, keeping its accounts
    // and stores, as a server that was down comes back.
    void start();
    // Wakes every waiting request and stops listening.
    void stop();
    int port() const { return _port; }
    // "http://127.0.0.1:" + port.
    QString baseUrl() const;

    // Requests received so far, oldest first.
    std::vector<RecordedRequest> requests() const;
    // The latest request whose decoded path starts with the prefix.
    std::optional<RecordedRequest> lastRequest(const std::string& pathPrefix = {}) const;
    void clearRequests();
    // How many received requests whose decoded path starts with the prefix
    // are still being handled (held by a fault switch, or running): a test
    // waits for 0 to know that a stalled request has taken effect.
    int handling(const std::string& pathPrefix = {}) const;

    // Faults. Each applies once, to the next request it matches.
    void scriptNext(ScriptedReply reply);
    // An error reply {"error":{"code":"server_error",...}} with the status.
    void failNext(int status = 500, const std::string& pathPrefix = {});
    // Holds the next matching request for the delay before handling it.
    void delayNext(std::chrono::milliseconds delay, const std::string& pathPrefix = {});
    // Holds the next matching request until releaseHeld() (or stop()), then
    // handles it.
    void holdNext(const std::string& pathPrefix);
    // Lets every held request go on; a hold not yet met is dropped.
    void releaseHeld();
    // The server stops at the next matching request, which it leaves
    // unanswered: that connection is cut and later ones are refused until
    // stop() and start() bring it back on the same port.
    void stopAtNext(const std::string& pathPrefix);
    // The next sync exchange commits its push, then the connection is cut
    // before the client has read the reply.
    void closeAfterCommitNext();
    // The next POST "/v1/stores" or POST "/v1/stores/{id}/tills" whose path
    // starts with the prefix commits the new store or till, then the
    // connection is cut before the client has read the reply.
    void dropReplyAfterCommitNext(const std::string& pathPrefix);
    // The entries of the next sync reply are delivered again by the following
    // sync exchange of the same till.
    void replayNextSync();
    // The next sync exchange is answered with a regression.
    void regressNext();
    // A reply of the given status (200 unless given) whose body is not what
    // the call expects: empty, [], null or an HTML page.
    void answerNext(OddReply reply, const std::string& pathPrefix = {}, int status = 200);
    // A reply of `totalBytes` bytes, streamed.
    void oversizeNext(OversizeReply reply);

    // Settings.
    void setWatchSupported(bool supported);
    void setWatchHold(std::chrono::milliseconds hold);
    void setPageSize(int entries);
    void setBootstrapSupported(bool supported);
    // A full download carries only the first page of entries (with the
    // stock of every product over all of them, "hasMore" when more wait);
    // the rest follows as ordinary pages.
    void setBootstrapPaged(bool paged);
    // The phone request answers with a message to send on WhatsApp
    // ("inbound", with waLink, waNumber and waMessage) instead of a code.
    void setPhoneInbound(bool inbound);
    void setClock(std::function<QDateTime()> clock);
    // Replies are compressed (Brotli or gzip, as cpp-httplib does) for
    // clients that accept it; off, every reply goes as is, whatever the
    // request's Accept-Encoding. On by default.
    void setCompressReplies(bool compress);

    // Direct access to the server's data.
    // A verified owner account; returns a new owner token.
    QString createOwner(const QString& email, const QString& password, const QString& phone = {});
    // Marks a phone code as confirmed (the owner sent the WhatsApp message).
    void confirmOtp(const QString& code);
    void deleteStore(const QString& storeId);
    // Starts the store's sequence again under a new epoch, without entries.
    void resetSequence(const QString& storeId);
    QString storeEpoch(const QString& storeId) const;
    qint64 storeMaxSeq(const QString& storeId) const;
    std::optional<QByteArray> image(const QString& storeId, const QString& key) const;
    // Appends an entry to the store's sequence exactly as given (no till
    // pushed it, so every till pulls it): a record without "hlc", a text
    // price, no "id"...
    void appendEntry(const QString& storeId, const Json& entry);
    std::optional<QString> imageContentType(const QString& storeId, const QString& key) const;

private:
    struct Delay {
        std::chrono::milliseconds delay;
        std::string pathPrefix;
    };
    struct Till {
        std::string id;
        std::string storeId;
    };
    struct Replay {
        std::string tillId;
        qint64 cursor = 0;
    };
    using Handler = void (CloudTestServer::*)(const httplib::Request&, httplib::Response&);

    void route(const char* method, const char* pattern, Handler handler);
    void handle(const httplib::Request& request, httplib::Response& response, Handler handler);
    void record(const httplib::Request& request);
    static void streamOversize(const OversizeReply& canned, httplib::Response& response);

    // Authentication; on failure the reply is set and none returned.
    std::optional<std::string> ownerOf(const httplib::Request& request, httplib::Response& response);
    std::optional<Till> tillOf(const httplib::Request& request, httplib::Response& response);
    // The store of the path's first match, when the signed-in owner holds it.
    std::optional<std::string> ownedStoreOf(const httplib::Request& request, httplib::Response& response);

    // Endpoints.
    void registerAccount(const httplib::Request& request, httplib::Response& response);
    void verifyEmail(const httplib::Request& request, httplib::Response& response);
    void login(const httplib::Request& request, httplib::Response& response);
    void me(const httplib::Request& request, httplib::Response& response);
    void resetRequest(const httplib::Request& request, httplib::Response& response);
    void resetPassword(const httplib::Request& request, httplib::Response& response);
    void phoneOtp(const httplib::Request& request, httplib::Response& response);
    void otpStatus(const httplib::Request& request, httplib::Response& response);
    void verifyPhone(const httplib::Request& request, httplib::Response& response);
    void accountStores(const httplib::Request& request, httplib::Response& response);
    void createStore(const httplib::Request& request, httplib::Response& response);
    void joinTill(const httplib::Request& request, httplib::Response& response);
    void listTills(const httplib::Request& request, httplib::Response& response);
    void renameTill(const httplib::Request& request, httplib::Response& response);
    void revokeTill(const httplib::Request& request, httplib::Response& response);
    void releaseTill(const httplib::Request& request, httplib::Response& response);
    void sync(const httplib::Request& request, httplib::Response& response);
    void watch(const httplib::Request& request, httplib::Response& response);
    void putImage(const httplib::Request& request, httplib::Response& response);
    void getImage(const httplib::Request& request, httplib::Response& response);
    void notFound(const httplib::Request& request, httplib::Response& response);

    // Sync helpers; the mutex is held.
    Json usageOf(const std::string& storeId);
    Json pageReply(const Till& till, qint64 cursor);
    Json bootstrapReply(const std::string& storeId);
    // The quantity of a movement the first time its id is seen, else 0.
    static qint64 firstMovementQuantity(const Json& movement, std::set<std::string>& counted);
    Json syncReply(const std::string& storeId, qint64 cursor, qint64 maxSeq) const;

    std::string now() const;
    std::string issueOwnerToken(const std::string& userId);
    Json userJson(const std::string& userId);

    static void reply(httplib::Response& response, const Json& body, int status = 200);
    // A committed store or till reply that is announced and never sent,
    // when a drop is pending for the request's path; the mutex is held.
    void replyOrDrop(const httplib::Request& request, httplib::Response& response, const Json& body, int status);
    static void error(httplib::Response& response, int status, const char* code, const char* message);
    static std::optional<Json> bodyObject(const httplib::Request& request);
    static std::string hashOf(const std::string& text);
    static std::string randomToken();
    static std::string newId(const char* prefix);

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    bool _stopping = false;

    std::unique_ptr<httplib::Server> _http;
    std::thread _thread;
    int _port = 0;

    mutable CloudServerDatabase _db;
    std::vector<RecordedRequest> _requests;
    // The paths of the requests being handled.
    std::multiset<std::string> _handling;
    std::deque<ScriptedReply> _scripted;
    std::deque<Delay> _delays;
    bool _closeAfterCommit = false;
    std::deque<std::string> _dropReplies;
    std::deque<std::string> _stopAt;
    std::deque<std::string> _holds;
    int _releases = 0;
    bool _replayNext = false;
    std::optional<Replay> _replay;
    bool _regressNext = false;
    std::deque<OversizeReply> _oversized;
    bool _watchSupported = true;
    std::chrono::milliseconds _watchHold { 25000 };
    int _pageSize = 500;
    bool _bootstrapSupported = true;
    bool _bootstrapPaged = false;
    bool _phoneInbound = false;
    bool _compressReplies = true;
    std::function<QDateTime()> _clock;
};

} // namespace varnoq
