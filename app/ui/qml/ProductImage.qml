import QtQuick
import Varnoq.Ui

// A product photo from the product image store, decoded at a width bucket of
// 64 px and painted with cover fit in a rounded rectangle; `placeholder`
// stays on screen while there is no picture (none yet, missing, unreadable).
Item {
    id: root

    property string imageKey
    property real size: 44
    property real imageHeight: 0
    property real radius: 0
    property Component placeholder

    width: size
    height: imageHeight > 0 ? imageHeight : size
    implicitWidth: width
    implicitHeight: height

    Loader {
        anchors.fill: parent
        active: !view.ready && root.placeholder !== null
        sourceComponent: root.placeholder
    }
    ProductImageView {
        id: view
        anchors.fill: parent
        imageKey: root.imageKey
        size: root.size
        radius: root.radius
    }
}
