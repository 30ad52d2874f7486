#pragma once

#include "data/db/schema/PosDatabase.h"

#include <QObject>

#include <optional>

namespace varnoq {

// The demo store database while the demo runs, none otherwise. The
// application shell serves it as the active store database whenever it is
// set, so publishing or clearing it switches every screen and data-access
// object between the demo store and the real one. Lives on the UI thread.
class DemoDatabaseProvider : public QObject
{
    Q_OBJECT

public:
    explicit DemoDatabaseProvider(QObject* parent = nullptr);

    const std::optional<PosDatabase>& demoDatabase() const { return _demoDatabase; }
    void setDemoDatabase(std::optional<PosDatabase> database);

signals:
    void demoDatabaseChanged();

private:
    std::optional<PosDatabase> _demoDatabase;
};

} // namespace varnoq
