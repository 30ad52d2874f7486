#pragma once

#include <QString>

namespace varnoq {

// The fonts embedded in the application: "PlusJakartaSans" (text; a copy with
// tabular figures by default and one with the original proportional figures)
// and "RobotoMono" (the on-screen receipt).
class FontLibrary {
public:
    static inline const QString kTextFamily = QStringLiteral("PlusJakartaSans");
    static inline const QString kProportionalFamily = QStringLiteral("PlusJakartaSans Proportional");
    static inline const QString kMonoFamily = QStringLiteral("RobotoMono");

    // Registers the embedded font files with the application once; returns how
    // many files are registered in all.
    static int ensureLoaded();

    // The registered family that shows a style of the given family.
    static QString familyFor(const QString& family, bool tabularFigures);
};

} // namespace varnoq
