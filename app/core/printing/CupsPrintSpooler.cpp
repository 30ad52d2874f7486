/*
 * Lists CUPS queues and sends one raw document to a queue over IPP. Opening checks the name,
 * connects and asks the server about the queue, then passes the connection to a Printer that keeps
 * it until closed. The Printer creates a job, streams the bytes into it and finishes it, and its
 * job number and flags decide which call may come next. A job that was not finished is cancelled
 * on the way out.
 */
#include "core/printing/CupsPrintSpooler.h"

#include <cups/cups.h>

namespace varnoq {

namespace {

    constexpr int kConnectTimeoutMs = 30000;

    // IPP numbers its success codes lowest and this is the last of them, so one comparison
    // separates them from the errors.
    bool succeeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

    // Lets the early returns below close the connection without a call of their own.
    struct HttpCloser {
        void operator()(http_t* http) const { httpClose(http); }
    };
    using HttpConnection = std::unique_ptr<http_t, HttpCloser>;

    struct IppDeleter {
        void operator()(ipp_t* ipp) const { ippDelete(ipp); }
    };
    using IppMessage = std::unique_ptr<ipp_t, IppDeleter>;

    HttpConnection connectTo(const std::optional<QString>& host, int port)
    {
        // Without a host, both the server and the port come from the CUPS library, and the port
        // argument is ignored.
        const QByteArray hostBytes = host ? host->toUtf8() : QByteArray(cupsServer());
        const int usedPort = host ? port : ippPort();
        return HttpConnection(httpConnect2(hostBytes.constData(), usedPort, nullptr, AF_UNSPEC, cupsEncryption(), 1,
            kConnectTimeoutMs, nullptr));
    }

} // namespace

// An opened CUPS queue with at most one job.
class CupsPrintSpooler::Printer : public PrintSpooler::OpenPrinter {
public:
    Printer(HttpConnection http, QByteArray name, QByteArray uri)
        : _http(std::move(http))
        , _name(std::move(name))
        , _uri(std::move(uri))
    {
    }

    ~Printer() override { close(); }

    // Creates an empty job and keeps its number; no document data is sent yet. It refuses while an
    // earlier job is open and for any data type but "RAW".
    bool startDocument(const QString& documentName, const QString& dataType) override
    {
        if (!_http || _job > 0)
            return false;
        _documentName = documentName.toUtf8();
        if (dataType == QStringLiteral("RAW"))
            _format = CUPS_FORMAT_RAW;
        else
            return false;
        // Create-Job goes straight to the queue: the library's own helper
        // would treat a queue of a server other than the default one as a
        // network device and look it up by its device address.
        ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, _uri.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, _documentName.constData());
        const QByteArray resource = "/printers/" + _name;
        // cupsDoRequest frees the request itself, so only the response needs an owner here.
        IppMessage response(cupsDoRequest(_http.get(), request, resource.constData()));
        if (!response || !succeeded(cupsLastError()))
            return false;
        ipp_attribute_t* jobId = ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER);
        // A reply without a job number leaves 0, which the later calls read as having no job.
        _job = jobId ? ippGetInteger(jobId, 0) : 0;
        return _job > 0;
    }

    bool startPage() override
    {
        if (!_http || _job <= 0 || _pageStarted)
            return false;
        // The final argument marks this as the job's last document. CONTINUE means the server is
        // ready to receive the data.
        _pageStarted = cupsStartDocument(_http.get(), _name.constData(), _job, _documentName.constData(), _format, 1)
            == HTTP_STATUS_CONTINUE;
        return _pageStarted;
    }

    std::optional<qint64> write(const QByteArray& bytes) override
    {
        if (!_pageStarted || _writeFailed)
            return std::nullopt;
        // A failed write is remembered, because later bytes would leave a gap in the document;
        // endPage then refuses to finish it.
        if (cupsWriteRequestData(_http.get(), bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE) {
            _writeFailed = true;
            return std::nullopt;
        }
        return bytes.size();
    }

    bool endPage() override
    {
        // A page whose data did not all arrive is not handed on: the job is
        // cancelled when the document ends instead of printing half a receipt.
        if (!_pageStarted || _writeFailed || _finished)
            return false;
        // This ends the data and reads the server's answer, so only here is it known whether the
        // document was accepted.
        const ipp_status_t status = cupsFinishDocument(_http.get(), _name.constData());
        _finished = succeeded(status);
        return _finished;
    }

    bool endDocument() override
    {
        if (_job <= 0)
            return false;
        // Without a finished page the job is cancelled and the caller gets false, even if the
        // cancelling itself fails.
        if (!_finished) {
            cupsCancelJob2(_http.get(), _name.constData(), _job, 0);
            _job = 0;
            return false;
        }
        _job = 0;
        return true;
    }

    void close() override
    {
        // Cancelling needs the connection, so it comes before the reset. A second close finds no
        // job and no connection and does nothing.
        if (_job > 0 && !_finished && _http)
            cupsCancelJob2(_http.get(), _name.constData(), _job, 0);
        _job = 0;
        _http.reset();
    }

private:
    HttpConnection _http;
    QByteArray _name;
    QByteArray _uri;
    QByteArray _documentName;
    const char* _format = CUPS_FORMAT_RAW;
    // 0 means no open job; startDocument sets it, endDocument and close clear it.
    int _job = 0;
    // This flag and the next two are never cleared, so one object carries at most one page.
    bool _pageStarted = false;
    bool _writeFailed = false;
    bool _finished = false;
};

