#pragma once

#include "FeedbackSounds.h"
#include "ScanFlash.h"
#include "ScanSessionMode.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

// The scanner route ("Scan barcode"): codes typed into its field or sent by a
// keyboard-wedge scanner. Without a lookup it answers the first code given
// (single-code mode); with one it collects codes until it is closed and
// answers them all in scan order (session mode), counting each known code
// per scan (cart) or once (count). Unknown codes never enter the list; an
// opener may offer to create a product for one.
class BarcodeScanController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool sessionMode READ sessionMode CONSTANT)
    Q_PROPERTY(bool counting READ counting CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)
    Q_PROPERTY(QVariant flash READ flashValue NOTIFY flashChanged)
    Q_PROPERTY(int flashSeq READ flashSeq NOTIFY flashChanged)
    Q_PROPERTY(bool unknownStrip READ unknownStrip NOTIFY changed)
    Q_PROPERTY(QString unknownText READ unknownText NOTIFY changed)
    Q_PROPERTY(bool addingUnknown READ addingUnknown NOTIFY changed)
    Q_PROPERTY(bool finishing READ finishing NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(bool hasCodes READ hasCodes NOTIFY changed)

public:
    // The name of the product with the code, none for an unknown code.
    using Lookup = std::function<std::optional<QString>(const QString& code)>;
    // Creates a product for an unknown code; answers its name, or none when
    // nothing was created.
    using UnknownCodeAction = std::function<QFuture<std::optional<QString>>(const QString& code)>;

    static constexpr int kFlashMs = 1600;

    // Single-code mode.
    explicit BarcodeScanController(std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);
    // Session mode.
    BarcodeScanController(std::shared_ptr<const AppLocalizations> strings, Lookup lookup, ScanSessionMode mode,
                          UnknownCodeAction onUnknownCode = {}, QObject* parent = nullptr);

    bool sessionMode() const { return bool(_lookup); }
    bool counting() const { return _mode == ScanSessionMode::count; }
    QString title() const;
    QVariantMap text() const { return _text; }
    const std::optional<ScanFlash>& flash() const { return _flash; }
    int flashSeq() const { return _flashSeq; }
    const std::optional<QString>& pendingUnknown() const { return _pendingUnknown; }
    bool unknownStrip() const { return _pendingUnknown && bool(_onUnknownCode); }
    QString unknownText() const;
    bool addingUnknown() const { return _addingUnknown; }
    bool finishing() const { return _finishing; }
    const QStringList& codes() const { return _codes; }
    bool hasCodes() const { return !_codes.isEmpty(); }
    // One row per distinct code in order of first appearance: code, title
    // (the product's name, else the code), count.
    QVariantList rows() const;
    QString heading() const;

    // The field's text was submitted (Enter or "Gunakan kode"). True when
    // the field should empty; false leaves the text selected for the next
    // code to replace.
    Q_INVOKABLE bool submitManual(const QString& text);
    // Session mode: one scan of a code; whether it was accepted.
    Q_INVOKABLE bool record(const QString& code);
    Q_INVOKABLE void removeOne(const QString& code);
    Q_INVOKABLE void addUnknown();
    // The close button or back: single-code mode answers none, session mode
    // answers the list as "Selesai" does.
    Q_INVOKABLE void close();
    // "Selesai".
    Q_INVOKABLE void finishSession();

signals:
    void changed();
    void flashChanged();
    // The route closes with this answer: the code (single-code mode), the
    // list of codes (session mode) or null.
    void finished(const QVariant& result);

private:
    QVariant flashValue() const;
    std::optional<QString> nameOf(const QString& code) const;
    int countOf(const QString& code) const;
    void showFlash(ScanFlash flash);
    void finishWith(const QString& code);
    void clearFlash();

    std::shared_ptr<const AppLocalizations> _strings;
    Lookup _lookup;
    ScanSessionMode _mode = ScanSessionMode::cart;
    UnknownCodeAction _onUnknownCode;
    QVariantMap _text;

    QStringList _codes;
    QHash<QString, QString> _names;
    std::optional<QString> _pendingUnknown;
    bool _addingUnknown = false;
    bool _finishing = false;
    std::optional<ScanFlash> _flash;
    QTimer _flashTimer;
    int _flashSeq = 0;
};

} // namespace varnoq
