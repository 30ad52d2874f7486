#pragma once

#include "data/db/SystemDao.h"
#include "features/auth/SheetController.h"

#include <QColor>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;

// The brand colour pane and its field: ten presets and a typed "#RRGGBB".
// Every readable choice is written at once to the device's system entry
// "brandColor", from which the whole application's theme follows.
class BrandColorPaneController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(QVariantList presets READ presets NOTIFY changed)
    Q_PROPERTY(QString hex READ hex NOTIFY changed)
    Q_PROPERTY(bool custom READ custom NOTIFY changed)
    Q_PROPERTY(bool invalid READ invalid NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    // `stored`: the entry as it stands when the pane opens.
    BrandColorPaneController(SystemDao system, const std::optional<QString>& stored,
                             std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);

    static const QList<QColor>& presetColors();

    // {name, color, selected} in preset order.
    QVariantList presets() const;
    // Six digits without "#" as the field shows them.
    QString hex() const { return _hex; }
    bool custom() const { return _custom; }
    bool invalid() const { return _invalid; }
    QColor color() const { return _color; }
    QVariantMap text() const { return _text; }

    Q_INVOKABLE void pickPreset(int index);
    // The field's text changed.
    Q_INVOKABLE void type(const QString& text);
    // What the field lets through: "#", hex digits, at most seven characters.
    Q_INVOKABLE QString filtered(const QString& text) const;
    Q_INVOKABLE void close() { emit closeRequested(QVariant()); }

signals:
    void changed();

private:
    void apply(const std::optional<QColor>& color);

    SystemDao _system;
    std::shared_ptr<const AppLocalizations> _strings;
    QVariantMap _text;
    QColor _color;
    QString _hex;
    bool _custom = false;
    bool _invalid = false;
};

} // namespace varnoq
