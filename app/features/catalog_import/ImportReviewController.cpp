/*
 * Keeps the rows of one parsed file, their classification, the counts and the visible list in step
 * until the chosen rows are written. `load` builds the rows from a mapping, and an edit changes
 * one row but has all of them classified again. Changes to rows, filter and options end in
 * `refresh`, which recounts, resets the list model and emits `changed`. The sheets are awaited, so
 * code after a `co_await` cannot rely on what was tested before it. The commit picks its rows by
 * the same rule as the counts, stores the outcome and then closes with true.
 */
#include "features/catalog_import/ImportReviewController.h"

#include "core/MoneyFormat.h"
#include "data/import/CsvReader.h"
#include "data/import/ImportParsing.h"
#include "data/sync/FutureCoroutine.h"
#include "features/auth/SheetHost.h"
#include "features/catalog_import/ImportConfirmController.h"
#include "features/catalog_import/ImportMappingController.h"
#include "features/catalog_import/ImportOptionsController.h"
#include "features/catalog_import/ImportRowEditorController.h"
#include "features/catalog_import/ImportRowListModel.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QSet>
#include <set>

namespace varnoq {

namespace {

// A stored cost as the text the classification reads back.
std::optional<QString> costText(const std::optional<qint64>& cost)
{
    if (!cost)
        return std::nullopt;
    const MoneyFormat format = MoneyFormat::active();
    if (format.minorUnits() == 0)
        return QString::number(*cost);
    // With two minor digits and a scale of 100, a cost of 1205 splits into 12 and 5; padding the
    // part to two digits gives "12.05", where "12.5" would read back as another amount.
    const qint64 scale = format.scale();
    const qint64 whole = *cost / scale;
    const qint64 part = std::abs(*cost % scale);
    // Integer division loses the minus when the whole part is zero: -50 gives 0 and 50, so the
    // sign is put back for "-0.50". For -150 the whole part is -1 and carries it already.
    const QString sign = (*cost < 0 && whole == 0) ? QStringLiteral("-") : QString();
    return sign + QString::number(whole) + QLatin1Char('.')
        + QStringLiteral("%1").arg(part, format.minorUnits(), 10, QLatin1Char('0'));
}

} // namespace

ImportReviewController::ImportReviewController(
    Services services, QString fileKey, CsvDocument document, QString fileName, ImportContext context, QObject* parent)
    : SheetController(parent)
    , _s(std::move(services))
    , _fileKey(std::move(fileKey))
    , _document(std::move(document))
    , _fileName(std::move(fileName))
    , _context(std::move(context))
{
    const AppLocalizations& t = *_s.strings;
    _text = {
        { "back", t.importBack() },
        { "paneTitle", t.importReviewPaneTitle() },
        { "noRows", t.importNoRows() },
        { "searchHint", t.importSearchHint() },
        { "clear", t.importClear() },
        { "filterAll", t.importFilterAll() },
        { "filterReady", t.importFilterReady() },
        { "filterProblem", t.importFilterProblem() },
        { "filterExisting", t.importFilterExisting() },
        { "selectAll", t.importSelectAll() },
        { "summaryReady", t.importSummaryReady() },
        { "options", t.importOptions() },
        { "statExisting", t.importStatExisting() },
        { "statInvalid", t.importStatInvalid() },
        { "statSkipped", t.importStatSkipped() },
        { "nextProblem", t.importNextProblem() },
        { "updateExisting", t.importUpdateExisting() },
        { "updateExistingHint", t.importUpdateExistingHint() },
        { "includeStock", t.importIncludeStock() },
        { "includeStockHint", t.importIncludeStockHint() },
        { "editMapping", t.importMappingEdit() },
        { "willUpdate", t.importIssueWillUpdate() },
        { "exists", t.importIssueExists() },
    };
    // Must exist before `load`, whose `refresh` resets it.
    _model = new ImportRowListModel(*this, this);
    // A single row is never taken for titles.
    const bool header = _document.rows.size() >= 2 && looksLikeHeader(_document.rows.first());
    // Without a mapping the columns are guessed from the headers.
    load(header, std::nullopt);
}

ImportReviewController::~ImportReviewController() = default;

void ImportReviewController::load(bool header, std::optional<ImportMapping> mapping)
{
    _table = tableFromDocument(_document, header);
    _mapping = mapping ? std::move(*mapping) : guessMapping(_table.headers);
    const ImportPreview preview = buildImportPreview(_context, _mapping, _table);
    _rows.clear();
    _rows.reserve(preview.rows.size());
    const std::optional<int> stockColumn = _mapping[ImportField::stock];
    for (const CatalogueImportRow& row : preview.rows) {
        ImportRowState state = ImportRowState::from(row);
        // A stock cell that is no count keeps its text: read back as empty
        // it would turn the row ready, without opening stock, at the next
        // re-classification, though nobody touched it.
        if (row.issue == ImportIssueKind::badStock && stockColumn)
            state.stockText = _table.cell(row.index, *stockColumn).trimmed();
        _rows.append(state);
    }
    _header = header;
    // Each load sets the stock choice anew from the mapping, so a choice made under an earlier
    // mapping does not carry over; `_updateExisting` does.
    _includeStock = preview.stockMapped;
    refresh();
}

void ImportReviewController::classify()
{
    // Both sets start empty on each pass and are handed to every row in file order, because
    // duplicates are judged between rows. Correcting one barcode can therefore change the result
    // of another row, which is why a single row is not classified alone.
    QSet<QString> seenBarcodes;
    QSet<QString> seenNameKeys;
    for (ImportRowState& row : _rows) {
        row.classification = classifyImportRow(row.index, row.name, row.priceText, costText(row.cost), row.barcode,
            row.category.value_or(QString()),
            row.stockText.isEmpty() ? std::nullopt : std::optional<QString>(row.stockText), row.tracked, _context,
            seenBarcodes, seenNameKeys);
    }
}

bool ImportReviewController::selectable(const ImportRowState& row) const
{
    // A blocked row cannot be taken whatever the options say, while a row already in the catalogue
    // depends on `_updateExisting`. The `included` flag plays no part here, so switching the
    // option off and on again brings back the earlier choices.
    if (row.blocked())
        return false;
    return !row.exists() || _updateExisting;
}

bool ImportReviewController::passes(const ImportRowState& row) const
{
    // The filter decides first, then the query. `ready` asks for no issue at all, so a row already
    // in the catalogue stays outside it even when updating is on.
    switch (_filter) {
    case ready:
        if (row.classification.issue)
            return false;
        break;
    case problem:
        if (!row.blocked())
            return false;
        break;
    case existing:
        if (!row.exists())
            return false;
        break;
    default:
        break;
    }
    if (_query.isEmpty())
        return true;
    // `setQuery` has already lowered the query, so only the row's texts are lowered here. A row
    // without a barcode is compared as empty text and can still match by name.
    return row.name.toLower().contains(_query) || row.barcode.value_or(QString()).toLower().contains(_query);
}

QList<int> ImportReviewController::visibleIndexes() const
{
    // These are positions in `_rows`, not places in the filtered list; `setIncluded` and `editRow`
    // expect the same kind of index.
    QList<int> visible;
    for (int i = 0; i < _rows.size(); ++i)
        if (passes(_rows.at(i)))
            visible.append(i);
    return visible;
}

void ImportReviewController::refresh()
{
    // Ready, existing and problem split all rows, whereas selected and skipped split only the
    // selectable ones. Take 5 ready rows with one excluded, 2 existing and 1 problem: with
    // updating off, selected is 4 and skipped 1. With updating on, the 2 existing rows join one
    // side or the other by their `included` flag.
    Counts counts;
    for (const ImportRowState& row : _rows) {
        if (!row.classification.issue)
            ++counts.ready;
        else if (row.exists())
            ++counts.existing;
        else
            ++counts.problem;
        if (selectable(row)) {
            if (row.included)
                ++counts.selected;
            else
                ++counts.skipped;
        }
    }
    // Stored before the reset and the signal, so whoever reads the counts in response gets the new
    // ones.
    _counts = counts;
    _model->reset(visibleIndexes());
    emit changed();
}

QObject* ImportReviewController::visibleRows() const
{
    return _model;
}

QString ImportReviewController::title() const
{
    return _s.strings->importReviewTitle();
}

QString ImportReviewController::subtitle() const
{
    return _fileName + QStringLiteral(" · ") + _s.strings->importReviewRows(_rows.size());
}

int ImportReviewController::recognisedColumns() const
{
    return int(_mapping.columns().size());
}

int ImportReviewController::ignoredColumns() const
{
    // The mapping is counted by its entries, not by the table's columns; the lower bound keeps the
    // result from going negative if there are more entries than headers.
    return std::max(0, int(_table.headers.size()) - recognisedColumns());
}

QString ImportReviewController::mappingText() const
{
    QString line = _s.strings->importMappingColumns(recognisedColumns());
    if (ignoredColumns() > 0)
        line += QStringLiteral(" · ") + _s.strings->importMappingIgnored(ignoredColumns());
    return line;
}

QString ImportReviewController::commitLabel() const
{
    return _busy ? _s.strings->importCommitting() : _s.strings->importReviewCommit(_counts.selected);
}

QString ImportReviewController::fromTotalText() const
{
    return _s.strings->importReviewFromTotal(_rows.size());
}

QString ImportReviewController::issueLabel(const ImportRowState& row) const
{
    const AppLocalizations& t = *_s.strings;
    if (!row.classification.issue)
        return QString();
    switch (*row.classification.issue) {
    case ImportIssueKind::missingName:
        return t.importIssueMissingName();
    case ImportIssueKind::badPrice:
        return t.importIssueBadPrice();
    case ImportIssueKind::badStock:
        return t.importIssueBadStock();
    case ImportIssueKind::duplicateBarcode:
        return t.importIssueDuplicateBarcode();
    case ImportIssueKind::duplicateName:
        return t.importIssueDuplicateName();
    case ImportIssueKind::missingCategory:
        return t.importIssueMissingCategory();
    case ImportIssueKind::exists:
        // The same issue reads differently by option: the row is either going to be updated or
        // merely reported as present.
        return _updateExisting ? t.importIssueWillUpdate() : t.importIssueExists();
    }
    return QString();
}

QString ImportReviewController::tileName(const ImportRowState& row) const
{
    return row.name.isEmpty() ? _s.strings->importIssueMissingName() : row.name;
}

QString ImportReviewController::tileDetail(const ImportRowState& row) const
{
    // A blocked row shows its number and its issue in place of price, category and stock. Numbers
    // start at one, so index 6 is shown as row 7.
    if (row.blocked())
        return _s.strings->importRowTitle(row.index + 1) + QStringLiteral(" · ") + issueLabel(row);
    QStringList parts;
    if (row.classification.price)
        parts.append(money(*row.classification.price));
    if (row.category && !row.category->isEmpty())
        parts.append(*row.category);
    if (row.classification.stock)
        parts.append(_s.strings->importFieldStock() + QLatin1Char(' ') + QString::number(*row.classification.stock));
    return parts.join(QStringLiteral(" · "));
}

QStringList ImportReviewController::categoryNames() const
{
    QStringList names;
    QSet<QString> seen;
    const auto add = [&](const QString& name) {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty())
            return;
        // Names are compared without regard to case, and the first spelling wins. The store's
        // names are added first, so "Drinks" in the store and " drinks " in the file give one
        // entry, "Drinks".
        const QString key = trimmed.toCaseFolded();
        if (seen.contains(key))
            return;
        seen.insert(key);
        names.append(trimmed);
    };
    if (_s.storeCategoryNames)
        for (const QString& name : _s.storeCategoryNames())
            add(name);
    for (const ImportRowState& row : _rows)
        if (row.category)
            add(*row.category);
    return names;
}

