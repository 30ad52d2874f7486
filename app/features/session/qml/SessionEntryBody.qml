import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The people list and the PIN stage, one at a time, in one card.
Item {
    id: root

    property var page
    property bool showChange: true
    // The most the body may take; the people list scrolls beyond it.
    property real maxHeight: 10000

    implicitHeight: column.implicitHeight
    clip: true

    Column {
        id: column
        width: parent.width
        Text {
            visible: !root.page.padShown && root.page.hasOperator && root.showChange
            leftPadding: 14
            topPadding: 12
            rightPadding: 14
            bottomPadding: 4
            text: root.page.text.change
            font: Theme.labelLarge
            color: Theme.colors.onSurfaceVariant
        }
        Item { width: 1; height: root.page.padShown ? 12 : 0 }
        Loader {
            id: switcher
            width: parent.width
            sourceComponent: root.page.padShown ? pad : people
            onLoaded: {
                item.opacity = 0;
                fadeIn.restart();
            }
            NumberAnimation {
                id: fadeIn
                target: switcher.item
                property: "opacity"
                to: 1
                duration: Motion.duration(130)
            }
        }
        // Why the last step of the list failed (the owner's first PIN).
        Text {
            objectName: "sessionNotice"
            visible: !root.page.padShown && root.page.notice.length > 0
            width: parent.width
            leftPadding: 14
            rightPadding: 14
            topPadding: 4
            bottomPadding: 4
            text: root.page.notice
            wrapMode: Text.Wrap
            font: Theme.bodySmall
            color: Theme.colors.error
        }
        Item { width: 1; height: 6 }
    }
    Component {
        id: people
        SessionPicker {
            objectName: "sessionPeople"
            height: Math.min(contentHeight + 8, Math.max(120, root.maxHeight - 30 - (root.page.hasOperator && root.showChange ? 36 : 0)))
            page: root.page
        }
    }
    Component {
        id: pad
        SessionPinStage {
            page: root.page
        }
    }
}