CupsPrintSpooler::CupsPrintSpooler() = default;

CupsPrintSpooler::CupsPrintSpooler(QString host, int port)
    : _host(std::move(host))
    , _port(port)
{
}

bool CupsPrintSpooler::isValidPrinterName(const QString& printerName)
{
    // CUPS's own rule: up to 127 bytes, no blank, control character or any
    // of / \ ? ' " #.
    const QByteArray bytes = printerName.toUtf8();
    if (bytes.isEmpty() || bytes.size() > 127)
        return false;
    for (const char c : bytes) {
        // Bytes of non-ASCII UTF-8 letters can be negative as plain char and would then be refused
        // as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '/' || c == '\\' || c == '?' || c == '\'' || c == '"' || c == '#')
            return false;
    }
    return true;
}

std::optional<QStringList> CupsPrintSpooler::printerNames()
{
    HttpConnection http = connectTo(_host, _port);
    if (!http)
        return std::nullopt;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    IppMessage response(cupsDoRequest(http.get(), request, "/"));
    const ipp_status_t status = cupsLastError();
    // Tested before the general failure check, which would otherwise report an empty server as one
    // that refuses to list.
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        return QStringList(); // no printers at all
    if (!response || !succeeded(status))
        return std::nullopt;
    QStringList names;
    // The search resumes inside the same response, which must stay alive until the loop ends; the
    // names are copied out.
    for (ipp_attribute_t* attr = ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME); attr;
         attr = ippFindNextAttribute(response.get(), "printer-name", IPP_TAG_NAME)) {
        if (const char* name = ippGetString(attr, 0, nullptr))
            names.append(QString::fromUtf8(name));
    }
    return names;
}

std::unique_ptr<PrintSpooler::OpenPrinter> CupsPrintSpooler::open(const QString& printerName)
{
    if (!isValidPrinterName(printerName))
        return nullptr;
    HttpConnection http = connectTo(_host, _port);
    if (!http)
        return nullptr;
    const QByteArray name = printerName.toUtf8();
    char uri[HTTP_MAX_URI];
    // The connection decides which server is asked, while this address names the queue. The coding
    // flag escapes characters a URI cannot hold, and a name that does not fit the buffer fails
    // here.
    if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
            "/printers/%s", name.constData())
        != HTTP_URI_STATUS_OK)
        return nullptr;
    // Asking for a single attribute is a cheap test that the queue exists, so an unknown name
    // fails before any job is created.
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    IppMessage response(cupsDoRequest(http.get(), request, "/"));
    if (!response || !succeeded(cupsLastError()))
        return nullptr;
    return std::make_unique<Printer>(std::move(http), name, QByteArray(uri));
}

} // namespace varnoq
