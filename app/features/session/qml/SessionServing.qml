import QtQuick
import Varnoq.Ui

// The running session: the live dot, "SESI BERJALAN", "Akhiri sesi", and the
// face, name and meta line, which continue the session when tapped. `wide`
// stacks the face above the name (the card of wide windows).
Item {
    id: root

    property var page
    property bool wide: false

    implicitHeight: column.implicitHeight + 4 + (wide ? 14 : 12)

    Column {
        id: column
        x: 16
        y: 4
        width: root.width - 26
        Item {
            width: parent.width
            height: Math.max(36, endButton.implicitHeight)
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: root.wide ? 2 : 0
                spacing: 7
                SessionLiveDot { anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.page.text.running.toUpperCase()
                    font: Theme.font(Theme.LabelSmall, { weight: 700, letterSpacing: 0.9 })
                    color: Theme.colors.primary
                }
            }
            TextButton {
                id: endButton
                objectName: "sessionEnd"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.page.text.end
                onClicked: root.page.endSession()
            }
        }
        Item { width: 1; height: 6 }
        Item {
            id: resume
            objectName: "sessionResume"
            width: parent.width
            height: content.implicitHeight + 12
            Accessible.role: Accessible.Button
            Accessible.name: root.page.operatorName + ", " + root.page.operatorMeta
            Accessible.description: root.page.text.resume
            Rectangle {
                anchors.fill: parent
                radius: root.wide ? 20 : 16
                color: tap.pressed ? Theme.alpha(Theme.colors.onSurface, 0.08)
                       : tap.containsMouse ? Theme.alpha(Theme.colors.onSurface, 0.04) : "transparent"
            }
            Loader {
                id: content
                x: 6
                y: 6
                width: parent.width - 12
                sourceComponent: root.wide ? stacked : inline
            }
            MouseArea {
                id: tap
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.page.resume()
            }
        }
    }

    Component {
        id: ring
        Rectangle {
            property real faceSize: 46
            property real inset: 2.5
            width: faceSize + 2 * inset + 3
            height: width
            radius: width / 2
            color: "transparent"
            border.width: 1.5
            border.color: Theme.alpha(Theme.colors.primary, 0.25)
            SessionPersonFace {
                objectName: "sessionFace"
                anchors.centerIn: parent
                // The landing face shows once the flying copy has arrived.
                opacity: root.page.flying ? 0 : 1
                Behavior on opacity { NumberAnimation { duration: Motion.duration(200) } }
                name: root.page.operatorName
                size: parent.faceSize
                isOwner: root.page.operatorIsOwner
            }
        }
    }
    Component {
        id: inline
        Row {
            spacing: 14
            Loader {
                sourceComponent: ring
                onLoaded: { item.faceSize = 46; item.inset = 2.5; }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: content.width - 70
                spacing: 1
                Text {
                    objectName: "servingName"
                    width: parent.width
                    text: root.page.operatorName
                    font: Theme.font(Theme.TitleLarge, { weight: 700, letterSpacing: -0.3 })
                    color: Theme.colors.onSurface
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: root.page.operatorMeta
                    font: Theme.bodyMedium
                    color: Theme.colors.onSurfaceVariant
                    elide: Text.ElideRight
                }
            }
        }
    }
    Component {
        id: stacked
        Column {
            spacing: 0
            Loader {
                anchors.horizontalCenter: parent.horizontalCenter
                sourceComponent: ring
                onLoaded: { item.faceSize = 76; item.inset = 3; }
            }
            Item { width: 1; height: 12 }
            Text {
                objectName: "servingName"
                width: content.width
                horizontalAlignment: Text.AlignHCenter
                text: root.page.operatorName
                font: Theme.font(Theme.TitleLarge, { weight: 700, letterSpacing: -0.3 })
                color: Theme.colors.onSurface
                elide: Text.ElideRight
            }
            Item { width: 1; height: 2 }
            Text {
                width: content.width
                horizontalAlignment: Text.AlignHCenter
                text: root.page.operatorMeta
                font: Theme.bodyMedium
                color: Theme.colors.onSurfaceVariant
                elide: Text.ElideRight
            }
        }
    }
}
