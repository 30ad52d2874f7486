/*
 * Gives QML one object from which to read colours, fonts, component settings and layout rules. The
 * object holds a ready AppTheme, a map of component settings and a text scale, and the getters
 * read from these on demand instead of keeping results of their own. The role fonts go through one
 * private helper, so the fifteen font properties differ only in the role they pass. Properties
 * that can change share a single notify signal, so a change to the brand colour or the text scale
 * reaches bindings by the same path. The invokable functions serve what a property cannot: results
 * that depend on arguments, such as a window size or a role with changes.
 */
#pragma once

#include "AppTheme.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// create() uses both types only as pointers, so a forward declaration is enough and includers are
// spared the full engine headers.
class QQmlEngine;
class QJSEngine;

namespace varnoq {

// The theme as QML sees it (singleton `Theme`): colours by role, the text roles
// as fonts, the component settings and the layout rules. Setting `brandColor`
// rebuilds the whole theme.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor brandColor READ brandColor WRITE setBrandColor NOTIFY themeChanged)
    Q_PROPERTY(QString brandColorText READ brandColorText NOTIFY themeChanged)
    Q_PROPERTY(varnoq::ColorScheme colors READ colors NOTIFY themeChanged)
    Q_PROPERTY(QColor pageBackground READ pageBackground NOTIFY themeChanged)
    Q_PROPERTY(QColor hairline READ hairline NOTIFY themeChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor NOTIFY themeChanged)
    Q_PROPERTY(QColor disabledColor READ disabledColor NOTIFY themeChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString monoFamily READ monoFamily CONSTANT)
    Q_PROPERTY(QVariantMap components READ components NOTIFY themeChanged)
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY themeChanged)

    Q_PROPERTY(QFont displayLarge READ displayLarge NOTIFY themeChanged)
    Q_PROPERTY(QFont displayMedium READ displayMedium NOTIFY themeChanged)
    Q_PROPERTY(QFont displaySmall READ displaySmall NOTIFY themeChanged)
    Q_PROPERTY(QFont headlineLarge READ headlineLarge NOTIFY themeChanged)
    Q_PROPERTY(QFont headlineMedium READ headlineMedium NOTIFY themeChanged)
    Q_PROPERTY(QFont headlineSmall READ headlineSmall NOTIFY themeChanged)
    Q_PROPERTY(QFont titleLarge READ titleLarge NOTIFY themeChanged)
    Q_PROPERTY(QFont titleMedium READ titleMedium NOTIFY themeChanged)
    Q_PROPERTY(QFont titleSmall READ titleSmall NOTIFY themeChanged)
    Q_PROPERTY(QFont bodyLarge READ bodyLarge NOTIFY themeChanged)
    Q_PROPERTY(QFont bodyMedium READ bodyMedium NOTIFY themeChanged)
    Q_PROPERTY(QFont bodySmall READ bodySmall NOTIFY themeChanged)
    Q_PROPERTY(QFont labelLarge READ labelLarge NOTIFY themeChanged)
    Q_PROPERTY(QFont labelMedium READ labelMedium NOTIFY themeChanged)
    Q_PROPERTY(QFont labelSmall READ labelSmall NOTIFY themeChanged)

