/*
 * Registers the embedded .ttf files with Qt once per process, behind a mutex, and chooses between
 * the two copies of the text family by the digits wanted.
 */
#include "FontLibrary.h"

#include <QDir>
#include <QFontDatabase>
#include <QMutex>

namespace varnoq {

int FontLibrary::ensureLoaded()
{
    static QMutex mutex;
    static int loaded = -1;
    QMutexLocker lock(&mutex);
    if (loaded >= 0)
        return loaded;
    // Leaves -1 before the loop, so even a run that registers nothing counts as done and is not
    // repeated.
    loaded = 0;
    const QDir dir(QStringLiteral(":/qt/qml/Varnoq/Ui/assets/fonts"));
    const QStringList files = dir.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        if (QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0)
            ++loaded;
    }
    return loaded;
}

QString FontLibrary::familyFor(const QString& family, bool tabularFigures)
{
    if (family == kTextFamily && !tabularFigures)
        return kProportionalFamily;
    return family;
}

} // namespace varnoq
