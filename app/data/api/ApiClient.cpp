#include "data/api/ApiClient.h"

#include "core/SyncException.h"
#include "data/sync/wire/WireFormatException.h"
#include "data/sync/wire/WireJson.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QBuffer>
#include <QHostAddress>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <stdexcept>

namespace varnoq {

namespace {

const AppLocalizations& strings()
{
    static const std::shared_ptr<const AppLocalizations> table = lookupAppLocalizations(QStringLiteral("id"));
    return *table;
}

SyncException networkFailure()
{
    return SyncException(QStringLiteral("network"), strings().errorNetwork());
}

QString withoutTrailingSlashes(QString url)
{
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Only https leaves the machine; plain http is accepted for a server on this
// machine (tests and development).
QString checkedBaseUrl(QString baseUrl)
{
    baseUrl = withoutTrailingSlashes(std::move(baseUrl));
    const QUrl url(baseUrl, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        throw std::invalid_argument("Alamat server tidak valid.");
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return baseUrl;
    if (scheme == QLatin1String("http") && isLoopbackHost(url.host()))
        return baseUrl;
    throw std::invalid_argument("Alamat server harus memakai https.");
}

// A transport failure: the connection could not be made or was lost (also
// part-way through a reply), a name lookup, TLS or proxy failure, or a reply
// that is not HTTP. Errors that Qt derives from an HTTP status are not.
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    const int code = static_cast<int>(error);
    return (code >= 1 && code <= 199) || error == QNetworkReply::ProtocolUnknownError
        || error == QNetworkReply::ProtocolFailure;
}

QString decodeText(const QByteArray& body, const QByteArray& contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    const QByteArray mediaType = parts.value(0).trimmed().toLower();
    std::optional<QByteArray> charset;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        charset = value;
    }
    if (charset) {
        QStringDecoder decoder(charset->constData());
        if (decoder.isValid())
            return decoder.decode(body);
        return QString::fromLatin1(body);
    }
    if (mediaType == "application/json")
        return QString::fromUtf8(body);
    return QString::fromLatin1(body);
}

// Whether decodeText reads the body as UTF-8: JSON without a charset, or
// any text that names UTF-8 as its charset.
bool isUtf8Json(const QByteArray& contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    if (parts.value(0).trimmed().toLower() != "application/json")
        return false;
    bool utf8 = true;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed().toLower();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        utf8 = value == "utf-8"; // the last one named counts, as there
    }
    return utf8;
}

// Whether Qt reads the bytes as an image: a known format whose header gives
// a size. Only the header is read, so a large photo costs no decoding here.
bool isReadableImage(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return false;
    const QSize size = reader.size();
    return size.isValid() && !size.isEmpty();
}

// The last segment of a path, without its query, percent-decoded.
QString lastPathSegment(const QString& path)
{
    QString withoutQuery = path.section(QLatin1Char('?'), 0, 0);
    const QString segment = withoutQuery.section(QLatin1Char('/'), -1);
    return QUrl::fromPercentEncoding(segment.toUtf8());
}

template <typename T>
std::shared_ptr<QPromise<T>> startedPromise()
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

template <typename T>
void fail(QPromise<T>& promise, std::exception_ptr error)
{
    promise.setException(error);
    promise.finish();
}

} // namespace

ApiClient::ApiClient()
    : ApiClient(QStringLiteral(VARNOQ_API_BASE_URL))
{
}

