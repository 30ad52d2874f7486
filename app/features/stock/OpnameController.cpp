/*
 * Builds a stock count from taps, searches, scans and new products, saves it, and turns the draft
 * and the past counts into rows for the page. A product joins the draft through startFromStock(),
 * then countEdited() and setCount() replace its count. The draft is matched against the current
 * _products, so a line whose product is gone is neither shown nor saved. save() passes the gate,
 * gives the counts to the dao and, while the page is shown, ends in saved() or failed(). Past
 * counts come separately through _sessionQuery.
 */
#include "features/stock/OpnameController.h"

#include "core/DateTexts.h"
#include "core/UiThread.h"
#include "data/db/DataFormatException.h"
#include "features/stock/StockHistoryDays.h"

#include <QPointer>

namespace varnoq {

namespace {
// Accepts 1 to 7 ASCII digits after trimming, so the result lies between 0 and 9999999 and cannot
// overflow. "0" is a real count and gives 0, while an empty field gives none.
std::optional<qint64> countOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 7)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t.toLongLong();
}

// Only a rise needs a sign added: 3 gives "+3", -2 gives "-2" and 0 gives "0".
QString signedChange(qint64 change)
{
    return change > 0 ? QStringLiteral("+%1").arg(change) : QString::number(change);
}

QString opnameSyncIcon(bool pending)
{
    return pending ? QStringLiteral("cloud-arrow-up") : QStringLiteral("cloud-check");
}
} // namespace

// The names given to the base match the keys of draftRows(); a key added there belongs here too.
OpnameController::OpnameController(StockPageServices services, QObject* parent)
    : StockPageController(std::move(services), {"key", "name", "active", "resultText", "change", "counted"}, parent)
{
    _sessionQuery = _services.dao.watchOpnameSessions();
    _sessionQuery->subscribe(this, [this](const std::vector<OpnameSession>& sessions) {
        // Copied because the history rows and details are built from _sessions after this callback
        // has ended.
        _sessions = sessions;
        historyChanged();
    });
    start();
}

// Lines with changes of 2, 0 and -1 give 2, provided their products are still in the list.
int OpnameController::changedCount() const
{
    int changed = 0;
    for (const OpnameDraft::Line& line : _draft.lines())
        if (_products.byId(line.productId) && line.change() != 0)
            ++changed;
    return changed;
}

QString OpnameController::subtitle() const
{
    return _draft.isEmpty() ? _strings.opnameIntro() : draftSummary();
}

QString OpnameController::draftSummary() const
{
    return _draft.isEmpty() ? _strings.opnameDraftEmptyMessage()
                            : _strings.opnameSummary(_draft.productCount(), changedCount());
}

QString OpnameController::noteSummary() const
{
    const QString note = _note.trimmed();
    return note.isEmpty() ? _strings.opnameNoteEmpty() : note;
}

// A product with negative stock gets the stronger haptic. The feedback service may be null, and
// then nothing happens.
void OpnameController::countFeedback(qint64 stock)
{
    if (_services.feedback)
        _services.feedback->haptic(stock < 0 ? StockFeedback::Haptic::mediumImpact
                                             : StockFeedback::Haptic::selectionClick);
}

void OpnameController::addTapped(const StockedProduct& product)
{
    // A second tap on a counted product does nothing, so it cannot disturb a count already typed.
    if (_draft.contains(product.product().id))
        return;
    _draft.startFromStock(product.product().id, product.stock());
    setError(std::nullopt);
    draftChanged();
    countFeedback(product.stock());
}

void OpnameController::addSearched(const StockedProduct& product)
{
    // Asked before startFromStock() puts the product in the draft; asked afterwards, it could not
    // tell a new line from an old one.
    const bool had = _draft.contains(product.product().id);
    _draft.startFromStock(product.product().id, product.stock());
    setError(std::nullopt);
    draftChanged();
    if (!had)
        countFeedback(product.stock());
}

void OpnameController::addCreated(const QString& id)
{
    // Made without opening stock: it starts at 0.
    _draft.startFromStock(id, 0);
    draftChanged();
}

