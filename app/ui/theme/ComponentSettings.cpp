/*
 * Turns a colour scheme, a page background and the base text styles into the look of the controls,
 * then into a form QML can read. ComponentSettings::of assigns what depends on its arguments plus
 * a few button sizes, and leaves other fields at the defaults in the struct. toVariantMap copies
 * the finished struct into nested maps, using the helpers style and button for fonts and for the
 * button kinds. Theme calls it after each build of the theme and keeps the result, so the maps are
 * a snapshot that has to be made again when the settings change.
 */
#include "ComponentSettings.h"

#include "AppTheme.h"
#include "ColorScheme.h"
#include "Typography.h"

namespace varnoq {

// Starts from a default-constructed value and overwrites field by field, so a field not named here
// keeps its struct default: the card radius stays 16 and its border width 1. A colour that has no
// default and is skipped here stays an invalid QColor.
ComponentSettings ComponentSettings::of(const ColorScheme& s, const QColor& pageBackground, const Typography& base)
{
    // One hairline colour serves dividers, cards, inputs, outlined buttons, chips and dialogs, so
    // their edges match. Theme::hairline asks the same function, which keeps lines drawn with it
    // in step with these.
    const QColor hairline = hairlineOf(s);
    ComponentSettings c;

    c.divider.color = hairline;

    c.appBar.background = pageBackground;
    // withWeight returns a changed copy, so the style in base keeps its own weight for other users
    // of the role.
    c.appBar.titleStyle = base[TextRoles::TitleMedium].withWeight(600);
    c.appBar.titleColor = s.onSurface;

    c.card.color = s.surface;
    c.card.borderColor = hairline;

    c.textInput.fill = s.surfaceContainerLowest;
    c.textInput.borderColor = hairline;
    c.textInput.focusedBorderColor = s.primary;

    // Raises the struct's minimum of 0 to 48 by 48 logical pixels. Foreground and border width are
    // left alone, so the filled button keeps an invalid foreground, meaning its kind's own, and
    // has no border.
    c.filledButton.minWidth = 48;
    c.filledButton.minHeight = 48;

    c.outlinedButton.minWidth = 48;
    c.outlinedButton.minHeight = 48;
    c.outlinedButton.foreground = s.onSurface;
    c.outlinedButton.borderColor = hairline;
    // Needed for the border to show at all: the button default is 0, which means no border
    // whatever borderColor says.
    c.outlinedButton.borderWidth = 1;

    c.textButton.radius = 10;

    c.listTile.iconColor = s.onSurfaceVariant;
    c.listTile.textColor = s.onSurface;

    // An unselected chip keeps the transparent default background, so selection shows as a fill, a
    // heavier label (600 against 500) and the onSurface text colour; showCheckmark stays false.
    c.chip.selectedColor = s.surfaceContainerHighest;
    c.chip.borderColor = hairline;
    c.chip.labelStyle = base[TextRoles::LabelLarge].withWeight(500);
    c.chip.labelColor = s.onSurfaceVariant;
    c.chip.selectedLabelStyle = base[TextRoles::LabelLarge].withWeight(600);
    c.chip.selectedLabelColor = s.onSurface;

    c.navigationRail.background = s.surface;
    c.navigationRail.labelStyle = base[TextRoles::LabelMedium];
    c.navigationRail.labelColor = s.onSurfaceVariant;
    c.navigationRail.selectedLabelStyle = base[TextRoles::LabelMedium].withWeight(600);
    c.navigationRail.selectedLabelColor = s.primary;
    c.navigationRail.iconColor = s.onSurfaceVariant;
    // The selected icon uses the on-colour that belongs to the indicator's primaryContainer, while
    // the selected label uses primary. Change the icon and indicator colours as a pair to keep the
    // icon readable.
    c.navigationRail.selectedIconColor = s.onPrimaryContainer;
    c.navigationRail.indicatorColor = s.primaryContainer;

    c.navigationBar.background = s.surface;
    c.navigationBar.indicatorColor = s.primaryContainer;
    c.navigationBar.labelStyle = base[TextRoles::LabelMedium].withWeight(500);
    c.navigationBar.labelColor = s.onSurfaceVariant;
    c.navigationBar.selectedLabelStyle = base[TextRoles::LabelMedium].withWeight(600);
    c.navigationBar.selectedLabelColor = s.primary;

    c.bottomSheet.background = s.surface;
    c.bottomSheet.modalBackground = s.surface;
    // Black at 35 %: 0.35 * 255 is 89.25, rounded to an alpha of 89, because this QColor
    // constructor takes whole channels from 0 to 255.
    c.bottomSheet.barrier = QColor(0, 0, 0, qRound(0.35 * 255));
    c.bottomSheet.dragHandleColor = s.outlineVariant;

    c.dialog.background = s.surface;
    c.dialog.borderColor = hairline;

    // Background and content come from the inverse pair of the scheme, so both have to change
    // together for the text to stay legible.
    c.snackBar.background = s.inverseSurface;
    c.snackBar.contentStyle = base[TextRoles::BodyMedium];
    c.snackBar.contentColor = s.onInverseSurface;

    c.progress.color = s.primary;
    c.progress.linearTrackColor = s.surfaceContainerHigh;
    return c;
}

namespace {

// Hands a text style to QML as a QFont. The font carries no line height, so TextStyle::height does
// not travel with it, and the size is the unscaled one, since Theme applies its text scale in its
// own font methods.
QVariant style(const TextStyle& s)
{
    return QVariant::fromValue(s.font());
}

// Shared by the three button kinds, so they have the same keys. An invalid foreground still gets
// its key, so a reader has to test the colour's validity and not whether the key exists.
QVariantMap button(const ComponentSettings::Button& b)
{
    return {{QStringLiteral("minWidth"), b.minWidth},
            {QStringLiteral("minHeight"), b.minHeight},
            {QStringLiteral("radius"), b.radius},
            {QStringLiteral("labelWeight"), b.labelWeight},
            {QStringLiteral("foreground"), b.foreground},
            {QStringLiteral("borderColor"), b.borderColor},
            {QStringLiteral("borderWidth"), b.borderWidth}};
}

} // namespace

// Writes the entries by hand, so a field added to a struct is absent from the map until it gets a
// line here. The keys are the contract with QML: a misspelt or renamed key reads as undefined
// there instead of failing to compile. Text styles change name on the way; titleStyle, for
// example, becomes titleFont.
QVariantMap ComponentSettings::toVariantMap() const
{
    QVariantMap m;
    m[QStringLiteral("divider")] = QVariantMap{{QStringLiteral("color"), divider.color},
                                               {QStringLiteral("thickness"), divider.thickness},
                                               {QStringLiteral("space"), divider.space}};
    m[QStringLiteral("appBar")] = QVariantMap{{QStringLiteral("background"), appBar.background},
                                              {QStringLiteral("elevation"), appBar.elevation},
                                              {QStringLiteral("centerTitle"), appBar.centerTitle},
                                              {QStringLiteral("titleSpacing"), appBar.titleSpacing},
                                              {QStringLiteral("titleFont"), style(appBar.titleStyle)},
                                              {QStringLiteral("titleColor"), appBar.titleColor}};
    m[QStringLiteral("card")] = QVariantMap{{QStringLiteral("color"), card.color},
                                            {QStringLiteral("radius"), card.radius},
                                            {QStringLiteral("margin"), card.margin},
                                            {QStringLiteral("borderColor"), card.borderColor},
                                            {QStringLiteral("borderWidth"), card.borderWidth}};
    m[QStringLiteral("textInput")] = QVariantMap{{QStringLiteral("fill"), textInput.fill},
                                                 {QStringLiteral("contentPadding"), textInput.contentPadding},
                                                 {QStringLiteral("radius"), textInput.radius},
                                                 {QStringLiteral("borderColor"), textInput.borderColor},
                                                 {QStringLiteral("borderWidth"), textInput.borderWidth},
                                                 {QStringLiteral("focusedBorderColor"), textInput.focusedBorderColor},
                                                 {QStringLiteral("focusedBorderWidth"), textInput.focusedBorderWidth}};
    m[QStringLiteral("filledButton")] = button(filledButton);
    m[QStringLiteral("outlinedButton")] = button(outlinedButton);
    m[QStringLiteral("textButton")] = button(textButton);
    m[QStringLiteral("listTile")] = QVariantMap{{QStringLiteral("radius"), listTile.radius},
                                                {QStringLiteral("iconColor"), listTile.iconColor},
                                                {QStringLiteral("textColor"), listTile.textColor},
                                                {QStringLiteral("minVerticalPadding"), listTile.minVerticalPadding}};
    m[QStringLiteral("chip")] = QVariantMap{{QStringLiteral("background"), chip.background},
                                            {QStringLiteral("selectedColor"), chip.selectedColor},
                                            {QStringLiteral("showCheckmark"), chip.showCheckmark},
                                            {QStringLiteral("paddingHorizontal"), chip.paddingHorizontal},
                                            {QStringLiteral("paddingVertical"), chip.paddingVertical},
                                            {QStringLiteral("borderColor"), chip.borderColor},
                                            {QStringLiteral("borderWidth"), chip.borderWidth},
                                            {QStringLiteral("radius"), chip.radius},
                                            {QStringLiteral("labelFont"), style(chip.labelStyle)},
                                            {QStringLiteral("labelColor"), chip.labelColor},
                                            {QStringLiteral("selectedLabelFont"), style(chip.selectedLabelStyle)},
                                            {QStringLiteral("selectedLabelColor"), chip.selectedLabelColor}};
    m[QStringLiteral("navigationRail")] = QVariantMap{
        {QStringLiteral("background"), navigationRail.background},
        {QStringLiteral("labelFont"), style(navigationRail.labelStyle)},
        {QStringLiteral("labelColor"), navigationRail.labelColor},
        {QStringLiteral("selectedLabelFont"), style(navigationRail.selectedLabelStyle)},
        {QStringLiteral("selectedLabelColor"), navigationRail.selectedLabelColor},
        {QStringLiteral("iconColor"), navigationRail.iconColor},
        {QStringLiteral("selectedIconColor"), navigationRail.selectedIconColor},
        {QStringLiteral("indicatorColor"), navigationRail.indicatorColor},
        {QStringLiteral("indicatorRadius"), navigationRail.indicatorRadius}};
    m[QStringLiteral("navigationBar")] = QVariantMap{
        {QStringLiteral("height"), navigationBar.height},
        {QStringLiteral("background"), navigationBar.background},
        {QStringLiteral("indicatorColor"), navigationBar.indicatorColor},
        {QStringLiteral("labelFont"), style(navigationBar.labelStyle)},
        {QStringLiteral("labelColor"), navigationBar.labelColor},
        {QStringLiteral("selectedLabelFont"), style(navigationBar.selectedLabelStyle)},
        {QStringLiteral("selectedLabelColor"), navigationBar.selectedLabelColor}};
    // One background goes out for the sheet; modalBackground, which of sets to the same surface
    // colour, stays in the struct.
    m[QStringLiteral("bottomSheet")] = QVariantMap{{QStringLiteral("background"), bottomSheet.background},
                                                   {QStringLiteral("barrier"), bottomSheet.barrier},
                                                   {QStringLiteral("topRadius"), bottomSheet.topRadius},
                                                   {QStringLiteral("showDragHandle"), bottomSheet.showDragHandle},
                                                   {QStringLiteral("dragHandleColor"), bottomSheet.dragHandleColor}};
    m[QStringLiteral("dialog")] = QVariantMap{{QStringLiteral("background"), dialog.background},
                                              {QStringLiteral("radius"), dialog.radius},
                                              {QStringLiteral("borderColor"), dialog.borderColor},
                                              {QStringLiteral("borderWidth"), dialog.borderWidth}};
    m[QStringLiteral("snackBar")] = QVariantMap{{QStringLiteral("background"), snackBar.background},
                                                {QStringLiteral("contentFont"), style(snackBar.contentStyle)},
                                                {QStringLiteral("contentColor"), snackBar.contentColor},
                                                {QStringLiteral("radius"), snackBar.radius},
                                                {QStringLiteral("floating"), snackBar.floating}};
    m[QStringLiteral("progress")] = QVariantMap{{QStringLiteral("color"), progress.color},
                                                {QStringLiteral("linearTrackColor"), progress.linearTrackColor}};
    return m;
}

} // namespace varnoq
