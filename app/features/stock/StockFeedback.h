#pragma once

namespace varnoq {

// The physical feedback of the receiving and counting pages: haptics and the
// system's click and alert sounds. Tests answer with a recorder.
class StockFeedback
{
public:
    enum class Haptic { selectionClick, mediumImpact, heavyImpact };

    virtual ~StockFeedback() = default;
    virtual void haptic(Haptic kind) = 0;
    virtual void clickSound() = 0;
    virtual void alertSound() = 0;
};

} // namespace varnoq
