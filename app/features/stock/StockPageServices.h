#pragma once

#include "core/Clock.h"
#include "core/scanner/HardwareKeyboard.h"
#include "data/db/PosDao.h"
#include "data/sync/SyncTrigger.h"
#include "features/session/AccessGate.h"
#include "features/stock/StockFeedback.h"
#include "features/stock/StockNeighbours.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <memory>

namespace varnoq {

// What the receiving and counting pages are made with. The application fills
// it from the container; tests with a real store and stand-ins.
struct StockPageServices {
    explicit StockPageServices(PosDao store) : dao(std::move(store)) {}

    // Whatever the services below lean on (the gate's sheet host); released last.
    std::shared_ptr<void> owned;
    PosDao dao;
    std::shared_ptr<SyncTrigger> sync;
    std::shared_ptr<AccessGate> gate;
    std::shared_ptr<StockNeighbours> neighbours;
    std::shared_ptr<StockFeedback> feedback;
    std::shared_ptr<const AppLocalizations> strings;
    // Null: the system clock.
    std::shared_ptr<const Clock> clock;
    HardwareKeyboard* keyboard = HardwareKeyboard::instance();
};

} // namespace varnoq
