/*
 * Serves the theme to QML: it keeps the built theme, the component maps made from it and a text
 * scale, and answers questions about fonts, colours and layout. setBrandColor rebuilds the theme
 * and then the maps, in that order, while setTextScale changes only the factor applied to role
 * fonts, money fonts and line heights. Both emit themeChanged after the state is complete, so
 * bindings re-read consistent values. The layout methods forward to the free functions of the
 * layout rules.
 */
#include "Theme.h"

#include "BoxShadow.h"
#include "BrandColor.h"
#include "FontLibrary.h"
#include "LayoutRules.h"

#include <QQmlEngine>

namespace varnoq {

Theme::Theme(QObject* parent)
    : QObject(parent)
{
    // Comes first so that the embedded families are registered before a font of the theme is asked
    // for.
    FontLibrary::ensureLoaded();
    _theme = buildTheme(QColor::fromRgba(kDefaultBrandColor));
    _components = _theme.components.toVariantMap();
}

Theme* Theme::create(QQmlEngine* engine, QJSEngine*)
{
    // The engine becomes the parent and so deletes the theme along with itself.
    return new Theme(engine);
}

void Theme::setBrandColor(const QColor& color)
{
    if (!color.isValid())
        return;
    // Conversion to RGB and full alpha come before the comparison, since QColor's == also compares
    // the colour model and alpha; the same colour given as HSV or half transparent can then be
    // recognised as unchanged.
    QColor opaque = color.toRgb();
    opaque.setAlpha(255);
    if (opaque == _theme.brandColor)
        return;
    _theme = buildTheme(opaque);
    _components = _theme.components.toVariantMap();
    emit themeChanged();
}

QString Theme::brandColorText() const
{
    return varnoq::formatBrandColor(_theme.brandColor);
}

QColor Theme::hairline() const
{
    return hairlineOf(_theme.scheme);
}

QColor Theme::shadowColor() const
{
    return _theme.scheme.shadow.isValid() ? _theme.scheme.shadow : QColor(Qt::black);
}

QColor Theme::disabledColor() const
{
    QColor c = _theme.scheme.onSurface;
    c.setAlphaF(0.38f);
    return c;
}

QString Theme::fontFamily() const
{
    return FontLibrary::kTextFamily;
}

QString Theme::monoFamily() const
{
    return FontLibrary::kMonoFamily;
}

void Theme::setTextScale(qreal scale)
{
    // Written as a negation so that NaN is refused along with 0 and negative scales.
    if (!(scale > 0) || qFuzzyCompare(scale, _textScale))
        return;
    _textScale = scale;
    emit themeChanged();
}

QFont Theme::roleFont(int role) const
{
    return font(role);
}

QFont Theme::font(int role, const QVariantMap& changes) const
{
    if (role < 0 || role >= TextRoles::kCount)
        role = BodyMedium;
    TextStyle s = _theme.typography.styles[role];
    if (changes.contains(QStringLiteral("weight")))
        s.weight = changes.value(QStringLiteral("weight")).toInt();
    if (changes.contains(QStringLiteral("letterSpacing")))
        s.letterSpacing = changes.value(QStringLiteral("letterSpacing")).toReal();
    if (changes.contains(QStringLiteral("size")))
        s.size = changes.value(QStringLiteral("size")).toReal();
    if (changes.contains(QStringLiteral("tabular")))
        s.tabularFigures = changes.value(QStringLiteral("tabular")).toBool();
    // An explicit scale replaces the theme's own and does not multiply with it: size 20 with scale
    // 1.5 gives 30 whatever _textScale is. A scale of 0 or less leaves the size as it stands.
    // Scaling comes after the size change, so a size passed in is scaled too.
    const qreal scale = changes.contains(QStringLiteral("scale")) ? changes.value(QStringLiteral("scale")).toReal()
                                                                  : _textScale;
    if (scale > 0)
        s.size *= scale;
    return s.font();
}

qreal Theme::lineHeight(int role) const
{
    if (role < 0 || role >= TextRoles::kCount)
        role = BodyMedium;
    return _theme.typography.styles[role].lineHeight() * _textScale;
}

QFont Theme::moneyFont(int moneyRole) const
{
    // Values other than MoneyTotal fall back to the line style.
    TextStyle s = moneyStyle(_theme, moneyRole == MoneyTotal ? MoneyRole::total : MoneyRole::line);
    s.size *= _textScale;
    return s.font();
}

QFont Theme::monoFont(qreal size, int weight) const
{
    TextStyle s;
    s.family = FontLibrary::kMonoFamily;
    s.size = size;
    s.weight = weight;
    return s.font();
}

QColor Theme::alpha(const QColor& color, qreal alpha) const
{
    QColor c = color;
    c.setAlphaF(float(qBound<qreal>(0, alpha, 1)));
    return c;
}

QVariantMap Theme::floatingShadow(const QColor& color) const
{
    // Passes on the first shadow of the list alone; constFirst needs the list not to be empty.
    const BoxShadow s = varnoq::floatingShadow(color).constFirst();
    return {{QStringLiteral("color"), s.color},
            {QStringLiteral("offsetX"), s.offset.x()},
            {QStringLiteral("offsetY"), s.offset.y()},
            {QStringLiteral("blurRadius"), s.blurRadius},
            {QStringLiteral("spreadRadius"), s.spreadRadius}};
}

QColor Theme::parseBrandColor(const QString& text) const
{
    // Text that can't be parsed comes back as an invalid colour, which setBrandColor ignores, so
    // the two can be chained.
    return varnoq::parseBrandColor(text).value_or(QColor());
}

QString Theme::formatBrandColor(const QColor& color) const
{
    return varnoq::formatBrandColor(color);
}

bool Theme::isWideLayout(qreal windowWidth) const
{
    return varnoq::isWideLayout(windowWidth);
}

qreal Theme::detailPaneWidth(qreal windowWidth) const
{
    return varnoq::detailPaneWidth(windowWidth);
}

bool Theme::isCompactHeader(qreal windowWidth, qreal windowHeight) const
{
    return varnoq::isCompactHeader(QSizeF(windowWidth, windowHeight));
}

qreal Theme::clampDenseText(qreal textScale) const
{
    return varnoq::clampDenseText(textScale);
}

qreal Theme::sidePaneWidth(qreal windowWidth) const
{
    return varnoq::sidePaneWidth(windowWidth);
}

qreal Theme::sheetMaxHeight(qreal windowHeight) const
{
    return varnoq::sheetMaxHeight(windowHeight);
}

qreal Theme::sheetMaxWidth() const
{
    return kSheetMaxWidth;
}

qreal Theme::snackBarWidth(qreal windowWidth) const
{
    return varnoq::snackBarWidth(windowWidth);
}

} // namespace varnoq
