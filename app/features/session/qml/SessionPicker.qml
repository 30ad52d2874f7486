import QtQuick
import Varnoq.Ui

// The people list: the owner first, then the active staff; rows after the
// first have a divider above them. The rows rise into place one after the
// other the first time the list shows. Only the rows in view are made, so a
// long staff list opens as fast as a short one.
ListView {
    id: root

    property var page
    property real reveal: 0
    readonly property string noPinText: page.text.noPin

    model: page.people
    interactive: contentHeight > height
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    implicitHeight: contentHeight

    NumberAnimation on reveal {
        id: revealAnimation
        from: 0
        to: 1
        duration: 520
        running: false
    }
    Component.onCompleted: {
        if (Motion.enabled)
            revealAnimation.start();
        else
            reveal = 1;
    }

        delegate: Column {
            id: entry
            required property var modelData
            required property int index
            readonly property real local: {
                const start = modelData.revealStart;
                const t = Math.max(0, Math.min(1, (root.reveal - start) / (1 - start)));
                return 1 - Math.pow(1 - t, 3);
            }
            x: 6
            width: root.width - 12
            opacity: local
            transform: Translate { y: (1 - entry.local) * 0.06 * tile.height }

            Rectangle {
                visible: entry.index > 0
                x: 14
                width: parent.width - 28
                height: 1
                color: Theme.alpha(Theme.colors.outlineVariant, 0.6)
            }
            SessionPersonTile {
                id: tile
                objectName: "person-" + entry.modelData.key
                width: parent.width
                title: entry.modelData.title
                subtitle: entry.modelData.subtitle
                selected: entry.modelData.selected
                disabled: entry.modelData.disabled
                isOwner: entry.modelData.isOwner
                tappable: entry.modelData.tappable
                noPinText: root.noPinText
                onTapped: root.page.tapPerson(entry.modelData.key)
            }
        }
}
