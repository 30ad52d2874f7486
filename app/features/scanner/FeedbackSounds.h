#pragma once

namespace varnoq {

// The two short sounds of the till: a click when something was added or
// recorded, an alert when a code matches no product.
class FeedbackSounds
{
public:
    virtual ~FeedbackSounds() = default;
    virtual void click() = 0;
    virtual void alert() = 0;
};

// The sounds of the running application (played through the sound card;
// silent where there is none). Tests replace them; null restores the
// default.
FeedbackSounds& appFeedbackSounds();
void setAppFeedbackSounds(FeedbackSounds* sounds);

} // namespace varnoq
