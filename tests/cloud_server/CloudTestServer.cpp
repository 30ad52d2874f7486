/*
 * Runs an HTTP server on loopback that plays the part of a cloud service for tests: accounts,
 * stores, tills, a numbered log of entries for each store, and images, kept in `_db`. A request
 * passes from route()'s wrapper into handle(), which records it, applies the faults the test has
 * queued, and then calls the endpoint's method. One mutex guards the database, the queues and the
 * switches. handle() gives it up before the endpoint's method takes it again, and `_changed` wakes
 * requests that wait. The test calls start() before it sends requests; stop() followed by start()
 * keeps the port, the data and the queued faults.
 */
#include "CloudTestServer.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUuid>
#include <httplib.h>
#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

namespace varnoq {

namespace {

using Db = CloudServerDatabase;
using Json = CloudTestServer::Json;

// The lambda takes an unsigned char because tolower is undefined for negative values, which bytes
// above 127 would be where char is signed. Header names and e-mail addresses go through here
// before they are compared or stored.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A text shorter than the prefix does not match. An empty prefix matches every text, so a fault
// queued with an empty path prefix takes the next request, whatever its path.
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A text field of a request body, or none when absent or not a text.
std::optional<std::string> textField(const Json& body, const char* key)
{
    // The caller has to pass an object, as bodyObject() returns. A number or null under the key
    // counts as absent, so callers need one check for both a missing and a mistyped field.
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

// An absent value becomes a JSON null, so the key stays in the reply instead of disappearing.
Json nullable(const Db::Value& value)
{
    const std::optional<std::string> text = Db::text(value);
    return text ? Json(*text) : Json(nullptr);
}

// The upper bound is exclusive, so the result runs from 100000 to 999999: six digits each time,
// with no leading zero to lose.
std::string sixDigits()
{
    return std::to_string(QRandomGenerator::global()->bounded(100000, 1000000));
}

// Run once by the constructor on an empty database. `entries.seq` counts separately for each
// store, and `stores.max_seq` holds the last number given out, so the two have to change in one
// transaction. Tokens are stored as hashes. A NULL `revoked_at` marks a till in use, and `deleted`
// is a flag, so a deleted store keeps its row and its tills.
const char* const schema = R"sql(
CREATE TABLE users (
  id TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL, salt TEXT NOT NULL,
  phone TEXT, email_verified_at TEXT, phone_verified_at TEXT, email_code TEXT, reset_code TEXT);
CREATE TABLE owner_tokens (token_hash TEXT PRIMARY KEY, user_id TEXT NOT NULL);
CREATE TABLE otps (code TEXT PRIMARY KEY, user_id TEXT NOT NULL, phone TEXT, status TEXT NOT NULL, expires_at TEXT);
CREATE TABLE stores (
  id TEXT PRIMARY KEY, owner_id TEXT NOT NULL, name TEXT NOT NULL, business_mode TEXT NOT NULL,
  currency TEXT NOT NULL, address TEXT, phone TEXT, footer TEXT, epoch TEXT NOT NULL,
  max_seq INTEGER NOT NULL DEFAULT 0, deleted INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL);
CREATE TABLE tills (
  id TEXT PRIMARY KEY, store_id TEXT NOT NULL, till_ref TEXT NOT NULL, name TEXT NOT NULL,
  token_hash TEXT NOT NULL, last_seen_at TEXT, revoked_at TEXT, UNIQUE (store_id, till_ref));
CREATE TABLE entries (
  store_id TEXT NOT NULL, seq INTEGER NOT NULL, till_id TEXT NOT NULL, kind TEXT NOT NULL,
  record_id TEXT, body TEXT NOT NULL, PRIMARY KEY (store_id, seq));
CREATE TABLE images (
  store_id TEXT NOT NULL, key TEXT NOT NULL, content_type TEXT, bytes BLOB NOT NULL,
  PRIMARY KEY (store_id, key));
)sql";

} // namespace

// The tables are made here and not in start(), so the data outlives a stop and a restart. The
// clock is the real one until setClock() replaces it.
CloudTestServer::CloudTestServer()
    : _clock([] { return QDateTime::currentDateTimeUtc(); })
{
    _db.script(schema);
}

// Destroying a thread that is still joinable ends the program, so the listening thread has to be
// joined first.
CloudTestServer::~CloudTestServer()
{
    stop();
}

// Throws when called twice without a stop() between. The first call takes any free port; later
// calls bind that same port again, so a client keeps its address while a test takes the server
// down and up. The routes are registered before listening begins, so no request meets a half-built
// table.
void CloudTestServer::start()
{
    if (_http)
        throw std::logic_error("the test server is already started");
    _http = std::make_unique<httplib::Server>();
    // A held, delayed or watching request blocks its pool thread for as long as it waits, so the
    // pool needs threads to spare for the requests that are to run meanwhile. The library takes
    // ownership of the pool.
    _http->new_task_queue = [] { return new httplib::ThreadPool(16); };
    // An idle kept-alive connection occupies a pool thread until this timeout, so a short one
    // frees the thread soon.
    _http->set_keep_alive_timeout(1);
    // Loopback segments are 64 KiB. A client that writes its request in
    // smaller pieces (Qt: the head with 16 KiB of body, then 16 KiB at a
    // time) sends partial segments, and Nagle's algorithm holds each until
    // the last is acknowledged, which the server delays by up to 40 ms. The
    // server offers Ethernet-sized segments, as a client meets over a real
    // network; and it sends without Nagle's algorithm (the reply's head and
    // body are two writes), as web servers do.
    _http->set_socket_options([](socket_t socket) {
        int on = 1;
        // A callback set here replaces the library's default one, so port reuse has to be asked
        // for explicitly. A restart binds the same port while connections of the previous run may
        // still be closing.
        setsockopt(socket, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
        int segment = 1460;
        setsockopt(socket, IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
    });
    _http->set_tcp_nodelay(true);

    // The library tries the patterns of a method in the order they were added and takes the first
    // that matches the whole path.
    route("POST", "/v1/auth/register", &CloudTestServer::registerAccount);
    route("POST", "/v1/auth/verify-email", &CloudTestServer::verifyEmail);
    route("POST", "/v1/auth/login", &CloudTestServer::login);
    route("GET", "/v1/auth/me", &CloudTestServer::me);
    route("POST", "/v1/auth/password/reset-request", &CloudTestServer::resetRequest);
    route("POST", "/v1/auth/password/reset", &CloudTestServer::resetPassword);
    route("POST", "/v1/auth/phone/otp", &CloudTestServer::phoneOtp);
    route("GET", "/v1/auth/otp/status", &CloudTestServer::otpStatus);
    route("POST", "/v1/auth/phone/verify", &CloudTestServer::verifyPhone);
    route("GET", "/v1/account/stores", &CloudTestServer::accountStores);
    route("POST", "/v1/stores", &CloudTestServer::createStore);
    // A group without slashes captures one path segment. A POST to /v1/stores/st_1/tills leaves
    // "st_1" in matches[1], where ownedStoreOf() looks for it; the two-group patterns below add
    // the till's id in matches[2].
    route("POST", R"(/v1/stores/([^/]+)/tills)", &CloudTestServer::joinTill);
    route("GET", R"(/v1/stores/([^/]+)/tills)", &CloudTestServer::listTills);
    route("PATCH", R"(/v1/stores/([^/]+)/tills/([^/]+))", &CloudTestServer::renameTill);
    route("DELETE", R"(/v1/stores/([^/]+)/tills/([^/]+))", &CloudTestServer::revokeTill);
    route("DELETE", "/v1/tills/me", &CloudTestServer::releaseTill);
    route("POST", "/v1/sync", &CloudTestServer::sync);
    route("GET", "/v1/sync/watch", &CloudTestServer::watch);
    // An image key may contain slashes, so this group takes the whole rest of the path:
    // /v1/images/a/b.png gives the key "a/b.png".
    route("PUT", R"(/v1/images/(.+))", &CloudTestServer::putImage);
    route("GET", R"(/v1/images/(.+))", &CloudTestServer::getImage);
    // Has to come last, since it matches every path and would hide routes added after it. Unknown
    // paths pass through handle() too, so they are recorded and can be given scripted replies.
    for (const char* method : { "GET", "POST", "PUT", "PATCH", "DELETE" })
        route(method, ".*", &CloudTestServer::notFound);

    {
        // Left over from an earlier stop(), the flag would make handle() answer 503 to each
        // request.
        std::lock_guard lock(_mutex);
        _stopping = false;
    }
    // A positive port comes from an earlier start. If it can't be bound again, `_http` is dropped
    // before the throw, so start() may be called once more.
    if (_port > 0) {
        if (!_http->bind_to_port("127.0.0.1", _port)) {
            _http.reset();
            throw std::runtime_error("the test server cannot listen on its port again");
        }
    } else {
        // Gives a negative number on failure, which the check below turns into an exception. The
        // next start() then asks for any port again, since `_port` is not positive.
        _port = _http->bind_to_any_port("127.0.0.1");
    }
    if (_port <= 0) {
        _http.reset();
        throw std::runtime_error("the test server cannot listen on 127.0.0.1");
    }
    // The port was bound on the calling thread, so baseUrl() is right before this thread runs.
    // listen_after_bind() blocks until the server is stopped.
    _thread = std::thread([this] { _http->listen_after_bind(); });
    // stop() only reaches a server that has begun to listen.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The deadline keeps a server that doesn't come up from blocking the test for good.
    while (!_http->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Does nothing on a server that isn't started, so the destructor can call it after the test
// already has. The order matters: set the flag, wake the waiting requests, stop listening, join,
// and then destroy `_http`.
void CloudTestServer::stop()
{
    if (!_http)
        return;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    // Requests in a hold, a delay or a watch sleep on this condition. Without the wake-up, a held
    // request would keep its pool thread and the join below would wait for it.
    _changed.notify_all();
    _http->stop();
    // The listening thread uses `_http` until it returns, so the server object may go only after
    // the join.
    if (_thread.joinable())
        _thread.join();
    _http.reset();
}

// Meaningful once start() has chosen the port.
QString CloudTestServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(_port);
}

// The member pointer is wrapped so that the library calls handle() first and the endpoint's method
// from there. A verb not compared here is registered as DELETE.
void CloudTestServer::route(const char* method, const char* pattern, Handler handler)
{
    auto wrapped = [this, handler](const httplib::Request& request, httplib::Response& response) {
        handle(request, response, handler);
    };
    const std::string verb = method;
    if (verb == "GET")
        _http->Get(pattern, wrapped);
    else if (verb == "POST")
        _http->Post(pattern, wrapped);
    else if (verb == "PUT")
        _http->Put(pattern, wrapped);
    else if (verb == "PATCH")
        _http->Patch(pattern, wrapped);
    else
        _http->Delete(pattern, wrapped);
}

// Decides under the mutex what becomes of a request. The queues are tried in a fixed order: stop,
// delay, hold, oversized, scripted. In each, the first entry whose prefix matches is used up. A
// delay or a hold lets the request go on to the later steps, so one request can be delayed, then
// held, then given a scripted reply; the other three end it here, before the endpoint's method
// runs.
void CloudTestServer::handle(const httplib::Request& request, httplib::Response& response, Handler handler)
{
    std::unique_lock lock(_mutex);
    // Recorded before the faults, so a test also sees requests that are refused, cut or still
    // held.
    record(request);
    // Counted as handled once this returns, whichever way it does.
    const auto entry = _handling.insert(request.path);
    // Declared after `lock`, so it is destroyed first and can still use it. The early returns
    // leave with the mutex held, the endpoint path without it.
    struct Handled {
        CloudTestServer* server;
        std::unique_lock<std::mutex>* lock;
        std::multiset<std::string>::iterator entry;
        ~Handled()
        {
            // `_handling` is shared, so the mutex is taken back if it was given up. The destructor
            // of `lock` then releases it.
            if (!lock->owns_lock())
                lock->lock();
            // Erasing by iterator removes this one request, even while others with the same path
            // are in progress; erasing by path would remove them all.
            server->_handling.erase(entry);
        }
    } handled { this, &lock, entry };
    if (!_compressReplies) {
        // cpp-httplib compresses a reply whenever the request accepts an
        // encoding it knows, and has no switch for it. The request is the
        // library's own mutable object, handed to handlers as const.
        const_cast<httplib::Request&>(request).headers.erase("Accept-Encoding");
    }
    // Reached by requests that arrive after stop() has set the flag but before the listener has
    // closed.
    if (_stopping)
        return error(response, 503, "server_error", "Server berhenti.");

    const auto stopAt = std::find_if(_stopAt.begin(), _stopAt.end(),
        [&](const std::string& prefix) { return startsWith(request.path, prefix); });
    // `_http` stays set after this fault, so the test still has to call stop() before it can
    // start() the server again.
    if (stopAt != _stopAt.end()) {
        _stopAt.erase(stopAt);
        // Stops listening (without waiting for this request) and cuts this
        // connection: the reply announces a body that never comes.
        _http->stop();
        response.status = 200;
        response.set_content_provider(1, "application/json", [](std::size_t, std::size_t, httplib::DataSink&) {
            return false;
        });
        return;
    }

    const auto delay = std::find_if(_delays.begin(), _delays.end(),
        [&](const Delay& d) { return startsWith(request.path, d.pathPrefix); });
    if (delay != _delays.end()) {
        // Computed before the erase, which invalidates `delay`.
        const auto until = std::chrono::steady_clock::now() + delay->delay;
        _delays.erase(delay);
        // Waiting gives up the mutex, so other requests proceed. The condition looks at
        // `_stopping` alone, so a push or a release that notifies `_changed` does not shorten the
        // delay.
        _changed.wait_until(lock, until, [this] { return _stopping; });
    }

    const auto hold = std::find_if(_holds.begin(), _holds.end(),
        [&](const std::string& prefix) { return startsWith(request.path, prefix); });
    if (hold != _holds.end()) {
        _holds.erase(hold);
        // The request waits for the count to move past its value at arrival. If `_releases` is 2
        // now, an earlier release can't let this request through, and a wake-up meant for a
        // watcher leaves it asleep; the next releaseHeld() makes it 3 and frees it.
        const int round = _releases;
        _changed.wait(lock, [&] { return _releases != round || _stopping; });
    }

    const auto oversized = std::find_if(_oversized.begin(), _oversized.end(),
        [&](const OversizeReply& r) { return startsWith(request.path, r.pathPrefix); });
    if (oversized != _oversized.end()) {
        // Copied because the erase on the next line destroys the queued entry. The scripted reply
        // below is copied for the same reason.
        const OversizeReply canned = *oversized;
        _oversized.erase(oversized);
        return streamOversize(canned, response);
    }

    const auto scripted = std::find_if(_scripted.begin(), _scripted.end(),
        [&](const ScriptedReply& r) { return startsWith(request.path, r.pathPrefix); });
    if (scripted != _scripted.end()) {
        const ScriptedReply canned = *scripted;
        _scripted.erase(scripted);
        response.status = canned.status;
        // With an empty content type the body is assigned directly, since set_content() would put
        // a Content-Type header on the reply.
        if (canned.contentType.empty())
            response.body = canned.body;
        else
            response.set_content(canned.body, canned.contentType.c_str());
        return;
    }
    // The endpoint methods lock `_mutex` themselves, and it isn't recursive, so calling one with
    // it held would deadlock. Other requests may run in the gap, so an endpoint method relies on
    // nothing decided above.
    lock.unlock();
    (this->*handler)(request, response);
}

// The caller holds `_mutex`. Header names are case-insensitive in HTTP and are stored in lower
// case, so a test looks them up in lower case whatever the client wrote. `target` still has the
// query string, `path` does not.
void CloudTestServer::record(const httplib::Request& request)
{
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.target = request.target;
    recorded.path = request.path;
    for (const auto& [name, value] : request.headers)
        recorded.headers.emplace(lower(name), value);
    recorded.body = request.body;
    _requests.push_back(std::move(recorded));
}

// Returns a copy, so the test can read it while further requests are being recorded.
std::vector<RecordedRequest> CloudTestServer::requests() const
{
    std::lock_guard lock(_mutex);
    return _requests;
}

// Searches from the newest back, and gives none when no recorded path has the prefix.
std::optional<RecordedRequest> CloudTestServer::lastRequest(const std::string& pathPrefix) const
{
    std::lock_guard lock(_mutex);
    for (auto it = _requests.rbegin(); it != _requests.rend(); ++it) {
        if (startsWith(it->path, pathPrefix))
            return *it;
    }
    return std::nullopt;
}

// Counts the requests inside handle() at this moment, including those that are delayed, held or
// watching. A test can poll it to learn that a request has arrived before it acts on it. A
// streamed body is sent after handle() returns and no longer counts.
int CloudTestServer::handling(const std::string& pathPrefix) const
{
    std::lock_guard lock(_mutex);
    return int(std::count_if(_handling.begin(), _handling.end(),
        [&](const std::string& path) { return startsWith(path, pathPrefix); }));
}

// Forgets the recorded requests only; those in progress and the queued faults stay.
void CloudTestServer::clearRequests()
{
    std::lock_guard lock(_mutex);
    _requests.clear();
}

// The reply takes the place of the endpoint's work, so the request changes nothing in the
// database. Replies whose prefixes match the same path are given in the order they were queued.
void CloudTestServer::scriptNext(ScriptedReply reply)
{
    std::lock_guard lock(_mutex);
    _scripted.push_back(std::move(reply));
}

// Takes no lock of its own, since scriptNext() locks the mutex and a second lock by the same
// thread would deadlock.
void CloudTestServer::answerNext(OddReply reply, const std::string& pathPrefix, int status)
{
    switch (reply) {
    case OddReply::emptyBody:
        return scriptNext(ScriptedReply { status, "", "", pathPrefix });
    case OddReply::emptyArray:
        return scriptNext(ScriptedReply { status, "application/json", "[]", pathPrefix });
    case OddReply::jsonNull:
        return scriptNext(ScriptedReply { status, "application/json", "null", pathPrefix });
    case OddReply::htmlPage:
        return scriptNext(ScriptedReply { status, "text/html; charset=utf-8",
            "<!DOCTYPE html><html><head><title>Login WiFi</title></head>"
            "<body><form action=\"/login\"><input name=\"voucher\"><button>Masuk</button></form></body></html>",
            pathPrefix });
    }
}

void CloudTestServer::oversizeNext(OversizeReply reply)
{
    std::lock_guard lock(_mutex);
    _oversized.push_back(std::move(reply));
}

// Produces the body piece by piece as the library asks for it, so a huge reply isn't built in
// memory. The body is `head`, then spaces up to `totalBytes`. The provider runs after this method
// has returned, so it captures its own copy of `canned`.
void CloudTestServer::streamOversize(const OversizeReply& canned, httplib::Response& response)
{
    response.status = canned.status;
    auto provide = [canned](std::size_t offset, httplib::DataSink& sink) {
        // Needed for the chunked form, where done() is what ends the body. With a declared length
        // the library stops by itself.
        if (offset >= canned.totalBytes) {
            sink.done();
            return true;
        }
        static constexpr std::size_t piece = 1 << 16;
        std::string chunk;
        // With a head of 10 bytes and a total of 100000, offset 0 sends the head, offset 10 sends
        // 65536 spaces, offset 65546 sends the last 34454, and offset 100000 ends the body.
        if (offset < canned.head.size())
            chunk = canned.head.substr(offset, piece);
        else
            chunk.assign(std::min(piece, canned.totalBytes - offset), ' ');
        // Cuts a head longer than the total: a total of 4 sends 4 bytes of a 10-byte head. The
        // offset is below the total here, so the subtraction can't wrap.
        chunk.resize(std::min(chunk.size(), canned.totalBytes - offset));
        return sink.write(chunk.data(), chunk.size());
    };
    // A declared length lets the client see the size in the headers; a chunked reply shows it only
    // as the client reads.
    if (canned.declareLength) {
        response.set_content_provider(canned.totalBytes, canned.contentType.c_str(),
            [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) { return provide(offset, sink); });
    } else {
        response.set_chunked_content_provider(canned.contentType.c_str(), provide);
    }
}

// Builds the same shape of body as error() and queues it as a scripted reply, so the failed
// request leaves no trace in the database.
void CloudTestServer::failNext(int status, const std::string& pathPrefix)
{
    const Json body = { { "error", { { "code", "server_error" }, { "message", "Gangguan server (uji)." } } } };
    scriptNext(ScriptedReply { status, "application/json", body.dump(), pathPrefix });
}

// After the delay the request is handled as usual, unless another queued fault applies to it.
void CloudTestServer::delayNext(std::chrono::milliseconds delay, const std::string& pathPrefix)
{
    std::lock_guard lock(_mutex);
    _delays.push_back(Delay { delay, pathPrefix });
}

// The request waits until releaseHeld() or stop(), and is then handled as usual. It has changed
// nothing in the database while it waits.
void CloudTestServer::holdNext(const std::string& pathPrefix)
{
    std::lock_guard lock(_mutex);
    _holds.push_back(pathPrefix);
}

// Frees every request held now, and also withdraws holds that no request has met yet, so a later
// request isn't caught by a leftover one.
void CloudTestServer::releaseHeld()
{
    {
        std::lock_guard lock(_mutex);
        ++_releases;
        _holds.clear();
    }
    // Sent after the mutex is released, so the woken requests can take it at once.
    _changed.notify_all();
}

// The matching request is cut before its endpoint runs, so its work is not done, unlike with
// closeAfterCommitNext().
void CloudTestServer::stopAtNext(const std::string& pathPrefix)
{
    std::lock_guard lock(_mutex);
    _stopAt.push_back(pathPrefix);
}

// Applies to the next sync that gets as far as its normal reply. One that is refused or answered
// as regressed returns earlier and leaves the flag set.
void CloudTestServer::closeAfterCommitNext()
{
    std::lock_guard lock(_mutex);
    _closeAfterCommit = true;
}

// Honoured where replyOrDrop() sends the reply, which is when a store is created or a till joins.
// A request refused before that point doesn't use it up.
void CloudTestServer::dropReplyAfterCommitNext(const std::string& pathPrefix)
{
    std::lock_guard lock(_mutex);
    _dropReplies.push_back(pathPrefix);
}

// The caller holds `_mutex` and has already written its change. The client can't tell from the
// broken reply whether the work was done, so its retry is what a test can watch.
void CloudTestServer::replyOrDrop(const httplib::Request& request, httplib::Response& response, const Json& body,
    int status)
{
    const auto drop = std::find_if(_dropReplies.begin(), _dropReplies.end(),
        [&](const std::string& prefix) { return startsWith(request.path, prefix); });
    if (drop == _dropReplies.end())
        return reply(response, body, status);
    _dropReplies.erase(drop);
    // The store or till is committed; the reply announces its length and
    // then the connection ends without it.
    response.status = status;
    response.set_content_provider(body.dump().size(), "application/json",
        [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
}

// Makes a till receive the same page twice; sync() keeps the cursor to go back to.
void CloudTestServer::replayNextSync()
{
    std::lock_guard lock(_mutex);
    _replayNext = true;
}

// The next valid sync, from whichever till, is answered as regressed even if its epoch and cursor
// are right.
void CloudTestServer::regressNext()
{
    std::lock_guard lock(_mutex);
    _regressNext = true;
}

// When off, watch() answers 404 to a till with a valid token, and an invalid token still gets its
// 401.
void CloudTestServer::setWatchSupported(bool supported)
{
    std::lock_guard lock(_mutex);
    _watchSupported = supported;
}

// A watch already waiting keeps its old deadline, which it computes once on arrival.
void CloudTestServer::setWatchHold(std::chrono::milliseconds hold)
{
    std::lock_guard lock(_mutex);
    _watchHold = hold;
}

// At least one, because a page of zero rows would leave the cursor where it is with `hasMore`
// still true, and a client would ask forever.
void CloudTestServer::setPageSize(int entries)
{
    std::lock_guard lock(_mutex);
    _pageSize = std::max(1, entries);
}

// When on, a bootstrap reply holds the first page of entries, and the till fetches the rest by
// ordinary syncs from the returned cursor. When off, one reply holds them all.
void CloudTestServer::setBootstrapPaged(bool paged)
{
    std::lock_guard lock(_mutex);
    _bootstrapPaged = paged;
}

// When off, sync() ignores the bootstrap flag and answers with an ordinary page.
void CloudTestServer::setBootstrapSupported(bool supported)
{
    std::lock_guard lock(_mutex);
    _bootstrapSupported = supported;
}

void CloudTestServer::setPhoneInbound(bool inbound)
{
    std::lock_guard lock(_mutex);
    _phoneInbound = inbound;
}

// When off, handle() removes Accept-Encoding from the request after recording it, so the recorded
// copy still shows what the client sent.
void CloudTestServer::setCompressReplies(bool compress)
{
    std::lock_guard lock(_mutex);
    _compressReplies = compress;
}

// The function runs with `_mutex` held, so it must not call back into the server. It governs the
// stored timestamps and the expiry of codes; delays and watch deadlines run on the steady clock
// and don't follow it.
void CloudTestServer::setClock(std::function<QDateTime()> clock)
{
    std::lock_guard lock(_mutex);
    _clock = std::move(clock);
}

// ---- helpers

std::string CloudTestServer::now() const
{
    // UTC text of fixed width, so sorting it as text sorts by time, which accountStores() relies
    // on. The caller holds `_mutex`, since setClock() may replace the function.
    return _clock().toUTC().toString(Qt::ISODateWithMs).toStdString();
}

void CloudTestServer::reply(httplib::Response& response, const Json& body, int status)
{
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

// Gives every refusal one shape, with a code for programs and a message for people.
void CloudTestServer::error(httplib::Response& response, int status, const char* code, const char* message)
{
    reply(response, Json { { "error", { { "code", code }, { "message", message } } } }, status);
}

std::optional<Json> CloudTestServer::bodyObject(const httplib::Request& request)
{
    // Parsing with exceptions off yields a discarded value for an empty or malformed body. Arrays,
    // numbers and a bare null parse but are refused as well, so callers can look up keys without
    // checking the type.
    const Json parsed = Json::parse(request.body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    return parsed;
}

// Gives 64 hexadecimal digits. Tokens are hashed as they are, being random already; for a password
// the caller puts the salt and a colon in front.
std::string CloudTestServer::hashOf(const std::string& text)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256).toHex().toStdString();
}

std::string CloudTestServer::randomToken()
{
    QByteArray bytes(32, Qt::Uninitialized);
    // The range is counted in 32-bit words, so the 32 bytes are filled as 8 words. The hexadecimal
    // text is 64 characters long.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes.toHex().toStdString();
}

// The prefix shows what kind of thing an id names, such as "usr_" for a user or "st_" for a store.
std::string CloudTestServer::newId(const char* prefix)
{
    return prefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// The plain token exists only in the return value; the table gets its hash, so it can't be read
// back later. Each call adds a row, so tokens issued earlier keep working.
std::string CloudTestServer::issueOwnerToken(const std::string& userId)
{
    const std::string token = "own_" + randomToken();
    _db.query("INSERT INTO owner_tokens (token_hash, user_id) VALUES (?, ?)", { hashOf(token), userId });
    return token;
}

// Reads the row afresh, so a caller that has just changed the user sees the change in the reply.
// An unknown id gives an empty object.
Json CloudTestServer::userJson(const std::string& userId)
{
    const auto row = _db.one(
        "SELECT id, email, phone, email_verified_at, phone_verified_at FROM users WHERE id = ?", { userId });
    if (!row)
        return Json::object();
    return Json { { "id", nullable((*row)[0]) }, { "email", nullable((*row)[1]) }, { "phone", nullable((*row)[2]) },
        { "emailVerifiedAt", nullable((*row)[3]) }, { "phoneVerifiedAt", nullable((*row)[4]) } };
}

// When it returns none it has already written the 401, so the caller just returns. The caller
// holds `_mutex`.
std::optional<std::string> CloudTestServer::ownerOf(const httplib::Request& request, httplib::Response& response)
{
    const std::string header = request.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    if (startsWith(header, prefix)) {
        const auto row = _db.one("SELECT user_id FROM owner_tokens WHERE token_hash = ?",
            { hashOf(header.substr(prefix.size())) });
        if (row)
            return Db::text((*row)[0]);
    }
    error(response, 401, "unauthorized", "Sesi tidak valid.");
    return std::nullopt;
}

// Works like ownerOf(), but for till tokens; an owner's token isn't found in this table and gets a
// 401. The three refusals have different codes, so a till can tell an unknown token from a deleted
// store and from its own removal.
std::optional<CloudTestServer::Till> CloudTestServer::tillOf(const httplib::Request& request,
    httplib::Response& response)
{
    const std::string header = request.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    std::optional<Db::Row> row;
    if (startsWith(header, prefix)) {
        row = _db.one("SELECT t.id, t.store_id, t.revoked_at, s.deleted FROM tills t JOIN stores s ON s.id = t.store_id "
                      "WHERE t.token_hash = ?",
            { hashOf(header.substr(prefix.size())) });
    }
    if (!row) {
        error(response, 401, "unauthorized", "Sesi tidak valid.");
        return std::nullopt;
    }
    // Tested before the revocation, so a revoked till of a deleted store is told that the store is
    // gone.
    if (Db::integer((*row)[3]) != 0) {
        error(response, 401, "store_deleted", "Toko sudah dihapus.");
        return std::nullopt;
    }
    if (!std::holds_alternative<std::nullptr_t>((*row)[2])) {
        error(response, 401, "till_revoked", "Kasir ini sudah dilepas dari toko.");
        return std::nullopt;
    }
    Till till { *Db::text((*row)[0]), *Db::text((*row)[1]) };
    // Runs only for an accepted token, so a revoked till's attempts don't renew the time that
    // listTills() shows.
    _db.query("UPDATE tills SET last_seen_at = ? WHERE id = ?", { now(), till.id });
    return till;
}

// For routes whose first group is the store's id. Another owner's store and a deleted one get the
// same 404 as an unknown id, so the reply doesn't tell them apart.
std::optional<std::string> CloudTestServer::ownedStoreOf(const httplib::Request& request, httplib::Response& response)
{
    const auto ownerId = ownerOf(request, response);
    if (!ownerId)
        return std::nullopt;
    const std::string storeId = request.matches[1];
    const auto row
        = _db.one("SELECT id FROM stores WHERE id = ? AND owner_id = ? AND deleted = 0", { storeId, *ownerId });
    if (!row) {
        error(response, 404, "not_found", "Toko tidak ditemukan.");
        return std::nullopt;
    }
    return storeId;
}

// Touches no shared state, so it takes no lock.
void CloudTestServer::notFound(const httplib::Request&, httplib::Response& response)
{
    error(response, 404, "not_found", "Alamat tidak dikenal.");
}

// ---- accounts

void CloudTestServer::registerAccount(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(_mutex);
    const auto body = bodyObject(request);
    if (!body)
        return error(response, 400, "invalid_json", "Permintaan tidak bisa dibaca.");
    const auto email = textField(*body, "email");
    const auto password = textField(*body, "password");
    const auto phone = textField(*body, "phone");
    // The tests run left to right, so `email` and `password` are read only when present.
    if (!email || email->find('@') == std::string::npos || !password || password->size() < 8)
        return error(response, 422, "validation_failed", "Data belum valid.");
    // Addresses are stored in lower case and looked up in lower case, so the spelling a client
    // uses doesn't create a second account.
    const auto existing = _db.one("SELECT id, email_verified_at FROM users WHERE email = ?", { lower(*email) });
    if (existing && !std::holds_alternative<std::nullptr_t>((*existing)[1]))
        return error(response, 409, "email_taken", "Email sudah terdaftar.");
    const std::string code = sixDigits();
    const std::string salt = randomToken();
    // An address that was registered but not verified can be registered again: the row keeps its
    // id and gets the new password, phone and code, so the former code no longer works. A verified
    // address was refused above.
    if (existing) {
        _db.query("UPDATE users SET password_hash = ?, salt = ?, phone = ?, email_code = ? WHERE id = ?",
            { hashOf(salt + ":" + *password), salt, phone ? Db::Value(*phone) : Db::Value(nullptr), code,
                *Db::text((*existing)[0]) });
    } else {
        _db.query("INSERT INTO users (id, email, password_hash, salt, phone, email_code) VALUES (?, ?, ?, ?, ?, ?)",
            { newId("usr_"), lower(*email), hashOf(salt + ":" + *password), salt,
                phone ? Db::Value(*phone) : Db::Value(nullptr), code });
    }
    // Nothing here sends mail, so the reply itself hands the code to the test.
    reply(response, Json { { "devCode", code }, { "expiresAt", _clock().addSecs(600).toUTC().toString(Qt::ISODateWithMs).toStdString() } }, 201);
}

void CloudTestServer::verifyEmail(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(_mutex);
    const auto body = bodyObject(request);
    if (!body)
        return error(response, 400, "invalid_json", "Permintaan tidak bisa dibaca.");
    const auto email = textField(*body, "email");
    const auto code = textField(*body, "code");
    // Missing fields are searched for as empty texts, and the check below refuses them whatever
    // the query finds.
    const auto user = _db.one("SELECT id FROM users WHERE email = ? AND email_code = ?",
        { lower(email.value_or("")), code.value_or("") });
    if (!email || !code || !user)
        return error(response, 400, "invalid_code", "Kode salah atau kedaluwarsa.");
    const std::string userId = *Db::text((*user)[0]);
    // Clearing the code makes it good for one use, since a comparison with NULL matches no row.
    _db.query("UPDATE users SET email_verified_at = ?, email_code = NULL WHERE id = ?", { now(), userId });
    // Verifying also signs the owner in. The user is read after the update, so the reply already
    // shows `emailVerifiedAt`.
    reply(response, Json { { "token", issueOwnerToken(userId) }, { "user", userJson(userId) } });
}

void CloudTestServer::login(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(_mutex);
    const auto body = bodyObject(request);
    if (!body)
        return error(response, 400, "invalid_json", "Permintaan tidak bisa dibaca.");
    const auto email = textField(*body, "email");
    const auto password = textField(*body, "password");
    const auto user = _db.one("SELECT id, password_hash, salt, email_verified_at FROM users WHERE email = ?",
        { lower(email.value_or("")) });
    // `user` is tested before its columns are read. An unknown address and a wrong password get
    // the same answer.
    if (!password || !user || hashOf(*Db::text((*user)[2]) + ":" + *password) != *Db::text((*user)[1]))
        return error(response, 401, "invalid_credentials", "Email atau kata sandi salah.");
    // Comes after the password check, so only someone who knows the password learns that the
    // address is unverified.
    if (std::holds_alternative<std::nullptr_t>((*user)[3]))
        return error(response, 403, "email_unverified", "Email belum diverifikasi.");
    const std::string userId = *Db::text((*user)[0]);
    reply(response, Json { { "token", issueOwnerToken(userId) }, { "user", userJson(userId) } });
}

void CloudTestServer::me(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(_mutex);
    const auto owner = ownerOf(request, response);
    if (!owner)
        return;
    reply(response, Json { { "user", userJson(*owner) } });
}

void CloudTestServer::resetRequest(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(_mutex);
    const auto body = bodyObject(request);
    if (!body)
        return error(response, 400, "invalid_json", "Permintaan tidak bisa dibaca.");
    const std::string expiresAt = _clock().addSecs(600).toUTC().toString(Qt::ISODateWithMs).toStdString();
    const auto user = _db.one("SELECT id FROM users WHERE email = ?", { lower(textField(*body, "email").value_or("")) });
    // An unknown address also gets status 200 with an expiry, but no `devCode`.
    if (!user)
        return reply(response, Json { { "expiresAt", expiresAt } });
    const std::string code = sixDigits();
    _db.query("UPDATE users SET reset_code = ? WHERE id = ?", { code, *Db::text((*user)[0]) });
    reply(response, Json { { "devCode", code }, { "expiresAt", expiresAt } });
}

void CloudTestServer::resetPassword(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(_mutex);
    const auto body = bodyObject(request);
    if (!body)
        return error(response, 400, "invalid_json", "Permintaan tidak bisa dibaca.");
    const auto email = textField(*body, "email");
    const auto code = textField(*body, "code");
    const auto password = textField(*body, "password");
    // Checked before the code is looked up, so a password that is too short doesn't use up the
    // code.
    if (!password || password->size() < 8)
        return error(response, 422, "validation_failed", "Data belum valid.");
    const auto user = _db.one("SELECT id FROM users WHERE email = ? AND reset_code = ?",
        { lower(email.value_or("")), code.value_or("") });
    if (!email || !code || !user)
        return error(response, 400, "invalid_code", "Kode salah atau kedaluwarsa.");
    const std::string salt = randomToken();
    // The code also counts as proof of the address, so an unverified account becomes verified;
    // COALESCE keeps the date of one that already was.
    _db.query("UPDATE users SET password_hash = ?, salt = ?, reset_code = NULL, email_verified_at = "
              "COALESCE(email_verified_at, ?) WHERE id = ?",
        { hashOf(salt + ":" + *password), salt, now(), *Db::text((*user)[0]) });
    reply(response, Json { { "ok", true } });
}

void CloudTestServer::phoneOtp(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(_mutex);
    const auto owner = ownerOf(request, response);
    if (!owner)
        return;
    // The number comes from the account and not from the request, so it has to be set at
    // registration or by createOwner().
    const auto user = _db.one("SELECT phone FROM users WHERE id = ?", { *owner });
    const std::optional<std::string> phone = user ? Db::text((*user)[0]) : std::nullopt;
    if (!phone || phone->empty())
        return error(response, 422, "validation_failed", "Nomor HP belum diisi.");
    const std::string code = sixDigits();
    const std::string expiresAt = _clock().addSecs(300).toUTC().toString(Qt::ISODateWithMs).toStdString();
    // The code alone is the primary key, so a code drawn a second time replaces the older row
    // instead of failing.
    _db.query("INSERT OR REPLACE INTO otps (code, user_id, phone, status, expires_at) VALUES (?, ?, ?, 'pending', ?)",
        { code, *owner, *phone, expiresAt });
    // In the inbound form the person sends the code, and confirmOtp() stands for the message
    // arriving, which the client can follow through otpStatus(). In the other form the client
    // submits the code it received to verifyPhone().
    if (_phoneInbound) {
        // The person sends the prepared message from their phone.
        const std::string message = "VARNOQ " + code;
        reply(response,
            Json { { "method", "inbound" }, { "channel", "whatsapp" }, { "code", code }, { "expiresAt", expiresAt },
                { "waLink", "https://wa.me/6281100000000?text=VARNOQ%20" + code }, { "waNumber", "+62 811-0000-0000" },
                { "waMessage", message } });
        return;
    }
    reply(response,
        Json { { "method", "code" }, { "channel", "whatsapp" }, { "code", code }, { "expiresAt", expiresAt },
            { "devCode", code } });
}

// Needs no token; the phone and the code in the query string must match together. The result is
// the stored status, or "invalid" when no row matches, or "expired", which is worked out here and
// not written back.
void CloudTestServer::otpStatus(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(_mutex);
    const auto row = _db.one("SELECT status, expires_at FROM otps WHERE phone = ? AND code = ?",
        { request.get_param_value("phone"), request.get_param_value("code") });
    std::string status = row ? *Db::text((*row)[0]) : std::string("invalid");
    if (row && status == "pending") {
        const auto expiresAt = Db::text((*row)[1]);
        // Applies to pending codes only; a confirmed or consumed one keeps its status. A code made
        // at 10:00:00 expires at 10:05:00: at that instant it is still pending, and a millisecond
        // later it is expired.
        if (expiresAt && QDateTime::fromString(QString::fromStdString(*expiresAt), Qt::ISODateWithMs) < _clock())
            status = "expired";
    }
    reply(response, Json { { "status", status } });
}

void CloudTestServer::verifyPhone(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(_mutex);
    const auto owner = ownerOf(request, response);
    if (!owner)
        return;
    const auto body = bodyObject(request);
    if (!body)
        return error(response, 400, "invalid_json", "Permintaan tidak bisa dibaca.");
    // The code has to belong to the signed-in owner. Pending codes are accepted as well as
    // confirmed ones, so this serves both forms of phoneOtp().
    const auto row = _db.one("SELECT code FROM otps WHERE user_id = ? AND code = ? AND status IN ('pending', 'confirmed')",
        { *owner, textField(*body, "code").value_or("") });
    if (!row)
        return error(response, 400, "invalid_code", "Kode salah atau kedaluwarsa.");
    // A consumed code no longer matches the query above, so it can't be used twice.
    _db.query("UPDATE otps SET status = 'consumed' WHERE code = ?", { *Db::text((*row)[0]) });
    _db.query("UPDATE users SET phone_verified_at = ? WHERE id = ?", { now(), *owner });
    reply(response, Json { { "user", userJson(*owner) } });
}

// ---- stores and tills

void CloudTestServer::accountStores(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(_mutex);
    const auto owner = ownerOf(request, response);
    if (!owner)
        return;
    Json stores = Json::array();
    // The id breaks ties between stores created in the same millisecond, which a fixed test clock
    // makes likely, so the order is stable.
    for (const auto& row : _db.query("SELECT id, name, business_mode, currency, created_at FROM stores "
                                     "WHERE owner_id = ? AND deleted = 0 ORDER BY created_at, id",
             { *owner })) {
        stores.push_back(Json { { "id", nullable(row[0]) }, { "name", nullable(row[1]) }, { "role", "owner" },
            { "businessMode", nullable(row[2]) }, { "currency", nullable(row[3]) }, { "status", "active" },
            { "createdAt", nullable(row[4]) } });
    }
    reply(response, Json { { "stores", stores } });
}

void CloudTestServer::createStore(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(_mutex);
    const auto owner = ownerOf(request, response);
    if (!owner)
        return;
    const auto body = bodyObject(request);
    if (!body)
        return error(response, 400, "invalid_json", "Permintaan tidak bisa dibaca.");
    const auto name = textField(*body, "name");
    const auto mode = textField(*body, "businessMode");
    // A currency that is missing or not a text falls back to this default instead of being
    // refused.
    const std::string currency = textField(*body, "currency").value_or("IDR");
    if (!name || name->empty() || !mode || (*mode != "retail" && *mode != "fnb"))
        return error(response, 422, "validation_failed", "Data belum valid.");
    // An absent field is stored as NULL, while an empty text is stored as it came.
    auto optionalField = [&](const char* key) {
        const auto value = textField(*body, key);
        return value ? Db::Value(*value) : Db::Value(nullptr);
    };
    const std::string id = newId("st_");
    // The epoch names one run of the store's numbering. resetSequence() replaces it, and that is
    // how a till learns that its cursor refers to a log that is gone.
    const std::string epoch = "ep_" + randomToken().substr(0, 12);
    _db.query("INSERT INTO stores (id, owner_id, name, business_mode, currency, address, phone, footer, epoch, "
              "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        { id, *owner, *name, *mode, currency, optionalField("address"), optionalField("phone"),
            optionalField("footer"), epoch, now() });
    // Called after the insert, so a dropped reply leaves a store behind, which the client can find
    // through accountStores().
    replyOrDrop(request, response,
        Json { { "storeId", id }, { "storeName", *name }, { "businessMode", *mode }, { "epoch", epoch },
            { "currency", currency }, { "usage", usageOf(id) } },
        201);
}

// Called with the owner's token, and answers with the till's own token for sync, watch and images.
// `tillRef` is the client's name for the till and is unique in the store, so a repeat after a lost
// reply finds the same till instead of adding one.
void CloudTestServer::joinTill(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(_mutex);
    const auto storeId = ownedStoreOf(request, response);
    if (!storeId)
        return;
    const auto body = bodyObject(request);
    if (!body)
        return error(response, 400, "invalid_json", "Permintaan tidak bisa dibaca.");
    const auto tillRef = textField(*body, "tillRef");
    const auto name = textField(*body, "name");
    if (!tillRef || tillRef->empty() || !name)
        return error(response, 422, "validation_failed", "Data belum valid.");
    // Made anew for each join. On an existing till its hash overwrites the former one, so the old
    // token stops working.
    const std::string token = "till_" + randomToken();
    const auto existing
        = _db.one("SELECT id FROM tills WHERE store_id = ? AND till_ref = ?", { *storeId, *tillRef });
    std::string tillId;
    if (existing) {
        // Joining again revives the till with a new token.
        tillId = *Db::text((*existing)[0]);
        _db.query("UPDATE tills SET name = ?, token_hash = ?, revoked_at = NULL, last_seen_at = ? WHERE id = ?",
            { *name, hashOf(token), now(), tillId });
    } else {
        tillId = newId("till_");
        _db.query("INSERT INTO tills (id, store_id, till_ref, name, token_hash, last_seen_at) VALUES (?, ?, ?, ?, ?, ?)",
            { tillId, *storeId, *tillRef, *name, hashOf(token), now() });
    }
    // The row is there, since ownedStoreOf() found it and the mutex has been held since.
    const auto store = _db.one("SELECT name, business_mode, currency, epoch FROM stores WHERE id = ?", { *storeId });
    replyOrDrop(request, response,
        Json { { "storeId", *storeId }, { "storeName", nullable((*store)[0]) },
            { "businessMode", nullable((*store)[1]) }, { "currency", nullable((*store)[2]) },
            { "epoch", nullable((*store)[3]) }, { "usage", usageOf(*storeId) }, { "tillToken", token },
            { "till", { { "id", tillId }, { "name", *name } } } },
        201);
}

void CloudTestServer::listTills(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(_mutex);
    const auto storeId = ownedStoreOf(request, response);
    if (!storeId)
        return;
    Json tills = Json::array();
    // Revoked tills are listed too, told apart by `revokedAt`.
    for (const auto& row :
        _db.query("SELECT id, name, last_seen_at, revoked_at FROM tills WHERE store_id = ? ORDER BY id", { *storeId })) {
        tills.push_back(Json { { "id", nullable(row[0]) }, { "name", nullable(row[1]) },
            { "lastSeenAt", nullable(row[2]) }, { "revokedAt", nullable(row[3]) } });
    }
    reply(response, Json { { "tills", tills } });
}

void CloudTestServer::renameTill(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(_mutex);
    const auto storeId = ownedStoreOf(request, response);
    if (!storeId)
        return;
    const auto body = bodyObject(request);
    // An unreadable body and a missing name end in the same 422 here, where other endpoints answer
    // an unreadable body with 400.
    const auto name = body ? textField(*body, "name") : std::nullopt;
    if (!name || name->empty())
        return error(response, 422, "validation_failed", "Data belum valid.");
    const std::string tillId = request.matches[2];
    // The store is part of the search, so an owner can't rename a till of someone else's store by
    // its id. After this check the update can go by the id alone.
    if (!_db.one("SELECT id FROM tills WHERE id = ? AND store_id = ?", { tillId, *storeId }))
        return error(response, 404, "not_found", "Kasir tidak ditemukan.");
    _db.query("UPDATE tills SET name = ? WHERE id = ?", { *name, tillId });
    reply(response, Json { { "ok", true } });
}

void CloudTestServer::revokeTill(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(_mutex);
    const auto storeId = ownedStoreOf(request, response);
    if (!storeId)
        return;
    const std::string tillId = request.matches[2];
    if (!_db.one("SELECT id FROM tills WHERE id = ? AND store_id = ?", { tillId, *storeId }))
        return error(response, 404, "not_found", "Kasir tidak ditemukan.");
    // COALESCE keeps the first date, so revoking twice succeeds and changes nothing.
    _db.query("UPDATE tills SET revoked_at = COALESCE(revoked_at, ?) WHERE id = ?", { now(), tillId });
    reply(response, Json { { "ok", true } });
}

// The till signs itself off with its own token. That token is refused from then on, so a repeated
// call gets 401 with `till_revoked` and not a second ok.
void CloudTestServer::releaseTill(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(_mutex);
    const auto till = tillOf(request, response);
    if (!till)
        return;
    _db.query("UPDATE tills SET revoked_at = ? WHERE id = ?", { now(), till->id });
    reply(response, Json { { "ok", true } });
}

// ---- sync

Json CloudTestServer::usageOf(const std::string& storeId)
{
    // COUNT gives a row even when nothing matches, so the result can be read without a check.
    // Revoked tills don't count.
    const auto tills = _db.one("SELECT COUNT(*) FROM tills WHERE store_id = ? AND revoked_at IS NULL", { storeId });
    // Each change to a staff member adds an entry, so distinct record ids are counted: entries for
    // a, a and b give 2.
    const auto staff = _db.one(
        "SELECT COUNT(DISTINCT record_id) FROM entries WHERE store_id = ? AND kind = 'staff'", { storeId });
    return Json { { "tills", Db::integer((*tills)[0]) }, { "staff", Db::integer((*staff)[0]) } };
}

// Builds a reply with every field present and neutral values, which the callers then overwrite.
// `hasMore` follows from the numbers: cursor 3 of 5 is true, 5 of 5 is false. The store has to
// exist.
Json CloudTestServer::syncReply(const std::string& storeId, qint64 cursor, qint64 maxSeq) const
{
    const auto store = _db.one("SELECT epoch FROM stores WHERE id = ?", { storeId });
    return Json { { "epoch", nullable((*store)[0]) }, { "cursor", cursor }, { "serverMaxSeq", maxSeq },
        { "hasMore", cursor < maxSeq }, { "regressed", false }, { "bootstrap", false }, { "stock", Json::array() },
        { "entries", Json::array() }, { "usage", Json::object() }, { "serverTime", now() } };
}

// Gives the entries after the cursor, without those the till pushed itself. With a page size of 2,
// cursor 3 and entries 4 (its own), 5 and 6, the reply holds entry 5, cursor 5 and `hasMore` true.
Json CloudTestServer::pageReply(const Till& till, qint64 cursor)
{
    const auto store = _db.one("SELECT max_seq FROM stores WHERE id = ?", { till.storeId });
    const qint64 maxSeq = Db::integer((*store)[0]);
    const auto rows = _db.query("SELECT seq, till_id, body FROM entries WHERE store_id = ? AND seq > ? ORDER BY seq LIMIT ?",
        { till.storeId, cursor, static_cast<qint64>(_pageSize) });
    Json entries = Json::array();
    qint64 newCursor = cursor;
    for (const auto& row : rows) {
        // Moves past the till's own entries as well. Otherwise a page made up of them would return
        // the same cursor, and the till would ask for it again without end.
        newCursor = Db::integer(row[0]);
        if (*Db::text(row[1]) != till.id)
            entries.push_back(Json::parse(*Db::text(row[2])));
    }
    Json out = syncReply(till.storeId, newCursor, maxSeq);
    out["entries"] = std::move(entries);
    out["usage"] = usageOf(till.storeId);
    return out;
}

qint64 CloudTestServer::firstMovementQuantity(const Json& movement, std::set<std::string>& counted)
{
    // A movement pushed again after a lost reply sits in the sequence twice;
    // the stock counts it once.
    const Json id = movement.value("id", Json());
    // insert() reports false for an id already seen. A movement without a text id can't be
    // recognised, so it counts each time. The caller has checked that the quantity is an integer.
    if (id.is_string() && !counted.insert(id.get<std::string>()).second)
        return 0;
    return movement["quantity"].get<qint64>();
}

// Lets a test add an entry from outside. Its till id is empty, which equals no till's id, so
// pageReply() delivers it to every till of the store. Throws for an unknown store.
void CloudTestServer::appendEntry(const QString& storeId, const Json& entry)
{
    std::unique_lock lock(_mutex);
    const auto store = _db.one("SELECT max_seq FROM stores WHERE id = ?", { storeId.toStdString() });
    if (!store)
        throw std::invalid_argument("no such store");
    const qint64 seq = Db::integer((*store)[0]) + 1;
    // The entry is stored as given even if it isn't an object or has no kind, so a test can send
    // tills malformed data; the kind column is then empty.
    const std::string kind = entry.is_object() && entry.value("kind", Json()).is_string() ? entry["kind"].get<std::string>() : "";
    // The entry and the new `max_seq` are committed together, so the number is not given out
    // twice.
    _db.script("BEGIN");
    _db.query("INSERT INTO entries (store_id, seq, till_id, kind, record_id, body) VALUES (?, ?, ?, ?, ?, ?)",
        { storeId.toStdString(), seq, std::string(), kind, std::string(), entry.dump() });
    _db.query("UPDATE stores SET max_seq = ? WHERE id = ?", { seq, storeId.toStdString() });
    _db.script("COMMIT");
    _changed.notify_all();
}

// Gives a new till the store's entries and the stock of each product. The whole log is read even
// when the entries are paged, because the stock stands at `max_seq`: movements on later pages are
// already in it. The till's own entries are included, unlike in pageReply().
Json CloudTestServer::bootstrapReply(const std::string& storeId)
{
    const auto store = _db.one("SELECT max_seq FROM stores WHERE id = ?", { storeId });
    const qint64 maxSeq = Db::integer((*store)[0]);
    Json entries = Json::array();
    std::vector<std::string> products;
    std::map<std::string, qint64> stock;
    std::set<std::string> countedMovements;
    qint64 cursor = maxSeq;
    for (const auto& row : _db.query("SELECT kind, body, seq FROM entries WHERE store_id = ? ORDER BY seq", { storeId })) {
        const Json entry = Json::parse(*Db::text(row[1]));
        const std::string kind = *Db::text(row[0]);
        const Json record = entry.value(kind == "product" ? "product" : "movement", Json::object());
        std::optional<std::string> productId;
        qint64 quantity = 0;
        // A product entry adds nothing but puts the product on the list, so one without movements
        // appears with quantity 0. A product A, then movement m1 of 5, m1 again and m2 of -2 give
        // 5 + 0 - 2 = 3.
        if (kind == "product" && record.is_object() && record.value("id", Json()).is_string()) {
            productId = record["id"].get<std::string>();
        } else if (kind == "movement" && record.is_object() && record.value("productId", Json()).is_string()
            && record.value("quantity", Json()).is_number_integer()) {
            productId = record["productId"].get<std::string>();
            quantity = firstMovementQuantity(record, countedMovements);
        }
        if (productId) {
            // Asked before the next line, whose operator[] creates the key. `products` keeps the
            // order of first mention, which the sorted map would lose.
            if (!stock.count(*productId))
                products.push_back(*productId);
            stock[*productId] += quantity;
        }
        // Once the page is full, entries are no longer added, but the loop goes on for the stock.
        if (!_bootstrapPaged || entries.size() < static_cast<std::size_t>(_pageSize)) {
            entries.push_back(entry);
            if (_bootstrapPaged)
                cursor = Db::integer(row[2]);
        }
    }
    // A page that isn't full holds the whole log, so the cursor goes to its end and `hasMore` is
    // false.
    if (_bootstrapPaged && entries.size() < static_cast<std::size_t>(_pageSize))
        cursor = maxSeq;
    Json stockList = Json::array();
    for (const std::string& id : products)
        stockList.push_back(Json { { "productId", id }, { "quantity", stock[id] } });
    Json out = syncReply(storeId, cursor, maxSeq);
    out["bootstrap"] = true;
    out["stock"] = std::move(stockList);
    out["entries"] = std::move(entries);
    out["usage"] = usageOf(storeId);
    return out;
}

// Stores what the till pushes and returns what it lacks, in one request. The order is fixed: check
// the token, check the whole body, check that the till's position is known, commit the push, then
// build the reply.
void CloudTestServer::sync(const httplib::Request& request, httplib::Response& response)
{
    std::unique_lock lock(_mutex);
    const auto till = tillOf(request, response);
    if (!till)
        return;
    const auto body = bodyObject(request);
    if (!body)
        return error(response, 400, "invalid_json", "Permintaan tidak bisa dibaca.");
    const auto version = body->find("protocolVersion");
    const auto cursorValue = body->find("cursor");
    const auto pushValue = body->find("push");
    // The type is tested before get() reads the cursor. A missing push is allowed and means that
    // there is nothing to store.
    if (version == body->end() || *version != 2 || cursorValue == body->end() || !cursorValue->is_number_integer()
        || cursorValue->get<qint64>() < 0 || (pushValue != body->end() && !pushValue->is_array()))
        return error(response, 422, "validation_failed", "Permintaan sinkron tidak valid.");
    qint64 cursor = cursorValue->get<qint64>();
    const std::optional<std::string> epoch = textField(*body, "epoch");
    // Comparing JSON values accepts the boolean true alone; a text or a 1 counts as false, without
    // an error.
    const bool bootstrap = body->value("bootstrap", Json(false)) == Json(true);
    const Json push = pushValue == body->end() ? Json::array() : *pushValue;
    // Every item is checked before the first is stored, so one bad item refuses the push as a
    // whole and leaves the log unchanged.
    for (const Json& item : push) {
        if (!item.is_object() || !item.contains("kind") || !item["kind"].is_string())
            return error(response, 422, "validation_failed", "Item sinkron tidak valid.");
    }

    const auto store = _db.one("SELECT epoch, max_seq FROM stores WHERE id = ?", { till->storeId });
    const std::string storeEpoch = *Db::text((*store)[0]);
    qint64 maxSeq = Db::integer((*store)[1]);

    // A till whose epoch or cursor the server no longer knows starts over;
    // its push is not taken.
    const bool regressed = std::exchange(_regressNext, false) || (epoch && *epoch != storeEpoch) || cursor > maxSeq;
    // A till that sends no epoch is judged by its cursor alone. A cursor of 9 against a `max_seq`
    // of 4 can't come from this log, so it counts as regressed too.
    if (regressed) {
        Json out = syncReply(till->storeId, maxSeq, maxSeq);
        out["hasMore"] = false;
        out["regressed"] = true;
        out["usage"] = usageOf(till->storeId);
        return reply(response, out);
    }

    // One transaction covers the items and `max_seq`, so a push is stored whole.
    _db.script("BEGIN");
    for (const Json& item : push) {
        const std::string kind = item["kind"];
        std::string recordId;
        // The record may sit under whatever key the kind uses:
        // {"kind":"staff","staff":{"id":"s1"}} gives "s1". Without such an object the id stays
        // empty; with several, the last one visited counts.
        for (const auto& [key, value] : item.items()) {
            if (key != "kind" && value.is_object() && value.contains("id") && value["id"].is_string())
                recordId = value["id"].get<std::string>();
        }
        _db.query("INSERT INTO entries (store_id, seq, till_id, kind, record_id, body) VALUES (?, ?, ?, ?, ?, ?)",
            { till->storeId, ++maxSeq, till->id, kind, recordId, item.dump() });
    }
    // The loop has raised `maxSeq` once per item: from 7, two items get 8 and 9, and 9 is stored.
    _db.query("UPDATE stores SET max_seq = ? WHERE id = ?", { maxSeq, till->storeId });
    _db.script("COMMIT");
    // A sync that pushes nothing wakes no watcher, since nothing has changed for them.
    if (!push.empty())
        _changed.notify_all();

    Json out;
    // Comes after the commit, so a bootstrap reply includes the items pushed in the same request.
    if (bootstrap && _bootstrapSupported) {
        out = bootstrapReply(till->storeId);
    } else {
        // A replay takes two syncs. The first is answered normally, and its cursor, say 4, is
        // kept. The next from the same till may say 9 but is answered from 4 again, so it receives
        // entries it already has. Its push has been stored as usual, and other tills in between
        // are unaffected.
        if (_replay && _replay->tillId == till->id) {
            cursor = _replay->cursor;
            _replay.reset();
        } else if (std::exchange(_replayNext, false)) {
            _replay = Replay { till->id, cursor };
        }
        out = pageReply(*till, cursor);
    }

    // The flag is cleared as it is read, so one sync is cut and the retry gets its reply.
    if (std::exchange(_closeAfterCommit, false)) {
        // The push is committed; the reply announces its length and then the
        // connection ends without it.
        const std::size_t length = out.dump().size();
        response.status = 200;
        response.set_content_provider(length, "application/json",
            [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }
    reply(response, out);
}

// Holds the request until the store has something newer than the cursor or the time is up, so a
// till learns of changes without asking repeatedly. The reply carries only the epoch and the
// highest number; the entries come from sync().
void CloudTestServer::watch(const httplib::Request& request, httplib::Response& response)
{
    std::unique_lock lock(_mutex);
    const auto till = tillOf(request, response);
    if (!till)
        return;
    if (!_watchSupported)
        return error(response, 404, "not_found", "Tidak ada.");
    qint64 cursor = 0;
    try {
        // stoll() throws for a missing, unreadable or too large number. The cursor is then 0, so a
        // store with entries answers at once.
        cursor = std::stoll(request.get_param_value("cursor"));
    } catch (const std::exception&) {
        cursor = 0;
    }
    const std::optional<std::string> epoch
        = request.has_param("epoch") ? std::optional<std::string>(request.get_param_value("epoch")) : std::nullopt;
    // Computed once, so wake-ups caused by other stores don't lengthen the wait.
    const auto deadline = std::chrono::steady_clock::now() + _watchHold;
    Json out;
    for (;;) {
        // Read before the first wait, so a push made between the till's last sync and this request
        // is not missed, and again after each wake-up, because the mutex was free meanwhile. The
        // row is still there for a deleted store, which is only flagged.
        const auto store = _db.one("SELECT epoch, max_seq, deleted FROM stores WHERE id = ?", { till->storeId });
        const std::string storeEpoch = *Db::text((*store)[0]);
        const qint64 maxSeq = Db::integer((*store)[1]);
        out = Json { { "epoch", storeEpoch }, { "serverMaxSeq", maxSeq } };
        // A changed epoch, a newer entry, a stopping server or a deleted store ends the wait. The
        // reply doesn't name the deletion; the till learns of it from its next request.
        if ((epoch && *epoch != storeEpoch) || maxSeq > cursor || _stopping || Db::integer((*store)[2]) != 0)
            break;
        // Used without a condition, so a wake-up for another store, or a spurious one, goes round
        // the loop and is judged by the check above. On a timeout the reply holds the unchanged
        // numbers.
        if (_changed.wait_until(lock, deadline) == std::cv_status::timeout)
            break;
    }
    reply(response, out);
}

void CloudTestServer::putImage(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(_mutex);
    const auto till = tillOf(request, response);
    if (!till)
        return;
    const std::string key = request.matches[1];
    const std::string contentType = request.get_header_value("Content-Type");
    // Images belong to the store, so all its tills share them, and the same key in another store
    // is a different image. Putting a key again replaces both the bytes and the type.
    _db.query("INSERT OR REPLACE INTO images (store_id, key, content_type, bytes) VALUES (?, ?, ?, ?)",
        { till->storeId, key, contentType.empty() ? Db::Value(nullptr) : Db::Value(contentType),
            QByteArray::fromStdString(request.body) });
    reply(response, Json { { "key", key } });
}

void CloudTestServer::getImage(const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(_mutex);
    const auto till = tillOf(request, response);
    if (!till)
        return;
    const auto row = _db.one("SELECT content_type, bytes FROM images WHERE store_id = ? AND key = ?",
        { till->storeId, std::string(request.matches[1]) });
    if (!row)
        return error(response, 404, "not_found", "Gambar tidak ditemukan.");
    const QByteArray bytes = std::get<QByteArray>((*row)[1]);
    response.status = 200;
    // An image stored without a content type is served as plain bytes.
    response.set_content(bytes.toStdString(), Db::text((*row)[0]).value_or("application/octet-stream").c_str());
}

// ---- direct access

QString CloudTestServer::createOwner(const QString& email, const QString& password, const QString& phone)
{
    // Makes an owner who is already verified and returns a token that works at once, so a test can
    // skip registration.
    std::lock_guard lock(_mutex);
    const std::string id = newId("usr_");
    const std::string salt = randomToken();
    // The address is lowered and the password salted just as in registerAccount(), so this owner
    // can also sign in through login().
    _db.query("INSERT INTO users (id, email, password_hash, salt, phone, email_verified_at) VALUES (?, ?, ?, ?, ?, ?)",
        { id, lower(email.toStdString()), hashOf(salt + ":" + password.toStdString()), salt,
            phone.isEmpty() ? Db::Value(nullptr) : Db::Value(phone.toStdString()), now() });
    return QString::fromStdString(issueOwnerToken(id));
}

// Acts on a pending code only, so a consumed one can't be brought back into use.
void CloudTestServer::confirmOtp(const QString& code)
{
    std::lock_guard lock(_mutex);
    _db.query("UPDATE otps SET status = 'confirmed' WHERE code = ? AND status = 'pending'", { code.toStdString() });
}

// Sets the flag and keeps the rows, so tillOf() can still find a token's till and answer
// `store_deleted`. The wake-up lets waiting watchers see the flag and reply.
void CloudTestServer::deleteStore(const QString& storeId)
{
    {
        std::lock_guard lock(_mutex);
        _db.query("UPDATE stores SET deleted = 1 WHERE id = ?", { storeId.toStdString() });
    }
    _changed.notify_all();
}

// Empties the log and begins a new epoch, as if the server had lost its data. The tills keep their
// tokens; one that sends the old epoch is answered as regressed at its next sync, and its watch
// ends at once.
void CloudTestServer::resetSequence(const QString& storeId)
{
    {
        std::lock_guard lock(_mutex);
        const std::string id = storeId.toStdString();
        _db.query("DELETE FROM entries WHERE store_id = ?", { id });
        _db.query("UPDATE stores SET max_seq = 0, epoch = ? WHERE id = ?", { "ep_" + randomToken().substr(0, 12), id });
    }
    _changed.notify_all();
}

// Empty for an unknown store.
QString CloudTestServer::storeEpoch(const QString& storeId) const
{
    std::lock_guard lock(_mutex);
    const auto row = _db.one("SELECT epoch FROM stores WHERE id = ?", { storeId.toStdString() });
    return row ? QString::fromStdString(*Db::text((*row)[0])) : QString();
}

// An unknown store gives 0, the same as a store without entries.
qint64 CloudTestServer::storeMaxSeq(const QString& storeId) const
{
    std::lock_guard lock(_mutex);
    const auto row = _db.one("SELECT max_seq FROM stores WHERE id = ?", { storeId.toStdString() });
    return row ? Db::integer((*row)[0]) : 0;
}

std::optional<QByteArray> CloudTestServer::image(const QString& storeId, const QString& key) const
{
    std::lock_guard lock(_mutex);
    const auto row = _db.one("SELECT bytes FROM images WHERE store_id = ? AND key = ?",
        { storeId.toStdString(), key.toStdString() });
    if (!row)
        return std::nullopt;
    return std::get<QByteArray>((*row)[0]);
}

// Gives none both for an unknown image and for one stored without a content type; image() tells
// the two apart.
std::optional<QString> CloudTestServer::imageContentType(const QString& storeId, const QString& key) const
{
    std::lock_guard lock(_mutex);
    const auto row = _db.one("SELECT content_type FROM images WHERE store_id = ? AND key = ?",
        { storeId.toStdString(), key.toStdString() });
    if (!row)
        return std::nullopt;
    const auto text = Db::text((*row)[0]);
    return text ? std::optional<QString>(QString::fromStdString(*text)) : std::nullopt;
}

} // namespace varnoq
