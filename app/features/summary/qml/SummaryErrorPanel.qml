import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// Stands where the detail panels would be when their queries failed.
Panel {
    id: root

    property var strings: ({})
    signal retry()

    padding: 14
    implicitWidth: 280

    RowLayout {
        width: parent.width
        spacing: 10
        VarnoqIcon { icon: "warning"; size: 20; color: Theme.colors.onSurfaceVariant }
        Text {
            Layout.fillWidth: true
            text: root.strings.errorGeneric || ""
            font: Theme.bodyMedium
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        TextButton {
            objectName: "detailRetry"
            text: root.strings.summaryRetry || ""
            onClicked: root.retry()
        }
    }
}
