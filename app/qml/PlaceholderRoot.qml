import QtQuick

// The root page until the application shell takes its place.
Rectangle {
    id: root
    color: "#f7f4ef"

    Column {
        anchors.centerIn: parent
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Varnoq"
            font.pixelSize: 48
            font.weight: Font.Bold
            color: "#1f2a37"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Aplikasi kasir sedang disiapkan"
            font.pixelSize: 18
            color: "#52606d"
        }
    }
}
