import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The five best sellers and "Lihat semua" when there are more.
SummaryPanel {
    id: root

    property var top: ({})
    property var strings: ({})
    signal seeAll()

    title: strings.summaryTopProducts || ""
    subtitle: top.subtitle || ""

    BusyIndicator {
        visible: root.top.loading === true
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 24
        Layout.preferredHeight: 24
        running: visible
    }
    Text {
        visible: root.top.empty === true
        Layout.fillWidth: true
        Layout.topMargin: 6
        text: root.strings.summaryNoItems || ""
        font: Theme.bodySmall
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    Repeater {
        model: root.top.rows || []
        delegate: ColumnLayout {
            required property var modelData
            required property int index
            Layout.fillWidth: true
            spacing: 0
            Rectangle { visible: index > 0; Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.hairline }
            SummaryTopProductRow { Layout.fillWidth: true; row: modelData }
        }
    }
    TextButton {
        objectName: "topSeeAll"
        visible: root.top.more === true
        Layout.alignment: Qt.AlignRight
        text: root.strings.summarySeeAll || ""
        onClicked: root.seeAll()
    }
}
