import QtQuick
import Varnoq.Ui

// The welcome text: title, what the account is for, and the safety line.
Column {
    id: root

    property var t
    property bool centred: false

    readonly property int align: centred ? Text.AlignHCenter : Text.AlignLeft

    spacing: 10

    Text {
        width: parent.width
        text: root.t.onboardingWelcomeTitle
        font: Theme.font(Theme.HeadlineSmall, { weight: 700 })
        color: Theme.colors.onSurface
        wrapMode: Text.Wrap
        horizontalAlignment: root.align
    }
    Text {
        width: parent.width
        text: root.t.onboardingWelcomeBody
        font: Theme.bodyMedium
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
        horizontalAlignment: root.align
        lineHeight: 1.15
    }
    Item {
        width: parent.width
        height: safeRow.implicitHeight
        Row {
            id: safeRow
            x: root.centred ? (parent.width - width) / 2 : 0
            width: Math.min(implicitWidth, parent.width)
            spacing: 8
            VarnoqIcon {
                anchors.verticalCenter: parent.verticalCenter
                icon: "lock"
                size: 16
                color: Theme.colors.primary
            }
            Text {
                width: Math.min(implicitWidth, root.width - 24)
                text: root.t.onboardingWelcomeSafe
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
    }
}
