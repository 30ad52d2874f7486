#pragma once

#include "features/stock/StockFeedback.h"

namespace varnoq {

// The till's feedback: the kit's haptics (announced for a desktop till); the
// engine gives a desktop till no system click or alert sound to play.
class AppStockFeedback : public StockFeedback
{
public:
    void haptic(Haptic kind) override;
    void clickSound() override {}
    void alertSound() override {}
};

} // namespace varnoq
