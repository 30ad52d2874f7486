import QtQuick
import Varnoq.Ui

// A rounded note: normal (light surface, outline, brand icon) or error
// (error container colours, no border); icon beside or above the texts.
Rectangle {
    id: root

    property string icon
    property string title
    property string text
    property bool error: false
    property bool centred: false

    readonly property color ink: error ? Theme.colors.onErrorContainer : Theme.colors.onSurface
    readonly property color muted: error ? Theme.colors.onErrorContainer : Theme.colors.onSurfaceVariant

    implicitHeight: (centred ? stacked.implicitHeight : beside.implicitHeight) + 28
    radius: 16
    color: error ? Theme.colors.errorContainer : Theme.colors.surfaceContainerLow
    border.width: error ? 0 : 1
    border.color: Theme.colors.outlineVariant

    Column {
        id: stacked
        visible: root.centred
        x: 16
        y: 14
        width: root.width - 32
        spacing: 6
        VarnoqIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            icon: root.icon
            size: 22
            color: root.error ? root.ink : Theme.colors.primary
        }
        Text {
            width: parent.width
            text: root.title
            font: Theme.font(Theme.TitleSmall, { weight: 600 })
            color: root.ink
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            width: parent.width
            text: root.text
            font: Theme.bodySmall
            color: root.muted
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
    Row {
        id: beside
        visible: !root.centred
        x: 16
        y: 14
        width: root.width - 32
        spacing: 12
        VarnoqIcon {
            icon: root.icon
            size: 22
            color: root.error ? root.ink : Theme.colors.primary
        }
        Column {
            width: parent.width - 34
            spacing: 4
            Text {
                width: parent.width
                text: root.title
                font: Theme.font(Theme.TitleSmall, { weight: 600 })
                color: root.ink
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: root.text
                font: Theme.bodySmall
                color: root.muted
                wrapMode: Text.Wrap
            }
        }
    }
}
