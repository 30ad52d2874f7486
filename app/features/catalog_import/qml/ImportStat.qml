import QtQuick
import Varnoq.Ui

// One figure of the summary card: the number in bold, then its caption.
Row {
    id: root

    property int value
    property string label
    property color colour: Theme.colors.onSurface

    spacing: 4
    Text {
        text: root.value
        font: Theme.font(Theme.BodyMedium, { weight: 700 })
        color: root.colour
    }
    Text {
        text: root.label
        font: Theme.bodyMedium
        color: root.colour === Theme.colors.onSurface ? Theme.colors.onSurfaceVariant : root.colour
    }
}
