import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The strip above the tabs while the demo store runs, and the way out of it.
Rectangle {
    id: root
    objectName: "demoBanner"
    readonly property QtObject controller: shell.createDemoBanner(root)
    readonly property var t: shell.strings

    color: Theme.colors.tertiaryContainer
    implicitHeight: row.implicitHeight + 20
    height: implicitHeight

    function exit() {
        dialog.open();
    }

    Row {
        id: row
        x: 16
        y: 10
        width: parent.width - 16 - 8
        spacing: 10
        VarnoqIcon {
            anchors.verticalCenter: parent.verticalCenter
            icon: "flask"
            size: 20
            color: Theme.colors.onTertiaryContainer
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 20 - 10 - 8 - exitButton.width - 8
            Text {
                width: parent.width
                text: root.t.demoBannerTitle
                font: Theme.font(Theme.LabelLarge, { weight: 700 })
                color: Theme.colors.onTertiaryContainer
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: root.t.demoBannerBody
                font: Theme.bodySmall
                color: Theme.colors.onTertiaryContainer
                wrapMode: Text.WordWrap
            }
        }
        Item { width: 8; height: 1 }
        TextButton {
            id: exitButton
            objectName: "demoExit"
            anchors.verticalCenter: parent.verticalCenter
            text: root.t.demoBannerExit
            labelColor: Theme.colors.onTertiaryContainer
            enabled: !root.controller.busy
            onClicked: root.exit()
        }
    }

    DemoExitDialog {
        id: dialog
        onAnswered: result => root.controller.exitAnswered(result)
    }
}