// A code repeated in one session adds its product once, since a count is typed and not summed from
// scans. Codes A, A, B, both known and new to the draft, give added 2. Unknown codes only go into
// the feedback.
void OpnameController::addScanned(const QStringList& codes)
{
    if (codes.isEmpty())
        return;
    QStringList unknown;
    int added = 0;
    for (const QString& code : codes) {
        const auto id = idOfCode(code);
        if (!id) {
            unknown.append(code);
            continue;
        }
        if (_draft.contains(*id))
            continue;
        const StockedProduct* product = _products.byId(*id);
        // A code may resolve to a product that is not in _products; its count then starts at 0.
        _draft.startFromStock(*id, product ? product->stock() : 0);
        ++added;
    }
    setError(std::nullopt);
    draftChanged();
    scanFeedback(added, unknown);
}

void OpnameController::countEdited(const QString& id, const QString& text)
{
    // Text that is not a count, such as a field emptied for retyping, leaves the last count in
    // place.
    if (const auto count = countOf(text))
        setCount(id, *count);
}

void OpnameController::setCount(const QString& id, qint64 count)
{
    // Only an existing line can be counted, so a late edit does not bring back a removed one. This
    // check also makes the line pointer below usable.
    if (!_draft.contains(id) || count < 0)
        return;
    const StockedProduct* product = _products.byId(id);
    const OpnameDraft::Line* line = _draft.line(id);
    // The stock of this moment goes in with the count. If the product has left the list, the stock
    // recorded at the previous count is used again.
    _draft.setCount(id, count, product ? product->stock() : line->stockAtCount);
    setError(std::nullopt);
    draftChanged();
}

void OpnameController::removeLine(const QString& id)
{
    _draft.remove(id);
    draftChanged();
}

void OpnameController::save()
{
    QPointer<OpnameController> self(this);
    // The page may be gone when the gate calls back, hence the guarded pointer. Once inside, each
    // way out has to reach endSave().
    saveThroughGate([self] {
        if (!self)
            return;
        std::vector<OpnameCount> counts;
        for (const OpnameDraft::Line& line : self->_draft.lines())
            if (self->_products.byId(line.productId))
                counts.emplace_back(line.productId, line.counted, line.change());
        if (counts.empty()) {
            self->setError(self->_strings.errorValidationFailed());
            self->endSave();
            return;
        }
        // Both numbers are taken from what is really sent and captured by value for the message.
        // Counts with deltas 0, -2 and 5 give counted 3 and changed 2.
        const int counted = int(counts.size());
        int changed = 0;
        for (const OpnameCount& count : counts)
            changed += count.delta() != 0 ? 1 : 0;
        self->setError(std::nullopt);
        self->setSaving(true);
        self->_services.dao.recordOpname(counts, self->_note)
            .then(uiThread(), [self, counted, changed](QFuture<QString> result) {
                if (!self)
                    return;
                try {
                    result.waitForFinished();
                    if (self->shown())
                        self->saved(counted, changed);
                } catch (...) {
                    if (self->shown())
                        self->failed(std::current_exception());
                }
                // Outside the try block, so saving ends whatever the outcome and whether or not
                // the page is shown.
                self->endSave();
            });
    });
}

void OpnameController::saved(int counted, int changed)
{
    requestSync();
    // Draft and note are emptied before draftChanged(), so the page redraws from the cleared
    // state. The draft is kept when saving fails, as failed() does not touch it.
    _draft.clear();
    _note.clear();
    draftChanged();
    emit snackBar(_strings.opnameSaved(counted, changed), false, _strings.stockViewHistory());
}

void OpnameController::failed(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DataFormatException& refusal) {
        // Known codes become readable texts: an untracked product gets its own, while empty,
        // invalid or duplicate counts share the general one. Any other message is shown as it
        // came.
        const QString code = refusal.message();
        if (code == QLatin1String("opname_untracked_product"))
            setError(_strings.stockUntracked());
        else if (code == QLatin1String("no_opname_lines") || code == QLatin1String("opname_count")
                 || code == QLatin1String("duplicate_opname_product"))
            setError(_strings.errorValidationFailed());
        else
            setError(code);
    } catch (...) {
        setError(unexpectedFailure("Saving a stock count failed", error));
    }
}

qint64 OpnameController::markerOf(const StockedProduct& product) const
{
    // A count of 0 is valid and must stay apart from a product not in the draft, so the latter is
    // -1.
    return _draft.countOf(product.product().id).value_or(-1);
}

// Gives text only for a product that is in the draft and has negative stock. With stock -3 and a
// change of 3, the text is made from -3 and 0.
QString OpnameController::stockTextOf(const StockedProduct& product) const
{
    const OpnameDraft::Line* line = _draft.line(product.product().id);
    if (!line || product.stock() >= 0)
        return {};
    return _strings.opnameStockResult(product.stock(), product.stock() + line->change());
}

