#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace varnoq {

class AppLocalizations;

// Whether a stored record has reached the cloud, as shown beside it.
struct RecordSyncStatus {
    QString icon;  // "cloud-check" or "cloud-arrow-up"
    QString label; // "Tersinkron" or "Menunggu sinkron"
};

// The icon and label of a stored record's sync state.
RecordSyncStatus recordSyncStatus(const AppLocalizations& strings, bool synced);

// Small rules of the kit's components (singleton `Kit`) and the kit's own texts.
class Kit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The fixed texts the kit shows, by key (close, cancel, synced, ...).
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    // Not default-constructible, so that QML makes it through create().
    explicit Kit(QObject* parent);
    static Kit* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    QVariantMap text() const { return _text; }

    // The first user-perceived character of the trimmed text, upper-cased;
    // `fallback` for a blank text.
    static QString firstLetter(const QString& text, const QString& fallback);
    // Whether a typed confirmation word matches: trimmed and upper-cased.
    static bool confirmWordMatches(const QString& typed, const QString& requiredWord);

    Q_INVOKABLE QString monogramLetter(const QString& text, const QString& fallback = QStringLiteral("V")) const;
    Q_INVOKABLE bool typedConfirmMatches(const QString& typed, const QString& requiredWord) const;
    // The icon and label of a stored record's sync state: {icon, label}.
    Q_INVOKABLE QVariantMap recordSyncStatus(bool synced) const;
    // Decode width bucket of a product photo shown `size` wide.
    Q_INVOKABLE int decodeWidth(qreal size, qreal devicePixelRatio) const;
    // The tinted icon's image URL.
    Q_INVOKABLE QString iconSource(const QString& name, const QColor& color) const;
    Q_INVOKABLE bool isKnownIcon(const QString& name) const;
    // The money text of an amount in minor units, in the active money format.
    Q_INVOKABLE QString money(double amount) const;

private:
    QVariantMap _text;
};

} // namespace varnoq