void ImportReviewController::setFilter(int filter)
{
    // The range test relies on `all` being the first and `existing` the last value of the enum; a
    // filter added after `existing` would be refused.
    if (filter < all || filter > existing || filter == _filter)
        return;
    _filter = filter;
    refresh();
}

void ImportReviewController::setQuery(const QString& text)
{
    // Normalised before the comparison, so typing a trailing space or changing case does not reset
    // the list.
    const QString query = text.trimmed().toLower();
    if (query == _query)
        return;
    _query = query;
    refresh();
}

void ImportReviewController::setUpdateExisting(bool on)
{
    if (_busy || on == _updateExisting)
        return;
    _updateExisting = on;
    refresh();
}

void ImportReviewController::setIncludeStock(bool on)
{
    // Stock can be switched on only while a column is mapped to it.
    if (_busy || on == _includeStock || (on && !stockMapped()))
        return;
    _includeStock = on;
    refresh();
}

void ImportReviewController::setIncluded(int fileIndex, bool included)
{
    if (_busy || fileIndex < 0 || fileIndex >= _rows.size() || !selectable(_rows.at(fileIndex)))
        return;
    _rows[fileIndex].included = included;
    _dirty = true;
    refresh();
}

void ImportReviewController::setVisibleIncluded(bool included)
{
    if (_busy)
        return;
    // Only the rows that pass the filter and the query are touched; hidden rows keep their flag.
    // With a search that shows 3 of 50 rows, clearing excludes at most those 3.
    for (const int i : visibleIndexes())
        if (selectable(_rows.at(i)))
            _rows[i].included = included;
    _dirty = true;
    refresh();
}

