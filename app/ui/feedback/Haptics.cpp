/*
 * Turns each feedback call into one `played` signal carrying its kind. C++ callers and QML share a
 * single object, built on first use.
 */
#include "Haptics.h"

#include <QQmlEngine>

namespace varnoq {

Haptics::Haptics(QObject* parent)
    : QObject(parent)
{
}

Haptics* Haptics::instance()
{
    static Haptics* haptics = new Haptics;
    return haptics;
}

Haptics* Haptics::create(QQmlEngine*, QJSEngine*)
{
    Haptics* h = instance();
    // Without this the QML engine could take ownership of the shared object and delete it while
    // C++ still holds the pointer.
    QJSEngine::setObjectOwnership(h, QJSEngine::CppOwnership);
    return h;
}

void Haptics::play(Kind kind)
{
    emit played(kind);
}

void Haptics::hapticAdded()
{
    play(SelectionClick);
}

void Haptics::hapticSaleClosed()
{
    play(MediumImpact);
}

void Haptics::hapticSaleVoided()
{
    play(HeavyImpact);
}

void Haptics::selectionClick()
{
    play(SelectionClick);
}

void Haptics::lightImpact()
{
    play(LightImpact);
}

void Haptics::mediumImpact()
{
    play(MediumImpact);
}

void Haptics::heavyImpact()
{
    play(HeavyImpact);
}

} // namespace varnoq
