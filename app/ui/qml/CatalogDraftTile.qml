import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// A product line of the receiving and counting lists: name, stock line
// (red when it warns), the barcode, and a trailing element. `entry` is a
// stocked product: { product: { name, active, barcode }, stock }.
Rectangle {
    id: root

    property var entry
    property alias trailing: trailingSlot.data
    property bool warnWhenZero: false
    property string subtitle
    signal tap()

    readonly property var product: entry ? entry.product : null
    readonly property int stock: entry ? entry.stock : 0
    readonly property bool active: !product || product.active !== false
    readonly property bool warn: stock < 0 || (warnWhenZero && stock === 0)
    readonly property string barcode: product && product.barcode ? product.barcode : ""

    implicitHeight: Math.max(56, column.implicitHeight + 16)
    implicitWidth: 320
    radius: Theme.components.listTile.radius
    color: tapArea.pressed ? Theme.alpha(Theme.colors.onSurface, 0.08)
         : hover.hovered ? Theme.alpha(Theme.colors.onSurface, 0.04) : "transparent"

    HoverHandler { id: hover }
    MouseArea {
        id: tapArea
        anchors.fill: parent
        onClicked: root.tap()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 12
        ColumnLayout {
            id: column
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    Layout.fillWidth: true
                    text: root.product ? root.product.name : ""
                    font: Theme.bodyLarge
                    color: root.active ? Theme.components.listTile.textColor : Theme.colors.onSurfaceVariant
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                StatusPill {
                    visible: root.stock < 0
                    label: Kit.text.stockMinus
                    background: Theme.colors.errorContainer
                    foreground: Theme.colors.onErrorContainer
                }
            }
            Text {
                objectName: "draftSubtitle"
                Layout.fillWidth: true
                textFormat: Text.StyledText
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
                elide: Text.ElideRight
                maximumLineCount: 1
                text: {
                    const esc = s => String(s).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
                    let line = root.active ? "" : esc(Kit.text.inactive) + " · ";
                    const stockText = root.subtitle.length > 0 ? root.subtitle : Kit.text.stock + " " + root.stock;
                    line += root.warn ? "<font color=\"" + Theme.colors.error + "\"><b>" + esc(stockText) + "</b></font>"
                                      : esc(stockText);
                    if (root.barcode.length > 0)
                        line += " · " + esc(root.barcode);
                    return line;
                }
            }
        }
        Item {
            id: trailingSlot
            visible: children.length > 0
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }
}