QList<QVariantMap> OpnameController::draftRows() const
{
    QList<QVariantMap> rows;
    for (const OpnameDraft::Line& line : _draft.lines()) {
        const StockedProduct* product = _products.byId(line.productId);
        if (!product)
            continue;
        const qint64 change = line.change();
        // The change is applied to the present stock, not to the stock at counting. Stock 8 with a
        // change of -2 shows 8 and 6, followed by "-2".
        rows.append(QVariantMap{
            {QStringLiteral("key"), line.productId},
            {QStringLiteral("name"), product->product().name},
            {QStringLiteral("active"), product->product().active},
            {QStringLiteral("resultText"), _strings.opnameStockResult(product->stock(), product->stock() + change)
                                               + QStringLiteral(" · ") + signedChange(change)},
            {QStringLiteral("change"), change},
            {QStringLiteral("counted"), line.counted},
        });
    }
    return rows;
}

QList<QVariantMap> OpnameController::historyRows() const
{
    QList<QVariantMap> rows;
    const QDateTime now = _services.clock ? _services.clock->now() : QDateTime::currentDateTime();
    QString lastDay;
    for (const OpnameSession& session : _sessions) {
        const QString day = stockHistoryDayKey(session.at());
        // A heading starts whenever the day differs from the row before, so sessions of one day
        // must be adjacent. The test for an empty list gives the first session its heading
        // whatever its key.
        if (rows.isEmpty() || day != lastDay) {
            rows.append(QVariantMap{{QStringLiteral("key"), QStringLiteral("day:") + day},
                                    {QStringLiteral("kind"), QStringLiteral("day")},
                                    {QStringLiteral("label"), stockHistoryDayLabel(_strings, session.at(), now)}});
            lastDay = day;
        }
        QStringList details;
        if (session.note())
            details.append(*session.note());
        QStringList names;
        // Two names at most; a session with five products names the first two, and detailOf()
        // lists all five.
        for (int i = 0; i < session.lines().size() && i < 2; ++i)
            names.append(session.lines().at(i).productName());
        if (!names.isEmpty())
            details.append(names.join(QStringLiteral(", ")));
        const QString sync = session.pending() ? _strings.syncWaiting() : _strings.syncSynced();
        rows.append(QVariantMap{
            {QStringLiteral("key"), session.id()},
            {QStringLiteral("kind"), QStringLiteral("entry")},
            {QStringLiteral("summary"), _strings.opnameSessionSummary(session.lines().size(), session.changedCount())},
            {QStringLiteral("time"), formatTime(session.at())},
            {QStringLiteral("opnameSyncIcon"), opnameSyncIcon(session.pending())},
            {QStringLiteral("syncLabel"), sync},
            {QStringLiteral("details"), details.isEmpty() ? sync : sync + QStringLiteral(" · ") + details.join(QStringLiteral(" · "))},
            {QStringLiteral("selected"), wide() && _selectedId == session.id()},
        });
    }
    return rows;
}

// Searches the latest _sessions and returns an empty map when the id is not among them.
QVariantMap OpnameController::detailOf(const QString& id) const
{
    for (const OpnameSession& session : _sessions) {
        if (session.id() != id)
            continue;
        QVariantList lines;
        for (const OpnameLine& line : session.lines())
            lines.append(QVariantMap{
                {QStringLiteral("name"), line.productName()},
                {QStringLiteral("sub"), _strings.opnameCountedLabel() + QLatin1Char(' ') + QString::number(line.counted())},
                {QStringLiteral("value"), signedChange(line.quantity())},
                {QStringLiteral("sign"), line.quantity() > 0 ? 1 : (line.quantity() < 0 ? -1 : 0)},
            });
        return QVariantMap{
            {QStringLiteral("id"), session.id()},
            {QStringLiteral("subtitle"), formatDateTime(session.at())},
            {QStringLiteral("summary"), _strings.opnameSessionSummary(session.lines().size(), session.changedCount())},
            {QStringLiteral("opnameSyncIcon"), opnameSyncIcon(session.pending())},
            {QStringLiteral("syncLabel"), session.pending() ? _strings.syncWaiting() : _strings.syncSynced()},
            {QStringLiteral("note"), session.note().value_or(QString())},
            {QStringLiteral("lines"), lines},
            {QStringLiteral("changed"), QString::number(session.changedCount())},
        };
    }
    return {};
}

} // namespace varnoq