QFuture<void> ImportReviewController::showNextProblem()
{
    QList<int> problems;
    for (int i = 0; i < _rows.size(); ++i)
        if (_rows.at(i).blocked())
            problems.append(i);
    if (problems.isEmpty() || _busy)
        co_return;
    // The cursor keeps growing and wraps by the remainder: with 3 problems, a cursor of 4 opens
    // the second one. The list is not empty here, which the remainder needs.
    const int at = problems.at(_problemCursor % problems.size());
    ++_problemCursor;
    co_await editRow(at);
}

QFuture<void> ImportReviewController::editRow(int fileIndex)
{
    if (_busy || fileIndex < 0 || fileIndex >= _rows.size() || !_s.host)
        co_return;
    const std::optional<ImportRowEdit> edit
        = co_await showImportRowEditor(*_s.host, _rows.at(fileIndex), categoryNames(), _s.strings);
    // The rows may have been replaced while the editor was open, so the index is tested again; a
    // closed editor without an edit leaves the row as it was.
    if (!edit || fileIndex >= _rows.size())
        co_return;
    _rows[fileIndex].apply(*edit);
    // Has to come between the edit and `refresh`, which counts by the classification and would
    // otherwise use the old one.
    classify();
    _dirty = true;
    refresh();
}

QFuture<void> ImportReviewController::changeMapping()
{
    if (_busy || !_s.host)
        co_return;
    // A new mapping rebuilds all rows from the document, which drops corrections and choices; the
    // question is asked only when there are some to lose.
    if (_dirty) {
        const bool discard = co_await confirmDiscardImport(*_s.host, *_s.strings);
        if (!discard)
            co_return;
    }
    const std::optional<ImportMappingResult> result
        = co_await showImportMappingSheet(*_s.host, _document, _fileName, _header, _mapping, _s.strings);
    if (!result)
        co_return;
    // Reset before `load`, so that its `refresh` already lists all the new rows. The signal
    // empties the search field, which would otherwise show a query no longer in use.
    _filter = all;
    _query.clear();
    _dirty = false;
    emit searchCleared();
    load(result->header, result->mapping);
}

