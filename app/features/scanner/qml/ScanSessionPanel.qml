import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The running list of a scan session: a heading with the counts, then one
// row per distinct code (at most 198 high, scrolling beyond).
Rectangle {
    id: root

    property QtObject controller

    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: Theme.colors.surfaceContainerHigh

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            VarnoqIcon { icon: "qr-code"; size: 18; color: Theme.colors.onSurfaceVariant }
            Text {
                objectName: "sessionHeading"
                Layout.fillWidth: true
                text: root.controller ? root.controller.heading : ""
                color: root.controller && root.controller.hasCodes ? Theme.colors.onSurface : Theme.colors.onSurfaceVariant
                font: root.controller && root.controller.hasCodes ? Theme.font(Theme.BodyMedium, { weight: 600 }) : Theme.bodyMedium
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        ListView {
            id: list
            objectName: "sessionRows"
            visible: count > 0
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 198)
            clip: true
            spacing: 6
            boundsBehavior: Flickable.StopAtBounds
            model: root.controller ? root.controller.rows : []
            delegate: ScanSessionRow {
                required property var modelData
                required property int index
                objectName: "sessionRow_" + index
                width: ListView.view.width
                title: modelData.title
                code: modelData.code
                count: modelData.count
                counting: root.controller.counting
                texts: root.controller.text
                onAdd: root.controller.record(modelData.code)
                onRemove: root.controller.removeOne(modelData.code)
            }
        }
    }
}