public:
    // Repeats TextRoles::Role under this class so that QML can write Theme.BodyLarge. Each value
    // is taken from TextRoles instead of being counted anew, because the same number indexes
    // Typography::styles: DisplayLarge is 0 and LabelSmall is 14 in both. A role added to
    // TextRoles has to be added here too before QML can name it.
    enum Role {
        DisplayLarge = TextRoles::DisplayLarge,
        DisplayMedium = TextRoles::DisplayMedium,
        DisplaySmall = TextRoles::DisplaySmall,
        HeadlineLarge = TextRoles::HeadlineLarge,
        HeadlineMedium = TextRoles::HeadlineMedium,
        HeadlineSmall = TextRoles::HeadlineSmall,
        TitleLarge = TextRoles::TitleLarge,
        TitleMedium = TextRoles::TitleMedium,
        TitleSmall = TextRoles::TitleSmall,
        BodyLarge = TextRoles::BodyLarge,
        BodyMedium = TextRoles::BodyMedium,
        BodySmall = TextRoles::BodySmall,
        LabelLarge = TextRoles::LabelLarge,
        LabelMedium = TextRoles::LabelMedium,
        LabelSmall = TextRoles::LabelSmall,
    };
    // Registers the names with the meta-object system. Without this the enum would exist in C++
    // only, and QML could not look its values up by name.
    Q_ENUM(Role)
    enum Money { MoneyLine, MoneyTotal };
    // Money values overlap with Role values as plain numbers: MoneyTotal and DisplayMedium are
    // both 1. Since moneyFont() and font() both take an int, the compiler cannot tell the two
    // enums apart, so pass Money values to moneyFont() and Role values to font().
    Q_ENUM(Money)

    explicit Theme(QObject* parent = nullptr);
    static Theme* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Hands C++ callers the live member, not a copy. The reference shows later changes of the
    // theme and must not outlive this object.
    const AppTheme& theme() const { return _theme; }

    QColor brandColor() const { return _theme.brandColor; }
    void setBrandColor(const QColor& color);
    QString brandColorText() const;
    // Returned by value, so QML gets a snapshot of the scheme. A binding sees new colours only
    // because themeChanged makes it read the property again.
    ColorScheme colors() const { return _theme.scheme; }
    QColor pageBackground() const { return _theme.pageBackground; }
    QColor hairline() const;
    QColor shadowColor() const;
    QColor disabledColor() const;
    // The two family properties are declared CONSTANT, so QML reads them without watching for
    // changes. They must therefore keep the same value for the life of the object; a family that
    // could change would need a NOTIFY signal instead.
    QString fontFamily() const;
    QString monoFamily() const;
    // QVariantMap is implicitly shared, so this copy is cheap, and a caller who edits the result
    // detaches its own copy and leaves the theme's map alone.
    QVariantMap components() const { return _components; }
    qreal textScale() const { return _textScale; }
    void setTextScale(qreal scale);

    // There is one getter per role because a QML property needs its own READ function. The font is
    // requested from roleFont() on each read, so no cached fonts have to be refreshed when the
    // theme or the text scale changes.
    QFont displayLarge() const { return roleFont(DisplayLarge); }
    QFont displayMedium() const { return roleFont(DisplayMedium); }
    QFont displaySmall() const { return roleFont(DisplaySmall); }
    QFont headlineLarge() const { return roleFont(HeadlineLarge); }
    QFont headlineMedium() const { return roleFont(HeadlineMedium); }
    QFont headlineSmall() const { return roleFont(HeadlineSmall); }
    QFont titleLarge() const { return roleFont(TitleLarge); }
    QFont titleMedium() const { return roleFont(TitleMedium); }
    QFont titleSmall() const { return roleFont(TitleSmall); }
    QFont bodyLarge() const { return roleFont(BodyLarge); }
    QFont bodyMedium() const { return roleFont(BodyMedium); }
    QFont bodySmall() const { return roleFont(BodySmall); }
    QFont labelLarge() const { return roleFont(LabelLarge); }
    QFont labelMedium() const { return roleFont(LabelMedium); }
    QFont labelSmall() const { return roleFont(LabelSmall); }

    // A text role with changes: {weight, letterSpacing, size, scale, tabular}.
    // `scale` replaces the theme's text scale (dense lists pass clampDenseText).
    Q_INVOKABLE QFont font(int role, const QVariantMap& changes = {}) const;
    // The role's line height in logical pixels at the current text scale.
    Q_INVOKABLE qreal lineHeight(int role) const;
    // The invokable functions are plain calls to QML, not properties. A binding that only calls
    // one of them has nothing to watch and is not evaluated again on themeChanged; it must also
    // read a notifying property, for example Theme.textScale, in the same expression.
    Q_INVOKABLE QFont moneyFont(int moneyRole) const;
    // The default of 400 is the regular weight on the 1 to 1000 scale that QFont uses in Qt 6.
    Q_INVOKABLE QFont monoFont(qreal size, int weight = 400) const;
    Q_INVOKABLE QColor alpha(const QColor& color, qreal alpha) const;
    Q_INVOKABLE QVariantMap floatingShadow(const QColor& color) const;

    // Test the result with isValid(). Comparing it with black does not work as a check, because an
    // invalid QColor also reports 0 for red, green and blue.
    Q_INVOKABLE QColor parseBrandColor(const QString& text) const; // invalid colour for none
    Q_INVOKABLE QString formatBrandColor(const QColor& color) const;

    // The layout rules take the window size as arguments instead of looking it up. A binding that
    // passes its window's width therefore depends on that width and is evaluated again when the
    // window is resized.
    Q_INVOKABLE bool isWideLayout(qreal windowWidth) const;
    Q_INVOKABLE qreal detailPaneWidth(qreal windowWidth) const;
    Q_INVOKABLE bool isCompactHeader(qreal windowWidth, qreal windowHeight) const;
    // Takes the scale as an argument and does not change the textScale property. A dense list
    // combines the two, as in Theme.font(role, {scale: Theme.clampDenseText(Theme.textScale)}),
    // and by reading textScale there it also follows later changes of the scale.
    Q_INVOKABLE qreal clampDenseText(qreal textScale) const;
    Q_INVOKABLE qreal sidePaneWidth(qreal windowWidth) const;
    Q_INVOKABLE qreal sheetMaxHeight(qreal windowHeight) const;
    Q_INVOKABLE qreal sheetMaxWidth() const;
    Q_INVOKABLE qreal snackBarWidth(qreal windowWidth) const;

signals:
    // The one change signal for the properties that are not CONSTANT. A directly connected slot or
    // binding calls the getters during the emission, so _theme, _components and _textScale must
    // all hold their new values before it is emitted; otherwise QML would mix old and new parts of
    // the theme.
    void themeChanged();

private:
    // Takes an int instead of Role so that numbers coming from QML and the enum constants used by
    // the getters fit the same signature.
    QFont roleFont(int role) const;

    // Source of the brand colour, the scheme and the page background that the inline getters
    // return. These are read straight from here, so replacing this member changes all of them
    // together.
    AppTheme _theme;
    // Kept as a finished map so that a read of `components` costs a shared copy and not a rebuild.
    // It has to be brought up to date along with _theme, before the signal goes out.
    QVariantMap _components;
    // A factor, where 1.0 leaves the text sizes as they are. It is held outside _theme, so
    // replacing the theme for a new brand colour does not reset the user's scale.
    qreal _textScale = 1.0;
};

} // namespace varnoq
