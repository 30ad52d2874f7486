import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The first pull after joining a store: what is loading, a running bar and,
// when the sync failed, its reason with "Coba lagi".
Rectangle {
    id: root
    objectName: "prepareDataScreen"
    color: Theme.pageBackground

    readonly property QtObject page: shell.createController("PrepareDataScreen", root)
    readonly property var t: shell.strings

    Component.onCompleted: page.start()

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, column.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(460, parent.width - 48)
            x: (parent.width - width) / 2
            y: Math.max(24, (parent.height - implicitHeight) / 2)
            spacing: 12

            VarnoqIcon {
                icon: "download-simple"
                size: 44
                color: Theme.colors.primary
            }
            Text {
                width: parent.width
                text: root.t.prepareDataTitle
                font: Theme.font(Theme.HeadlineSmall, { weight: 700 })
                color: Theme.colors.onSurface
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: root.t.prepareDataBody
                font: Theme.bodyMedium
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            ProgressBar {
                objectName: "prepareDataProgress"
                width: parent.width
                indeterminate: true
                topPadding: 8
            }
            Text {
                objectName: "prepareDataError"
                visible: root.page.failed
                width: parent.width
                text: root.page.errorText
                font: Theme.bodySmall
                color: Theme.colors.error
                wrapMode: Text.Wrap
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
            OutlinedButton {
                objectName: "prepareDataRetry"
                visible: root.page.failed
                text: root.t.prepareDataRetry
                onClicked: root.page.start()
            }
        }
    }
}
