/*
 * Gives the scanner tests a sound recorder and a `shell` object that creates the controllers the
 * QML asks for by name.
 */
#pragma once

#include "features/scanner/BarcodeScanController.h"
#include "features/scanner/FeedbackSounds.h"
#include "features/scanner/ScanFeedback.h"

#include <QObject>
#include <QStringList>

namespace varnoq::testing {

// Sounds that are only counted.
class CountingSounds : public FeedbackSounds
{
public:
    // Being created installs the recorder for the whole application and being destroyed removes
    // it, so keep only one alive at a time: the end of a second would also uninstall the first.
    CountingSounds() { setAppFeedbackSounds(this); }
    ~CountingSounds() override { setAppFeedbackSounds(nullptr); }
    void click() override { played << QStringLiteral("click"); }
    void alert() override { played << QStringLiteral("alert"); }
    QStringList played;
};

// The part of the context object `shell` that the scanner route reaches.
class ScannerShell : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject* createController(const QString& name, QObject* owner)
    {
        const auto strings = lookupAppLocalizations(QStringLiteral("id"));
        if (name == QLatin1String("BarcodeScan"))
            return new BarcodeScanController(strings, owner);
        if (name == QLatin1String("ScanFeedback"))
            return new ScanFeedback(strings, owner);
        return nullptr;
    }
};

} // namespace varnoq::testing
