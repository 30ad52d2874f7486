#pragma once

#include "FeedbackSounds.h"

#include <QObject>

#include <memory>

class QSoundEffect;

namespace varnoq {

// FeedbackSounds played from two WAV assets of the application.
class SoundEffectCues : public QObject, public FeedbackSounds
{
    Q_OBJECT

public:
    explicit SoundEffectCues(QObject* parent = nullptr);
    ~SoundEffectCues() override;

    void click() override;
    void alert() override;

private:
    QSoundEffect* _click;
    QSoundEffect* _alert;
};

} // namespace varnoq
