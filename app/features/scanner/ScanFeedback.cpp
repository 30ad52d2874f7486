/*
 * Answers a missed barcode by playing the shared haptic and sound at once and returning the
 * localized message, which the caller has to show itself.
 */
#include "ScanFeedback.h"

#include "FeedbackSounds.h"
#include "ui/feedback/Haptics.h"

namespace varnoq {

ScanFeedback::ScanFeedback(std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : QObject(parent), _strings(std::move(strings))
{
}

QString ScanFeedback::miss(const QString& code) const
{
    Haptics::instance()->heavyImpact();
    appFeedbackSounds().alert();
    return _strings->checkoutBarcodeMissing(code);
}

} // namespace varnoq
