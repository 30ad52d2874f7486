import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The column-mapping sheet (inside an AppSheet).
Item {
    id: root

    property var controller
    property var sheet: null
    readonly property var t: controller.text
    property alias flickable: scroller

    implicitHeight: scroller.contentHeight

    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result); }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.implicitHeight + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ColumnLayout {
            id: column
            width: scroller.width
            spacing: 12
            ImportSheetTitle {
                Layout.fillWidth: true
                title: root.t.title
                subtitle: root.controller.fileName
                closeTooltip: root.t.close
                closeName: "importMappingClose"
                onClose: root.controller.close()
            }
            Text {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                text: root.t.intro
                font: Theme.bodyMedium
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 12
                Text {
                    Layout.fillWidth: true
                    text: root.t.header
                    font: Theme.font(Theme.BodyLarge, { weight: 600 })
                    color: Theme.colors.onSurface
                    wrapMode: Text.Wrap
                }
                Switch {
                    objectName: "importHeaderSwitch"
                    checked: root.controller.header
                    onToggled: {
                        root.controller.setHeader(checked);
                        checked = Qt.binding(() => root.controller.header);
                    }
                }
            }
            // A positioner holds these rows: a layout that holds a Repeater's rows
            // directly can still lay out a row after a change of its list destroyed it.
            Column {
                id: fieldColumn
                visible: fieldRows.count > 0
                Layout.fillWidth: true
                spacing: 12
                Repeater {
                    id: fieldRows
                    model: root.controller.fields
                    delegate: ImportMappingField {
                        required property var modelData
                        required property int index
                        x: 20
                        width: fieldColumn.width - 40
                        comboName: "importMappingField" + index
                        label: modelData.label
                        columns: root.controller.columns
                        column: modelData.column
                        taken: modelData.taken
                        unusedLabel: root.t.unused
                        onChosen: c => root.controller.setColumn(index, c)
                    }
                }
            }
            Text {
                objectName: "importMappingError"
                visible: root.controller.errorText.length > 0
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                text: root.controller.errorText
                font: Theme.bodyMedium
                color: Theme.colors.error
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.topMargin: 4
                text: root.t.sample
                font: Theme.font(Theme.TitleSmall, { weight: 600 })
                color: Theme.colors.onSurface
            }
            ImportMappingPreview {
                objectName: "importMappingPreview"
                visible: root.controller.previewVisible
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                labels: root.controller.previewLabels
                rows: root.controller.previewRows
            }
            FilledButton {
                objectName: "importMappingApply"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 4
                text: root.t.apply
                onClicked: root.controller.apply()
            }
        }
    }
}
