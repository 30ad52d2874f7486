import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The mapping line at the top of the review list: how many columns were
// recognised and ignored, and "Ubah pemetaan".
Item {
    id: root

    property string summary
    property string editLabel
    property bool enabled: true
    signal edit()

    implicitHeight: 52

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 12
        spacing: 10
        VarnoqIcon { icon: "table"; size: 20; color: Theme.colors.onSurfaceVariant }
        Text {
            objectName: "importMappingSummary"
            Layout.fillWidth: true
            text: root.summary
            font: Theme.bodyMedium
            color: Theme.colors.onSurface
            elide: Text.ElideRight
        }
        TextButton {
            objectName: "importEditMapping"
            enabled: root.enabled
            text: root.editLabel
            onClicked: root.edit()
        }
    }
}
