import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// Search field, the voided toggle, the day button and the count.
ColumnLayout {
    id: root

    property bool compact: false
    property var history
    signal pickDay()
    signal voidedHidden()

    function focusSearch() {
        search.forceActiveFocus();
        search.selectAll();
    }

    spacing: 8

    Connections {
        target: root.history
        function onQueryReset(text) { search.text = text; }
    }

    Item { visible: root.compact; Layout.preferredHeight: 2; Layout.fillWidth: true }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        spacing: 8

        AppTextField {
            id: search
            objectName: "historySearch"
            Layout.fillWidth: true
            label: root.history.text.searchHint
            text: root.history.query
            inputMethodHints: Qt.ImhNoPredictiveText
            leftPadding: 44
            rightPadding: root.history.query.length > 0 ? 48 : settings.contentPadding
            onTextEdited: root.history.setQuery(text)
            Keys.onEscapePressed: event => { event.accepted = false; }

            VarnoqIcon {
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                icon: "magnifying-glass"
                size: 20
                color: Theme.colors.onSurfaceVariant
            }
            IconButton {
                objectName: "historyClearSearch"
                visible: root.history.query.length > 0
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                iconName: "x"
                tooltip: root.history.text.clearSearch
                onClicked: root.history.clearQuery()
            }
        }

        Rectangle {
            objectName: "historyVoidedToggle"
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            radius: 12
            color: root.history.hideVoided ? Theme.colors.secondaryContainer : "transparent"
            border.width: 1
            border.color: root.history.hideVoided ? Theme.colors.secondaryContainer : Theme.colors.outlineVariant
            IconButton {
                anchors.centerIn: parent
                iconName: "eye-slash"
                iconColor: root.history.hideVoided ? Theme.colors.onSecondaryContainer : Theme.colors.onSurfaceVariant
                tooltip: root.history.hideVoided ? root.history.text.showVoided : root.history.text.hideVoided
                onClicked: {
                    if (root.history.toggleVoided(!root.history.hideVoided))
                        root.voidedHidden();
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.bottomMargin: 8
        spacing: 12

        Rectangle {
            id: dayButton
            objectName: "historyDayButton"
            readonly property bool marked: root.history.dayMarked
            implicitWidth: dayRow.implicitWidth + 24
            implicitHeight: 36
            radius: 18
            color: marked ? Theme.colors.primaryContainer : Theme.colors.surfaceContainerHigh
            Row {
                id: dayRow
                anchors.centerIn: parent
                spacing: 6
                VarnoqIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "calendar"; size: 16
                    color: dayButton.marked ? Theme.colors.onPrimaryContainer : Theme.colors.onSurface
                }
                Text {
                    objectName: "historyDayLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.history.dayLabel
                    font: Theme.font(Theme.LabelLarge, { weight: 600 })
                    color: dayButton.marked ? Theme.colors.onPrimaryContainer : Theme.colors.onSurface
                }
                VarnoqIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "caret-down"; size: 14
                    color: dayButton.marked ? Theme.colors.onPrimaryContainer : Theme.colors.onSurface
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.pickDay()
            }
        }

        Text {
            objectName: "historyCount"
            Layout.fillWidth: true
            visible: text.length > 0
            text: root.history.countText
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
            elide: Text.ElideRight
        }
    }
}
