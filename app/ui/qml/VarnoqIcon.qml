import QtQuick
import Varnoq.Ui

// One icon of the application, drawn in one colour. `icon` is its name
// (VarnoqIconData). Without a size it takes the size of the nearest
// IconTheme around it, else 24; without a colour that theme's colour, else
// onSurface.
Item {
    id: root

    property string icon
    property real size: NaN
    property color color: "transparent"

    property var _theme: null
    function _findTheme() {
        for (let p = parent; p; p = p.parent) {
            if (p.varnoqIconTheme === true)
                return p;
        }
        return null;
    }
    onParentChanged: _theme = _findTheme()
    Component.onCompleted: _theme = _findTheme()

    readonly property real effectiveSize: !isNaN(size) ? size
                                        : _theme && !isNaN(_theme.size) ? _theme.size : 24
    readonly property color effectiveColor: root.color.a > 0 ? root.color
                                          : _theme && _theme.color.a > 0 ? _theme.color : Theme.colors.onSurface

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