ApiClient::ApiClient(QString baseUrl, QObject* parent)
    : QObject(parent)
    , _baseUrl(checkedBaseUrl(std::move(baseUrl)))
    , _http(new QNetworkAccessManager(this))
{
    // A bearer token must never follow a redirect to another host.
    _http->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

ApiClient::~ApiClient()
{
    close();
}

void ApiClient::close()
{
    _closed = true;
    // Aborting finishes each reply at once, which fails its future.
    const QSet<QNetworkReply*> inFlight = _inFlight;
    for (QNetworkReply* reply : inFlight)
        reply->abort();
}

SyncException ApiClient::invalidResponse()
{
    return SyncException(QStringLiteral("invalid_response"), WireFormatException::unreadableReply());
}

QString ApiClient::pathSegment(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString ApiClient::queryValue(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

void ApiClient::send(const QString& method, const QString& path, const QByteArray* body,
    const QList<std::pair<QByteArray, QByteArray>>& headers, std::chrono::milliseconds timeout, qint64 maxBodyBytes,
    Completion done)
{
    if (_closed) {
        done(std::make_exception_ptr(networkFailure()), {});
        return;
    }
    const QUrl url(_baseUrl + path);
    if (!url.isValid()) {
        done(std::make_exception_ptr(std::invalid_argument("Alamat permintaan tidak valid.")), {});
        return;
    }
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);

    QNetworkReply* reply = nullptr;
    if (method == QLatin1String("GET"))
        reply = _http->get(request);
    else if (method == QLatin1String("DELETE"))
        reply = _http->deleteResource(request);
    else if (method == QLatin1String("PUT"))
        reply = _http->put(request, body != nullptr ? *body : QByteArray());
    else // POST and PATCH as custom verbs, so that no content type is added for us.
        reply = _http->sendCustomRequest(request, method.toLatin1(), body != nullptr ? *body : QByteArray());

    _inFlight.insert(reply);
    auto timedOut = std::make_shared<bool>(false);
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    timer->start(timeout);

    // A body over the limit is cut off as soon as its announced length or the
    // bytes received so far pass it, so that it is never held whole. The
    // abort waits for the event loop: Qt must not be aborted from inside its
    // own progress report.
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, reply,
        [reply, tooLarge, maxBodyBytes](qint64 received, qint64 total) {
            if (*tooLarge || (received <= maxBodyBytes && total <= maxBodyBytes))
                return;
            *tooLarge = true;
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        });

    connect(reply, &QNetworkReply::finished, this, [this, reply, timedOut, tooLarge, maxBodyBytes,
                                                      done = std::move(done)] {
        _inFlight.remove(reply);
        reply->deleteLater();
        if (*timedOut) {
            done(std::make_exception_ptr(SyncException(QStringLiteral("timeout"), strings().errorTimeout())), {});
            return;
        }
        if (*tooLarge || reply->bytesAvailable() > maxBodyBytes) {
            done(std::make_exception_ptr(invalidResponse()), {});
            return;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (isTransportFailure(reply->error()) || !status.isValid()) {
            done(std::make_exception_ptr(networkFailure()), {});
            return;
        }
        Reply out;
        out.status = status.toInt();
        out.body = reply->readAll();
        out.contentType = reply->rawHeader("content-type");
        done(nullptr, out);
    });
}

std::optional<ApiClient::Json> ApiClient::parseBody(const Reply& reply)
{
    // UTF-8 JSON, every reply of the sync server, is read from its bytes as
    // they came: decoding it to a QString and encoding it back gives the
    // same bytes for a valid body, and costs as much as the parse on a page
    // of a large pull. A body the parser refuses (bytes that are no UTF-8
    // among them) goes the decoding road below as before.
    if (!reply.body.isEmpty() && isUtf8Json(reply.contentType)) {
        if (auto parsed = WireJson::parse(reply.body.cbegin(), reply.body.cend()))
            return parsed;
    }
    const QString text = decodeText(reply.body, reply.contentType);
    if (text.isEmpty())
        return std::nullopt;
    try {
        return Json::parse(text.toStdString());
    } catch (const Json::parse_error&) {
        throw invalidResponse();
    }
}

bool ApiClient::isSuccess(const Reply& reply)
{
    return reply.status >= 200 && reply.status <= 299;
}

void ApiClient::checkStatus(const Reply& reply, const std::optional<Json>& body)
{
    if (isSuccess(reply))
        return;
    const Json error = body ? WireJson::nestedObject(*body, "error") : Json::object();
    const std::optional<QString> code = WireJson::optionalText(error, "code");
    const std::optional<QString> message = WireJson::optionalText(error, "message");
    throw SyncException(code.value_or(QStringLiteral("server_error")),
        message.value_or(QStringLiteral("Server ") + QString::number(reply.status)), reply.status);
}

ApiClient::Json ApiClient::objectOf(const Reply& reply)
{
    // The body is read before the status, so that a body that is not JSON is
    // "invalid_response" whatever the status.
    std::optional<Json> body = parseBody(reply);
    checkStatus(reply, body);
    if (!body || !body->is_object())
        throw invalidResponse();
    return std::move(*body);
}

QFuture<ApiClient::Json> ApiClient::request(const QString& method, const QString& path,
    const std::optional<Json>& body, const std::optional<QString>& token,
    std::optional<std::chrono::milliseconds> timeout)
{
    const bool sendsBody = method == QLatin1String("POST") || method == QLatin1String("PATCH");
    if (!sendsBody && method != QLatin1String("GET") && method != QLatin1String("DELETE"))
        throw std::invalid_argument("Metode tidak dikenal.");

    QList<std::pair<QByteArray, QByteArray>> headers { { "accept", "application/json" } };
    if (body)
        headers.append(std::pair<QByteArray, QByteArray>("content-type", "application/json"));
    if (token)
        headers.append(std::pair<QByteArray, QByteArray>("authorization", "Bearer " + token->toUtf8()));

    QByteArray payload;
    if (sendsBody)
        payload = body ? QByteArray::fromStdString(body->dump(-1, ' ', false, Json::error_handler_t::replace))
                       : QByteArrayLiteral("{}");

    auto promise = startedPromise<Json>();
    send(method, path, sendsBody ? &payload : nullptr, headers, timeout.value_or(_requestTimeout), maxReplyBytes,
        [promise](std::exception_ptr error, const Reply& reply) {
            if (error)
                return fail(*promise, error);
            try {
                promise->addResult(objectOf(reply));
                promise->finish();
            } catch (...) {
                fail(*promise, std::current_exception());
            }
        });
    return promise->future();
}

QFuture<ApiClient::Json> ApiClient::get(const QString& path, const std::optional<QString>& token,
    std::optional<std::chrono::milliseconds> timeout)
{
    return request(QStringLiteral("GET"), path, std::nullopt, token, timeout);
}

QFuture<ApiClient::Json> ApiClient::post(const QString& path, const std::optional<Json>& body,
    const std::optional<QString>& token)
{
    return request(QStringLiteral("POST"), path, body, token);
}

QFuture<QByteArray> ApiClient::getBytes(const QString& path, const QString& token)
{
    const QList<std::pair<QByteArray, QByteArray>> headers {
        { "accept", "image/*" },
        { "authorization", "Bearer " + token.toUtf8() },
    };
    auto promise = startedPromise<QByteArray>();
    send(QStringLiteral("GET"), path, nullptr, headers, _requestTimeout, maxImageBytes,
        [promise](std::exception_ptr error, const Reply& reply) {
            if (error)
                return fail(*promise, error);
            try {
                if (!isSuccess(reply))
                    checkStatus(reply, parseBody(reply));
                // A portal page or a cut-off transfer is not a photo.
                if (!isReadableImage(reply.body))
                    throw invalidResponse();
                promise->addResult(reply.body);
                promise->finish();
            } catch (...) {
                fail(*promise, std::current_exception());
            }
        });
    return promise->future();
}

QFuture<void> ApiClient::putBytes(const QString& path, const QByteArray& bytes,
    const std::optional<QString>& contentType, const QString& token)
{
    QList<std::pair<QByteArray, QByteArray>> headers { { "accept", "application/octet-stream" } };
    if (contentType)
        headers.append(std::pair<QByteArray, QByteArray>("content-type", contentType->toUtf8()));
    headers.append(std::pair<QByteArray, QByteArray>("authorization", "Bearer " + token.toUtf8()));
    auto promise = startedPromise<void>();
    send(QStringLiteral("PUT"), path, &bytes, headers, _requestTimeout, maxReplyBytes,
        [promise, key = lastPathSegment(path)](std::exception_ptr error, const Reply& reply) {
            if (error)
                return fail(*promise, error);
            try {
                // Stored only when the server names the key it stored.
                const Json stored = objectOf(reply);
                const Json* storedKey = WireJson::find(stored, "key");
                if (storedKey == nullptr || !storedKey->is_string() || WireJson::textOf(*storedKey) != key)
                    throw invalidResponse();
                promise->finish();
            } catch (...) {
                fail(*promise, std::current_exception());
            }
        });
    return promise->future();
}

} // namespace varnoq
