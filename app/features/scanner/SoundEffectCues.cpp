/*
 * Plays the click and alert cues from two sound effects that are created once, with their sources
 * set up front, and reused for each play.
 */
#include "SoundEffectCues.h"

#include <QSoundEffect>
#include <QUrl>

namespace varnoq {

namespace {

QSoundEffect* effect(const char* file, QObject* parent)
{
    // The parent owns the effect, which is why the class holds plain pointers and its destructor
    // deletes nothing.
    auto* sound = new QSoundEffect(parent);
    sound->setSource(QUrl(QStringLiteral("qrc:/varnoq/features/scanner/assets/") + QLatin1String(file)));
    sound->setVolume(0.6f);
    return sound;
}

} // namespace

SoundEffectCues::SoundEffectCues(QObject* parent)
    : QObject(parent), _click(effect("click.wav", this)), _alert(effect("alert.wav", this))
{
}

SoundEffectCues::~SoundEffectCues() = default;

void SoundEffectCues::click()
{
    _click->play();
}

void SoundEffectCues::alert()
{
    _alert->play();
}

} // namespace varnoq
