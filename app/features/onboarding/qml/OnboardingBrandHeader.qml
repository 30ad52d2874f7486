import QtQuick
import Varnoq.Ui

// The welcome step's header: the brand image, "SELAMAT DATANG", the app's
// name and its tagline (each on one line, cut with an ellipsis).
Row {
    id: root

    property var t

    spacing: 14

    Image {
        id: brand
        anchors.verticalCenter: parent.verticalCenter
        width: 52
        height: 52
        source: "qrc:/varnoq/features/onboarding/assets/brand.png"
        sourceSize: Qt.size(104, 104)
        smooth: true
        Accessible.ignored: true
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - brand.width - root.spacing
        spacing: 2
        Text {
            width: parent.width
            text: root.t.onboardingWelcome.toUpperCase()
            font: Theme.font(Theme.LabelSmall, { weight: 600, letterSpacing: 1.4 })
            color: Theme.colors.onSurfaceVariant
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: root.t.shellAppTitle
            font: Theme.font(Theme.HeadlineSmall, { weight: 700 })
            color: Theme.colors.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            width: parent.width
            text: root.t.onboardingTagline
            font: Theme.bodyMedium
            color: Theme.colors.onSurfaceVariant
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
