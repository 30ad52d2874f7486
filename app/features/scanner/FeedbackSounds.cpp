/*
 * Hands out the sounds in use: the replacement if one is set, else a default built on first need
 * and never deleted. The replacement isn't owned here, so it must outlive its use.
 */
#include "FeedbackSounds.h"

#include "SoundEffectCues.h"

namespace varnoq {

namespace {

FeedbackSounds* g_override = nullptr;

} // namespace

FeedbackSounds& appFeedbackSounds()
{
    if (g_override)
        return *g_override;
    static SoundEffectCues* cues = new SoundEffectCues();
    return *cues;
}

void setAppFeedbackSounds(FeedbackSounds* sounds)
{
    g_override = sounds;
}

} // namespace varnoq
