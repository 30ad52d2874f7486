/*
 * Describes the look of the common controls as one value: a nested struct for each control and a
 * member to hold it, with the three button kinds sharing one type. Sizes and flags that don't
 * depend on the scheme have their defaults here, while text styles and many colours are left for
 * of to fill. toVariantMap turns a filled value into maps for QML. A default-constructed value is
 * therefore incomplete; start from of.
 */
#pragma once

#include "TextStyle.h"

#include <QColor>
#include <QVariantMap>

namespace varnoq {

// Forward declarations are enough, since of takes both by reference; TextStyle is held by value
// and needs its full header.
struct ColorScheme;
struct Typography;

// How the theme dresses the common controls. Radii, sizes and paddings in
// logical pixels; a border of width 0 is no border.
struct ComponentSettings {
    struct Divider {
        QColor color;
        qreal thickness = 1;
        qreal space = 1;
    };
    struct AppBar {
        QColor background;
        qreal elevation = 0;
        qreal scrolledUnderElevation = 0;
        // Qt::transparent is a valid colour with alpha 0, unlike a default-constructed QColor,
        // which is invalid. The difference matters to code that tests isValid().
        QColor surfaceTint = Qt::transparent;
        bool centerTitle = false;
        qreal titleSpacing = 20;
        TextStyle titleStyle;
        QColor titleColor;
    };
    struct Card {
        QColor color;
        QColor surfaceTint = Qt::transparent;
        qreal elevation = 0;
        qreal margin = 0;
        bool antiAliasedClip = true;
        qreal radius = 16;
        QColor borderColor;
        qreal borderWidth = 1;
    };
    struct TextInput {
        QColor fill;
        qreal contentPadding = 14;
        qreal radius = 12;
        QColor borderColor;
        qreal borderWidth = 1;
        QColor focusedBorderColor;
        // Wider than the resting border, so focus shows by width as well as by colour.
        qreal focusedBorderWidth = 1.4;
    };
    struct Button {
        // 0 sets no minimum; of raises it to 48 for filled and outlined buttons and leaves text
        // buttons at 0.
        qreal minWidth = 0;
        qreal minHeight = 0;
        qreal radius = 12;
        int labelWeight = 600;
        QColor foreground; // invalid: the button kind's own
        QColor borderColor;
        qreal borderWidth = 0;
    };
    struct ListTile {
        qreal radius = 10;
        QColor iconColor;
        QColor textColor;
        qreal minVerticalPadding = 10;
    };
    struct Chip {
        QColor background = Qt::transparent;
        QColor surfaceTint = Qt::transparent;
        QColor selectedColor;
        bool showCheckmark = false;
        qreal paddingHorizontal = 10;
        qreal paddingVertical = 2;
        QColor borderColor;
        qreal borderWidth = 1;
        // Far more than half a chip's height, so where the radius is limited to half the shorter
        // side, as QML's Rectangle does, the ends become half circles.
        qreal radius = 999;
        TextStyle labelStyle;
        QColor labelColor;
        TextStyle selectedLabelStyle;
        QColor selectedLabelColor;
    };
    struct NavigationRail {
        QColor background;
        TextStyle labelStyle;
        QColor labelColor;
        TextStyle selectedLabelStyle;
        QColor selectedLabelColor;
        QColor iconColor;
        QColor selectedIconColor;
        QColor indicatorColor;
        qreal indicatorRadius = 12;
    };
    struct NavigationBar {
        qreal height = 68;
        QColor background;
        qreal elevation = 0;
        QColor surfaceTint = Qt::transparent;
        QColor indicatorColor;
        TextStyle labelStyle;
        QColor labelColor;
        TextStyle selectedLabelStyle;
        QColor selectedLabelColor;
    };
    struct BottomSheet {
        QColor background;
        QColor modalBackground;
        QColor surfaceTint = Qt::transparent;
        // Translucent once filled by of: the alpha is part of the colour.
        QColor barrier;
        qreal topRadius = 20;
        bool showDragHandle = true;
        QColor dragHandleColor;
    };
    struct Dialog {
        QColor background;
        qreal elevation = 0;
        QColor surfaceTint = Qt::transparent;
        qreal radius = 20;
        QColor borderColor;
        qreal borderWidth = 1;
    };
    struct SnackBar {
        QColor background;
        TextStyle contentStyle;
        QColor contentColor;
        qreal radius = 10;
        bool floating = true;
    };
    struct Progress {
        QColor color;
        QColor linearTrackColor;
    };

    Divider divider;
    AppBar appBar;
    Card card;
    TextInput textInput;
    Button filledButton;
    Button outlinedButton;
    Button textButton;
    ListTile listTile;
    Chip chip;
    NavigationRail navigationRail;
    NavigationBar navigationBar;
    BottomSheet bottomSheet;
    Dialog dialog;
    SnackBar snackBar;
    Progress progress;

    // The settings of the theme for a scheme, page background and the base text roles.
    static ComponentSettings of(const ColorScheme& scheme, const QColor& pageBackground, const Typography& base);

    // The same settings as nested maps (component -> setting -> value) for QML;
    // text styles appear as fonts.
    QVariantMap toVariantMap() const;
};

} // namespace varnoq
