/*
 * Runs a private cupsd as a child process and adds queues to it over IPP. Starting picks a free
 * port, writes two configuration files into a fresh temporary folder, launches the daemon and then
 * polls the port until it accepts connections. Queues can be added only after that, because the
 * request goes to the same port. Each failing step leaves its reason in the shared error string,
 * and the later ones append the end of the scheduler's log.
 */
#include "CupsTestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace varnoq {

namespace {

    const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");

    // A loopback port that was free a moment ago.
    int freeLoopbackPort()
    {
        // Binding to port 0 lets the kernel choose, and getsockname tells which port it chose. The
        // result is 0 if either call fails.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        ::close(fd);
        return port;
    }

    // A completed connection is the proof that the daemon listens; it is closed again without
    // sending anything.
    bool canConnect(int port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(quint16(port));
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return ok;
    }

    // Compares the bytes written with the UTF-8 size, so a short write counts as a failure too.
    bool writeFile(const QString& path, const QString& text)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
    }

} // namespace

// This body runs before the members are destroyed, so the daemon has been stopped by the time its
// folder is removed.
CupsTestServer::~CupsTestServer() { _stop(); }

bool CupsTestServer::start()
{
    // Checked first so that a machine without the daemon gets a clear reason instead of a failed
    // launch.
    if (!QFile::exists(kCupsd)) {
        _error = QStringLiteral("%1 is missing (install the Debian package cups)").arg(kCupsd);
        return false;
    }
    _root = std::make_unique<QTemporaryDir>();
    if (!_root->isValid()) {
        _error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString root = _root->path();
    // The backends run as the unprivileged lp user and read the spooled job.
    QFile::setPermissions(root,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther);
    // mkpath creates missing parents too, so "spool/tmp" also provides the spool folder that
    // RequestRoot names below.
    for (const char* sub : { "spool/tmp", "cache", "state", "log" })
        QDir(root).mkpath(QString::fromLatin1(sub));

    _port = freeLoopbackPort();
    // With no authentication and a policy that allows every operation by default, addRawQueue can
    // administer the scheduler without a password. Access is limited to the loopback by both the
    // Listen line and the Location block.
    const QString cupsd = QStringLiteral(
        "Listen 127.0.0.1:%1\n"
        "LogLevel debug\n"
        "Browsing Off\n"
        "WebInterface No\n"
        "DefaultAuthType None\n"
        "<Location />\n"
        "  Order allow,deny\n"
        "  Allow from 127.0.0.1\n"
        "</Location>\n"
        "<Policy default>\n"
        "  <Limit All>\n"
        "    Order deny,allow\n"
        "  </Limit>\n"
        "</Policy>\n")
                              .arg(_port);
    // arg() replaces every %1 at once, so all the writable paths end up under the temporary
    // folder; only ServerBin and DataDir point at the installed CUPS.
    const QString files = QStringLiteral(
        "FileDevice No\n"
        "ServerRoot %1\n"
        "ServerBin /usr/lib/cups\n"
        "DataDir /usr/share/cups\n"
        "StateDir %1/state\n"
        "CacheDir %1/cache\n"
        "RequestRoot %1/spool\n"
        "TempDir %1/spool/tmp\n"
        "AccessLog %1/log/access_log\n"
        "ErrorLog %1/log/error_log\n"
        "PageLog %1/log/page_log\n"
        "Printcap %1/printcap\n")
                              .arg(root);
    if (!writeFile(root + QStringLiteral("/cupsd.conf"), cupsd)
        || !writeFile(root + QStringLiteral("/cups-files.conf"), files)) {
        _error = QStringLiteral("cannot write the configuration");
        return false;
    }

    _process.setProgram(kCupsd);
    // The -f option keeps cupsd in the foreground. Otherwise it would detach, and _process could
    // neither watch nor terminate it.
    _process.setArguments({ QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
        QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf") });
    // Merging the channels lets readAll() return what the daemon printed to stderr when it fails
    // to listen.
    _process.setProcessChannelMode(QProcess::MergedChannels);
    _process.start();
    if (!_process.waitForStarted(30000)) {
        _error = QStringLiteral("cupsd did not start: ") + _process.errorString();
        return false;
    }
    // waitForStarted only shows that the process exists; the port may open some time later.
    if (!_waitUntilListening()) {
        _error = QStringLiteral("cupsd is not listening: ") + QString::fromLocal8Bit(_process.readAll()) + logTail();
        return false;
    }
    return true;
}

bool CupsTestServer::_waitUntilListening()
{
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        // A daemon that rejects its configuration exits early, and this ends the wait at once
        // instead of after 30 seconds.
        if (_process.state() != QProcess::Running)
            return false;
        if (canConnect(_port))
            return true;
        QThread::msleep(50);
    }
    return false;
}

bool CupsTestServer::addRawQueue(const QString& name, const QString& deviceUri)
{
    http_t* http = httpConnect2(host().toUtf8().constData(), _port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 10000,
        nullptr);
    if (!http) {
        _error = QStringLiteral("cannot reach cupsd");
        return false;
    }
    char uri[HTTP_MAX_URI];
    // Assembling the address this way escapes characters in the queue name that an address can't
    // hold as they are.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
        name.toUtf8().constData());
    // This operation creates the queue or changes an existing one of that name. No PPD is given,
    // which is what makes the queue raw.
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, deviceUri.toUtf8().constData());
    // The queue has to accept jobs and be idle; a queue left stopped or rejecting would not pass
    // the job on to the device.
    ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    // cupsDoRequest frees the request itself, so only the response is deleted here. The outcome is
    // read from cupsLastError.
    ippDelete(cupsDoRequest(http, request, "/admin/"));
    const ipp_status_t status = cupsLastError();
    httpClose(http);
    // The successful IPP codes, including those with remarks such as ignored attributes, lie at or
    // below this one; errors lie above it.
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        _error = QStringLiteral("adding the queue failed: ") + QString::fromUtf8(cupsLastErrorString()) + logTail();
        return false;
    }
    return true;
}

QString CupsTestServer::logTail() const
{
    // Before start() there is no folder and so no log, and the result is an empty string.
    if (!_root)
        return QString();
    QFile log(_root->path() + QStringLiteral("/log/error_log"));
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    const QList<QByteArray> lines = log.readAll().split('\n');
    QString tail;
    // Keeps the last 40 entries: of 100 it starts at index 60, and of 10 the maximum holds the
    // start at 0. A final newline in the log counts as one empty entry.
    for (qsizetype i = std::max<qsizetype>(0, lines.size() - 40); i < lines.size(); ++i)
        tail += QString::fromUtf8(lines[i]) + u'\n';
    return QStringLiteral("\n--- cupsd error_log ---\n") + tail;
}

void CupsTestServer::_stop()
{
    if (_process.state() == QProcess::NotRunning)
        return;
    // Asks the daemon to end by itself first and kills it only after 30 seconds. Both waits keep
    // the process from outliving the test.
    _process.terminate();
    if (!_process.waitForFinished(30000)) {
        _process.kill();
        _process.waitForFinished(5000);
    }
}

} // namespace varnoq
