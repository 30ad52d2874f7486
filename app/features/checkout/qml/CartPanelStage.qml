import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The cart in the narrow layout's panel, as tall as its content.
ColumnLayout {
    id: root

    required property QtObject page
    property real maxListHeight: 400

    spacing: 0
    CartPanelHeader {
        Layout.fillWidth: true
        page: root.page
    }
    OrderContextBar {
        visible: root.page.fnb
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: 8
        page: root.page
    }
    CartLineList {
        id: lines
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, root.maxListHeight)
        shrinkWrap: true
        page: root.page
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: Theme.hairline
    }
    CartSummaryBar {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 10
        Layout.bottomMargin: 16
        page: root.page
    }
}
