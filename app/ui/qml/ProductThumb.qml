import QtQuick
import Varnoq.Ui

// A product's thumbnail: its photo when it has one, else (and while the photo
// loads) a letter tile of its name. Sold-out products show the tile in grey
// or the photo at 55 % opacity. `product` is a product row ({ name, imageFile }).
Item {
    id: root

    property var product
    property real radius: 12
    property bool soldOut: false
    property var letterFont
    property Component placeholder

    readonly property string imageFile: product && product.imageFile ? product.imageFile : ""
    readonly property string name: product ? product.name || "" : ""

    implicitWidth: 44
    implicitHeight: 44

    Component {
        id: letterTile
        Rectangle {
            objectName: "thumbLetterTile"
            radius: root.radius
            color: root.soldOut ? Theme.colors.surfaceContainerHighest : Theme.colors.primaryContainer
            Text {
                anchors.centerIn: parent
                text: Kit.monogramLetter(root.name, "")
                font: root.letterFont ? Theme.font(Theme.TitleMedium, { weight: 700, size: root.letterFont.pixelSize })
                                      : Theme.font(Theme.TitleMedium, { weight: 700 })
                color: root.soldOut ? Theme.colors.onSurfaceVariant : Theme.colors.onPrimaryContainer
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.imageFile.length === 0
        sourceComponent: root.placeholder || letterTile
    }
    ProductImage {
        visible: root.imageFile.length > 0
        imageKey: root.imageFile
        size: root.width
        imageHeight: root.height
        radius: root.radius
        placeholder: root.placeholder || letterTile
        opacity: root.soldOut ? 0.55 : 1
    }
}
