import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The five best sellers and "Lihat semua" when there are more.
SummaryPanel {
    id: root

    property var products: ({})
    property var strings: ({})
    signal seeAll()

    title: strings.summaryTopProducts || ""
    subtitle: products.subtitle || ""

    BusyIndicator {
        visible: root.products.loading === true
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 24
        Layout.preferredHeight: 24
        running: visible
    }
    Text {
        visible: root.products.empty === true
        Layout.fillWidth: true
        Layout.topMargin: 6
        text: root.strings.summaryNoItems || ""
        font: Theme.bodySmall
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    Repeater {
        model: root.products.rows || []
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
        visible: root.products.more === true
        Layout.alignment: Qt.AlignRight
        text: root.strings.summarySeeAll || ""
        onClicked: root.seeAll()
    }
}
