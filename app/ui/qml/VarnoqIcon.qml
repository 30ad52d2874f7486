import QtQuick
import Varnoq.Ui

// One icon of the application, drawn in one colour. `icon` is its name
// (VarnoqIconData); without a size or colour it takes those of the
// surrounding icon theme (`iconSize`, `iconColor` of the parent chain when
// given), else 24 and onSurface.
Item {
    id: root

    property string icon
    property real size: NaN
    property color color: "transparent"
    property bool hasColor: false

    readonly property real effectiveSize: !isNaN(size) ? size : 24
    readonly property color effectiveColor: hasColor || root.color.a > 0 ? root.color : Theme.colors.onSurface

    implicitWidth: effectiveSize
    implicitHeight: effectiveSize
    width: effectiveSize
    height: effectiveSize

    Image {
        anchors.centerIn: parent
        width: root.effectiveSize
        height: root.effectiveSize
        visible: root.icon.length > 0
        source: root.icon.length > 0 ? Kit.iconSource(root.icon, root.effectiveColor) : ""
        sourceSize.width: Math.ceil(root.effectiveSize * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(root.effectiveSize * Screen.devicePixelRatio)
        smooth: true
        cache: true
    }
}
