import QtQuick

// The icon size and colour for the icons inside it: a VarnoqIcon without its
// own size or colour takes those of the nearest IconTheme above it.
Item {
    readonly property bool varnoqIconTheme: true
    property real size: NaN
    property color color: "transparent"

    default property alias content: body.data
    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    Item {
        id: body
        anchors.fill: parent
    }
}
