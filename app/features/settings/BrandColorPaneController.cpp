/*
 * Keeps the chosen brand colour together with the text of its hex field. A picked preset and
 * readable typed text both end in apply, which stores the colour, signals the change and starts
 * the write. Typed text that cannot be parsed goes no further than the field: it is marked
 * invalid, while the last good colour stays in force.
 */
#include "features/settings/BrandColorPaneController.h"

#include "features/shell/ShellStrings.h"
#include "ui/theme/BrandColor.h"
#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

namespace {

// The same colour as the first preset, so with nothing readable stored the pane opens with that
// preset selected and _custom false.
const QColor kDefault(0x18, 0x5B, 0x43);

QString digitsOf(const QColor& color)
{
    return formatBrandColor(color).mid(1);
}

} // namespace

const QList<QColor>& BrandColorPaneController::presetColors()
{
    static const QList<QColor> colors{QColor(0x18, 0x5B, 0x43), QColor(0x1D, 0x4E, 0xD8), QColor(0x43, 0x38, 0xCA),
                                      QColor(0x7E, 0x22, 0xCE), QColor(0xBE, 0x18, 0x5D), QColor(0xB9, 0x1C, 0x1C),
                                      QColor(0xC2, 0x41, 0x0C), QColor(0xB4, 0x53, 0x09), QColor(0x0F, 0x76, 0x6E),
                                      QColor(0x14, 0x1A, 0x17)};
    return colors;
}

BrandColorPaneController::BrandColorPaneController(SystemDao system, const std::optional<QString>& stored,
                                                   std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : SheetController(parent), _system(std::move(system)), _strings(std::move(strings)), _text(fixedTextsOf(*_strings))
{
    _color = parseBrandColor(stored).value_or(kDefault);
    _hex = digitsOf(_color);
    _custom = !presetColors().contains(_color);
}

QVariantList BrandColorPaneController::presets() const
{
    const AppLocalizations& s = *_strings;
    // These names pair with presetColors by index, so both lists need the same order and length.
    const QStringList names{s.setColorGreen(), s.setColorBlue(), s.setColorIndigo(), s.setColorPurple(),
                            s.setColorPink(),  s.setColorRed(),  s.setColorOrange(), s.setColorAmber(),
                            s.setColorTeal(),  s.setColorBlack()};
    QVariantList list;
    for (int i = 0; i < presetColors().size(); ++i) {
        const QColor c = presetColors().at(i);
        // _custom is tested as well as the colour, so typing a preset's own value, such as
        // #1D4ED8, marks no preset.
        list.append(QVariantMap{{"name", names.at(i)}, {"color", c}, {"selected", !_custom && c.rgba() == _color.rgba()}});
    }
    return list;
}

void BrandColorPaneController::pickPreset(int index)
{
    if (index < 0 || index >= presetColors().size())
        return;
    const QColor c = presetColors().at(index);
    // These fields are set before apply, because apply emits the change signal.
    _custom = false;
    _invalid = false;
    _hex = digitsOf(c);
    apply(c);
}

QString BrandColorPaneController::filtered(const QString& text) const
{
    QString out;
    for (const QChar c : text) {
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        // The limit counts the characters kept, not those read: "x#1D4ED8FF" becomes "#1D4ED8".
        if ((hex || c == QLatin1Char('#')) && out.size() < 7)
            out.append(c);
    }
    return out;
}

void BrandColorPaneController::type(const QString& text)
{
    _hex = filtered(text);
    const auto color = parseBrandColor(_hex);
    _custom = true;
    _invalid = !color;
    if (color)
        apply(*color);
    else
        emit changed();
}

void BrandColorPaneController::apply(const std::optional<QColor>& color)
{
    if (!color)
        return;
    _color = *color;
    emit changed();
    // The device's setting: written without waiting, never synchronised.
    (void)_system.writeMeta(QStringLiteral("brandColor"), formatBrandColor(*color));
}

} // namespace varnoq
