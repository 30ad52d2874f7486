import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// One sale of the list: time, receipt number, total, who/how/how many,
// queue and void pills, the not-yet-synced mark.
Rectangle {
    id: root

    property var sale
    property string voidedLabel
    property string pendingTip
    signal tapped()

    implicitHeight: 64
    color: root.sale.selected ? Theme.alpha(Theme.colors.primary, 0.1) : "transparent"
    Behavior on color { ColorAnimation { duration: 200 } }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 16
        spacing: 12

        Text {
            Layout.preferredWidth: 46
            text: root.sale.time
            font: Theme.font(Theme.TitleSmall, { weight: 700 })
            color: Theme.colors.onSurface
            horizontalAlignment: Text.AlignRight
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    Layout.fillWidth: true
                    text: root.sale.receiptNo
                    font: Theme.bodyMedium
                    color: Theme.colors.onSurface
                    elide: Text.ElideRight
                }
                Text {
                    id: totalText
                    objectName: "saleTotal"
                    text: root.sale.total
                    font: Theme.font(Theme.BodyLarge, { weight: 600, tabular: true })
                    color: root.sale.voided ? Theme.colors.onSurfaceVariant : Theme.colors.onSurface
                    Rectangle {
                        objectName: "saleTotalStrike"
                        visible: root.sale.voided
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 1.5
                        color: Theme.colors.onSurfaceVariant
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    Layout.fillWidth: true
                    text: root.sale.meta
                    font: Theme.bodySmall
                    color: Theme.colors.onSurfaceVariant
                    elide: Text.ElideRight
                }
                StatusPill {
                    visible: root.sale.queue.length > 0
                    label: root.sale.queue
                    background: Theme.colors.primaryContainer
                    foreground: Theme.colors.onPrimaryContainer
                }
                StatusPill {
                    objectName: "saleVoidedPill"
                    visible: root.sale.voided
                    label: root.voidedLabel
                    background: Theme.colors.errorContainer
                    foreground: Theme.colors.onErrorContainer
                }
                VarnoqIcon {
                    visible: root.sale.pending
                    icon: "cloud-arrow-up"
                    size: 15
                    color: Theme.colors.onSurfaceVariant
                    HoverHandler { id: pendingHover }
                    ToolTip.visible: pendingHover.hovered
                    ToolTip.text: root.pendingTip
                }
            }
        }
    }
}
