/*
 * Passes haptic requests on to the shared Haptics instance, which is looked up on each call; while
 * there is none, a request does nothing.
 */
#include "features/stock/AppStockFeedback.h"

#include "ui/feedback/Haptics.h"

namespace varnoq {

void AppStockFeedback::haptic(Haptic kind)
{
    Haptics* haptics = Haptics::instance();
    if (!haptics)
        return;
    switch (kind) {
    case Haptic::selectionClick:
        haptics->selectionClick();
        break;
    case Haptic::mediumImpact:
        haptics->mediumImpact();
        break;
    case Haptic::heavyImpact:
        haptics->heavyImpact();
        break;
    }
}


} // namespace varnoq
