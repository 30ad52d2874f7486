/*
 * Shared helpers for the stock page tests: they seed products, hand the fixture's fakes to a page,
 * wait on the event loop and imitate input. Database helpers wait for their result, so a test can
 * read the data right after the call.
 */
#include "StockFixture.h"

#include "data/db/ProductDraft.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QKeyEvent>
#include <QTest>

namespace varnoq::testing {

StockFixture::StockFixture() : strings(lookupAppLocalizations(QStringLiteral("id"))) {}

void StockFixture::product(const QString& id, const QString& name, qint64 price, std::optional<QString> barcode,
                           bool tracked, qint64 stock, bool active, std::optional<qint64> cost)
{
    ProductDraft draft;
    draft.id = id;
    draft.name = name;
    draft.barcode = barcode;
    draft.price = price;
    draft.costPrice = cost;
    draft.tracked = tracked;
    draft.active = active;
    awaitUi(_dao.saveProduct(draft));
    // Stock is booked as a movement once the product exists; zero books none.
    if (stock != 0)
        awaitUi(_dao.adjustStock(id, stock, QStringLiteral("adjustment"), QString()));
}

qint64 StockFixture::stock(const QString& id)
{
    return awaitUi(_dao.stockOf(id));
}

StockPageServices StockFixture::services()
{
    StockPageServices s(_dao);
    s.sync = sync;
    s.gate = gate;
    s.neighbours = neighbours;
    s.feedback = feedback;
    s.strings = strings;
    s.clock = _clock;
    return s;
}

// Keeps the event loop running while waiting and returns false on timeout, so callers should
// assert the result.
bool StockFixture::settleUntil(const std::function<bool()>& done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

// Types like a barcode scanner, ending with Return. The code must be digits: '7' becomes Qt::Key_0
// + 7.
void StockFixture::wedge(const QString& code)
{
    HardwareKeyboard* keyboard = HardwareKeyboard::instance();
    const auto key = [keyboard](int k, const QString& text) {
        keyboard->dispatch(QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, text));
        keyboard->dispatch(QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier, text));
    };
    for (const QChar c : code)
        key(Qt::Key_0 + (c.unicode() - '0'), QString(c));
    key(Qt::Key_Return, QStringLiteral("\r"));
}

// The list lives as long as the page, so the pointer must not be used after the page is destroyed.
QStringList* StockFixture::recordSnackBars(StockPageController& page)
{
    auto* bars = new QStringList;
    QObject::connect(&page, &StockPageController::snackBar, &page,
                     [bars](const QString& message, bool error, const QString& action) {
                         bars->append(message + QStringLiteral("|") + (error ? QStringLiteral("error") : QString())
                                      + QStringLiteral("|") + action);
                     });
    QObject::connect(&page, &QObject::destroyed, [bars] { delete bars; });
    return bars;
}

} // namespace varnoq::testing
