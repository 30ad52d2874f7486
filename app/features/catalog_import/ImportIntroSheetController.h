#pragma once

#include "features/auth/SheetController.h"

#include <QString>
#include <QVariantMap>
#include <memory>

namespace varnoq {

class AppLocalizations;

// The one-time introduction of the import: copies the two-line template to
// the clipboard and answers yes ("Pilih file CSV") or no ("Nanti").
class ImportIntroSheetController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(bool templateCopied READ templateCopied NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    explicit ImportIntroSheetController(std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);

    // The template: a title line and one example, each ended by a line feed.
    static QString templateText();

    bool templateCopied() const { return _templateCopied; }
    QVariantMap text() const { return _text; }

    Q_INVOKABLE void copyTemplate();
    Q_INVOKABLE void pick() { emit closeRequested(true); }
    Q_INVOKABLE void later() { emit closeRequested(false); }

signals:
    void changed();

private:
    QVariantMap _text;
    bool _templateCopied = false;
};

} // namespace varnoq