QFuture<void> ImportReviewController::changeOptions()
{
    if (_busy || !_s.host)
        co_return;
    const std::optional<ImportOptions> options = co_await showImportOptionsSheet(
        *_s.host, _counts.existing > 0, stockMapped(), _includeStock, _updateExisting, _s.strings);
    if (!options)
        co_return;
    _updateExisting = options->updateExisting;
    _includeStock = options->includeStock && stockMapped();
    refresh();
}

QFuture<void> ImportReviewController::importRows()
{
    if (_busy || _counts.selected == 0)
        co_return;
    QList<CatalogueImportRow> chosen;
    bool anyCategory = false;
    int existingNotUpdated = 0;
    int skippedByHand = 0;
    for (const ImportRowState& row : _rows) {
        // Both tests are needed: a row can keep `included` set while its issue or the options hold
        // it back.
        const bool selected = row.included && selectable(row);
        if (selected) {
            chosen.append(row.classification);
            if (row.classification.category && !row.classification.category->isEmpty())
                anyCategory = true;
        }
        // An existing row that is not written counts here whether the option is off or it was
        // excluded by hand. The next test takes only rows without an issue, so no row is counted
        // in both.
        if (row.exists() && !selected)
            ++existingNotUpdated;
        if (!row.classification.issue && !row.included)
            ++skippedByHand;
    }
    std::set<ImportField> fields;
    for (const auto& [field, column] : _mapping.columns())
        fields.insert(field);
    // A category typed in the editor, or given to a row held back for
    // lacking one, is written even when the file has no category column.
    if (anyCategory)
        fields.insert(ImportField::category);
    const int invalid = _counts.problem;

    // Set before the write is awaited, so a second commit, an edit or an option change is refused
    // while it runs.
    _busy = true;
    _errorText.clear();
    refresh();
    try {
        const ImportResult result
            = co_await _s.dao.importCatalogueFile(_fileKey, _includeStock, fields, chosen, _updateExisting);
        // Filled before the close signal, so that a handler of it can read `outcome()`. `_busy`
        // stays set after success, which keeps the closing page from starting another action.
        _outcome = ImportOutcome { _fileKey, result, result.skipped + existingNotUpdated, invalid, skippedByHand };
        emit closeRequested(true);
        co_return;
    } catch (...) { }
    // After a failed write the rows and choices are still in place, and clearing `_busy` lets the
    // person commit again.
    _busy = false;
    _errorText = _s.strings->errorGeneric();
    refresh();
}

QFuture<void> ImportReviewController::leave()
{
    if (_busy)
        co_return;
    if (_dirty && _s.host) {
        const bool discard = co_await confirmDiscardImport(*_s.host, *_s.strings);
        // A commit may have started while the question was open; leaving then would close the page
        // during the write.
        if (!discard || _busy)
            co_return;
    }
    // An invalid value stands for no answer, in contrast to the true sent after a commit.
    emit closeRequested(QVariant());
}

} // namespace varnoq
