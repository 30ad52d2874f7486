import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The report of the last scan over the scanner's panel: a known product with
// its count (cart) or its state (count), or a code that matched nothing.
// Each new scan (`seq`) enters anew; it takes no pointers.
Item {
    id: root

    property var flash
    property int seq: 0
    readonly property bool shown: !!flash

    implicitHeight: card.implicitHeight
    height: implicitHeight
    enabled: false
    opacity: shown ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: Motion.duration(130) } }

    onSeqChanged: if (shown) enter.restart()
    SequentialAnimation {
        id: enter
        NumberAnimation { target: card; property: "scale"; from: 0.96; to: 1; duration: Motion.duration(130); easing.type: Easing.OutCubic }
    }

    Rectangle {
        id: card
        width: parent.width
        implicitHeight: row.implicitHeight + 24
        radius: 12
        color: root.flash && root.flash.unknown ? Theme.colors.errorContainer : Theme.colors.primaryContainer
        layer.enabled: false

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: 12
            spacing: 10
            readonly property color ink: root.flash && root.flash.unknown ? Theme.colors.onErrorContainer : Theme.colors.onPrimaryContainer
            VarnoqIcon {
                icon: root.flash && root.flash.unknown ? "warning-circle" : "check-circle"
                size: 22
                color: row.ink
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "bannerTitle"
                    Layout.fillWidth: true
                    text: !root.flash ? "" : root.flash.unknown ? root.flash.detail : root.flash.name
                    color: row.ink
                    font: root.flash && root.flash.unknown ? Theme.bodyMedium : Theme.font(Theme.BodyLarge, { weight: 600 })
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "bannerDetail"
                    visible: !!root.flash && !root.flash.unknown && root.flash.counting
                    text: root.flash ? root.flash.detail : ""
                    color: row.ink
                    font: Theme.bodySmall
                }
            }
            Row {
                visible: !!root.flash && !root.flash.unknown && !root.flash.counting
                spacing: 4
                Accessible.name: root.flash ? root.flash.inCart : ""
                Text {
                    objectName: "bannerCount"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.flash ? root.flash.count : ""
                    color: row.ink
                    font: Theme.font(Theme.TitleMedium, { weight: 700 })
                }
                VarnoqIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "shopping-bag"
                    size: 18
                    color: row.ink
                }
            }
        }
    }
}
