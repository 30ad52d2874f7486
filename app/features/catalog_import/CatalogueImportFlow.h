#pragma once

#include "data/db/PosDao.h"
#include "data/db/SystemDao.h"
#include "data/db/schema/ProductRow.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

namespace varnoq {

class AccessGate;
class AppLocalizations;
class ImportFilePicker;
class SheetHost;
class SyncTrigger;

// The import of catalogue files, started from the catalogue's import action
// and from settings: the access check, the one-time introduction, then for
// each file the picker, the file step with its limits, the review page, the
// report and one sync request, for as long as the report asks for another
// file. Nothing is written before the review page commits.
class CatalogueImportFlow : public QObject {
    Q_OBJECT

public:
    // The system entry written once the introduction was accepted.
    static constexpr const char* kIntroSeenEntry = "catalogueImportIntroSeen";

    struct Services {
        SheetHost* host = nullptr; // sheets, pages, messages, "still shown"
        std::shared_ptr<AccessGate> gate;
        SystemDao system;
        PosDao dao;
        std::function<bool()> foodAndBeverage;
        std::shared_ptr<SyncTrigger> sync;
        std::shared_ptr<ImportFilePicker> picker;
        std::function<QStringList()> storeCategoryNames;
        std::shared_ptr<const AppLocalizations> strings;
    };

    explicit CatalogueImportFlow(Services services, QObject* parent = nullptr);

    // Runs the whole flow; `finished` follows.
    Q_INVOKABLE void run();
    // The flow itself: ends when the person is done or at the first refusal.
    QFuture<void> start();
    // One file; true only when the report asked for another one.
    QFuture<bool> pickAndImport();

    // Every product of the store (active or not), as the live list first gives it.
    static QFuture<QList<ProductRow>> productSnapshot(const PosDao& dao);

signals:
    void finished();

private:
    bool mounted() const;
    void refuse(const QString& text);

    Services _s;
};

} // namespace varnoq
