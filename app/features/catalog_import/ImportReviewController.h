#pragma once

#include "data/db/PosDao.h"
#include "data/import/CsvDocument.h"
#include "data/import/CsvTable.h"
#include "data/import/ImportContext.h"
#include "data/import/ImportMapping.h"
#include "features/auth/SheetController.h"
#include "features/catalog_import/ImportOutcome.h"
#include "features/catalog_import/ImportRowState.h"

#include <QFuture>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;
class ImportRowListModel;
class SheetHost;

// The review page of one import file: turns the parsed file into rows,
// classifies them, lets the person search, filter, include, exclude and
// correct them, change the mapping and the options, and commits the chosen
// rows in one write. It closes with an outcome after a commit (answer true,
// `outcome()`), or with nothing when the person leaves.
class ImportReviewController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QObject* visibleRows READ visibleRows CONSTANT)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(int readyCount READ readyCount NOTIFY changed)
    Q_PROPERTY(int problemCount READ problemCount NOTIFY changed)
    Q_PROPERTY(int existingCount READ existingCount NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(int skippedCount READ skippedCount NOTIFY changed)
    Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY changed)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(bool updateExisting READ updateExisting WRITE setUpdateExisting NOTIFY changed)
    Q_PROPERTY(bool includeStock READ includeStock WRITE setIncludeStock NOTIFY changed)
    Q_PROPERTY(bool stockMapped READ stockMapped NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool dirty READ dirty NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString mappingText READ mappingText NOTIFY changed)
    Q_PROPERTY(QString commitLabel READ commitLabel NOTIFY changed)
    Q_PROPERTY(QString fromTotalText READ fromTotalText NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    enum Filter { all, ready, problem, existing };
    Q_ENUM(Filter)

    struct Services {
        SheetHost* host = nullptr;
        PosDao dao;
        // The store's category names (active and archived, in list order),
        // read each time the row editor opens.
        std::function<QStringList()> storeCategoryNames;
        std::shared_ptr<const AppLocalizations> strings;
    };

    ImportReviewController(Services services, QString fileKey, CsvDocument document, QString fileName,
        ImportContext context, QObject* parent = nullptr);
    ~ImportReviewController() override;

    // Values of the page.
    const QList<ImportRowState>& rows() const { return _rows; }
    const ImportMapping& mapping() const { return _mapping; }
    const CsvTable& table() const { return _table; }
    bool header() const { return _header; }
    int problemCursor() const { return _problemCursor; }
    const std::optional<ImportOutcome>& outcome() const { return _outcome; }
    QList<int> visibleIndexes() const;

    QString title() const;
    QString subtitle() const;
    QObject* visibleRows() const;
    int total() const { return int(_rows.size()); }
    int readyCount() const { return _counts.ready; }
    int problemCount() const { return _counts.problem; }
    int existingCount() const { return _counts.existing; }
    int selectedCount() const { return _counts.selected; }
    int skippedCount() const { return _counts.skipped; }
    int filter() const { return _filter; }
    QString query() const { return _query; }
    bool updateExisting() const { return _updateExisting; }
    bool includeStock() const { return _includeStock; }
    bool stockMapped() const { return _mapping[ImportField::stock].has_value(); }
    bool busy() const { return _busy; }
    bool dirty() const { return _dirty; }
    QString errorText() const { return _errorText; }
    int recognisedColumns() const;
    int ignoredColumns() const;
    QString mappingText() const;
    QString commitLabel() const;
    QString fromTotalText() const;
    QVariantMap text() const { return _text; }

    // Row rules, also used by the list.
    bool selectable(const ImportRowState& row) const;
    QString issueLabel(const ImportRowState& row) const;
    QString tileName(const ImportRowState& row) const;
    QString tileDetail(const ImportRowState& row) const;
    // The category choices of the row editor.
    QStringList categoryNames() const;

    void setFilter(int filter);
    void setUpdateExisting(bool on);
    void setIncludeStock(bool on);
    Q_INVOKABLE void setQuery(const QString& text);
    Q_INVOKABLE void setIncluded(int fileIndex, bool included);
    Q_INVOKABLE void selectAll() { setVisibleIncluded(true); }
    Q_INVOKABLE void clearAll() { setVisibleIncluded(false); }

    // The awaited actions; each future ends once the page has applied the
    // answer (or when the page is gone).
    Q_INVOKABLE void nextProblem() { (void)showNextProblem(); }
    Q_INVOKABLE void openEditor(int fileIndex) { (void)editRow(fileIndex); }
    Q_INVOKABLE void editMapping() { (void)changeMapping(); }
    Q_INVOKABLE void openOptions() { (void)changeOptions(); }
    Q_INVOKABLE void commit() { (void)importRows(); }
    Q_INVOKABLE void requestLeave() { (void)leave(); }
    QFuture<void> showNextProblem();
    QFuture<void> editRow(int fileIndex);
    QFuture<void> changeMapping();
    QFuture<void> changeOptions();
    QFuture<void> importRows();
    QFuture<void> leave();

    // Classifies every row again from its current values.
    void classify();

signals:
    void changed();
    // The search field is to be emptied (after a mapping change).
    void searchCleared();

private:
    struct Counts {
        int ready = 0, problem = 0, existing = 0, selected = 0, skipped = 0;
    };

    void load(bool header, std::optional<ImportMapping> mapping);
    void setVisibleIncluded(bool included);
    bool passes(const ImportRowState& row) const;
    void refresh();

    Services _s;
    QString _fileKey;
    CsvDocument _document;
    QString _fileName;
    ImportContext _context;
    QVariantMap _text;

    CsvTable _table;
    ImportMapping _mapping;
    QList<ImportRowState> _rows;
    bool _header = false;
    bool _includeStock = false;
    int _filter = all;
    QString _query;
    bool _updateExisting = false;
    bool _busy = false;
    bool _dirty = false;
    QString _errorText;
    int _problemCursor = 0;
    Counts _counts;
    ImportRowListModel* _model = nullptr;
    std::optional<ImportOutcome> _outcome;
};

} // namespace varnoq
