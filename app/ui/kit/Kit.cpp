/*
 * Backs the QML singleton with small rules and one map of texts filled in the constructor. The
 * engine calls create(), which sees to the icon provider before the object is made. Calls from QML
 * land in invokable wrappers that forward to static functions, namespace functions or other
 * classes, so C++ code can use the same rules without an engine.
 */
#include "Kit.h"

#include "IconImageProvider.h"
#include "ProductImageItem.h"
#include "VarnoqIconData.h"
#include "core/MoneyFormat.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QColor>
#include <QQmlEngine>
#include <QTextBoundaryFinder>

#include <cmath>

namespace varnoq {

RecordSyncStatus recordSyncStatus(const AppLocalizations& strings, bool synced)
{
    if (synced)
        return {QStringLiteral("cloud-check"), strings.syncSynced()};
    return {QStringLiteral("cloud-arrow-up"), strings.syncWaiting()};
}

Kit::Kit(QObject* parent)
    : QObject(parent)
{
    const auto strings = lookupAppLocalizations(QStringLiteral("id"));
    // Filled once: the property is CONSTANT, so bindings would not hear of a later change.
    _text = {
        {QStringLiteral("close"), strings->commonClose()},
        {QStringLiteral("cancel"), strings->commonCancel()},
        {QStringLiteral("synced"), strings->syncSynced()},
        {QStringLiteral("waitingSync"), strings->syncWaiting()},
        {QStringLiteral("backspace"), strings->pinBackspace()},
        {QStringLiteral("stockMinus"), strings->stockMinusPill()},
        {QStringLiteral("inactive"), strings->productInactive()},
        {QStringLiteral("stock"), strings->stockLabel()},
    };
}

Kit* Kit::create(QQmlEngine* engine, QJSEngine*)
{
    // Icons draw through the engine's icon provider; make sure it is there even
    // where the module's plug-in was not asked to set up the engine.
    if (!engine->imageProvider(IconImageProvider::kProviderId))
        engine->addImageProvider(IconImageProvider::kProviderId, new IconImageProvider);
    return new Kit(engine);
}

QString Kit::firstLetter(const QString& text, const QString& fallback)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return fallback;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    // One visible character may span several QChars; a cake emoji takes two, and left(1) would cut
    // it in half. toNextBoundary() gives -1 when there is no boundary, hence the 1 below.
    const qsizetype end = graphemes.toNextBoundary();
    return trimmed.left(end > 0 ? end : 1).toUpper();
}

bool Kit::confirmWordMatches(const QString& typed, const QString& requiredWord)
{
    // Only the typed side is trimmed: " hapus " matches "HAPUS", while a required word with outer
    // spaces can never match.
    return typed.trimmed().toUpper() == requiredWord.toUpper();
}

QString Kit::monogramLetter(const QString& text, const QString& fallback) const
{
    return firstLetter(text, fallback);
}

bool Kit::typedConfirmMatches(const QString& typed, const QString& requiredWord) const
{
    return confirmWordMatches(typed, requiredWord);
}

QVariantMap Kit::recordSyncStatus(bool synced) const
{
    // The member of the same name hides the namespace function, so the qualifier is needed.
    const RecordSyncStatus status = varnoq::recordSyncStatus(*lookupAppLocalizations(QStringLiteral("id")), synced);
    return {{QStringLiteral("icon"), status.icon}, {QStringLiteral("label"), status.label}};
}

int Kit::decodeWidth(qreal size, qreal devicePixelRatio) const
{
    return ProductImageItem::decodeWidthFor(size, devicePixelRatio);
}

QString Kit::iconSource(const QString& name, const QColor& color) const
{
    return QStringLiteral("image://") + IconImageProvider::kProviderId + QLatin1Char('/')
        + IconImageProvider::imageId(name, color);
}

bool Kit::isKnownIcon(const QString& name) const
{
    return VarnoqIconData::isKnown(name);
}

QString Kit::money(double amount) const
{
    // Without the qualifier this would call itself. llround takes halves away from zero: 2.5
    // becomes 3 and -2.5 becomes -3.
    return varnoq::money(qint64(std::llround(amount)));
}

} // namespace varnoq
