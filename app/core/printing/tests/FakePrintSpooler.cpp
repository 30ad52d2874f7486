/*
 * Hands out printers that record every call in the spooler's log and fail at the one step the test
 * selected. Each opened printer writes into the spooler that created it, so that spooler must
 * outlive it. The bytes of a job become visible in the printed list only after a full write, an
 * ended page and an ended document, in that order.
 */
#include "FakePrintSpooler.h"

namespace varnoq {

namespace {

    class FakePrinter : public PrintSpooler::OpenPrinter {
    public:
        explicit FakePrinter(FakePrintSpooler& spooler)
            : _spooler(spooler)
        {
        }
        ~FakePrinter() override
        {
            // Logged differently from an explicit close, so a test that compares the log notices
            // when the caller left closing to the destructor.
            if (!_closed)
                _spooler.log << QStringLiteral("close (destructor)");
        }

        bool startDocument(const QString& documentName, const QString& dataType) override
        {
            // Each step logs before it decides to fail, so the log also shows the call that
            // failed.
            _spooler.log << QStringLiteral("startDocument %1 %2").arg(documentName, dataType);
            return _spooler.fail != FakePrintSpooler::Fail::startDocument;
        }
        bool startPage() override
        {
            _spooler.log << QStringLiteral("startPage");
            return _spooler.fail != FakePrintSpooler::Fail::startPage;
        }
        std::optional<qint64> write(const QByteArray& bytes) override
        {
            _spooler.log << QStringLiteral("write %1").arg(bytes.size());
            if (_spooler.fail == FakePrintSpooler::Fail::write)
                return std::nullopt;
            // Claims one byte less than given, for example 14 of 15, and keeps nothing, so the
            // page stays null.
            if (_spooler.fail == FakePrintSpooler::Fail::shortWrite)
                return bytes.size() - 1;
            _page = bytes;
            return bytes.size();
        }
        bool endPage() override
        {
            _spooler.log << QStringLiteral("endPage");
            if (_spooler.fail == FakePrintSpooler::Fail::endPage)
                return false;
            // A page ended without a successful write still returns true but does not count,
            // because _page is null until write() has stored something.
            _pageEnded = !_page.isNull();
            return true;
        }
        bool endDocument() override
        {
            _spooler.log << QStringLiteral("endDocument");
            if (_spooler.fail == FakePrintSpooler::Fail::endDocument)
                return false;
            // After a failed write or page the document can still end successfully, but nothing is
            // added to the printed list.
            if (_pageEnded)
                _spooler.printed << _page;
            return true;
        }
        void close() override
        {
            _spooler.log << QStringLiteral("close");
            _closed = true;
        }

    private:
        FakePrintSpooler& _spooler;
        QByteArray _page;
        bool _pageEnded = false;
        bool _closed = false;
    };

} // namespace

std::unique_ptr<PrintSpooler::OpenPrinter> FakePrintSpooler::open(const QString& printerName)
{
    log << QStringLiteral("open %1").arg(printerName);
    // Only the installed list decides what opens; the names list serves the listing alone, so a
    // test has to fill each one it needs.
    if (fail == Fail::open || !installed.contains(printerName))
        return nullptr;
    return std::make_unique<FakePrinter>(*this);
}

} // namespace varnoq
