import QtQuick
import Varnoq.Ui

// Who is at the till, as a compact chip: the operator's avatar and name, or
// a prompt to choose a cashier. A tap runs `tapped`.
Item {
    id: root

    property string operatorName
    property bool hasOperator: false
    property string sessionLabel
    property string pickLabel
    // A flight of the avatar from this chip runs: the avatar fades out
    // (130 ms) and back when the flight is over.
    property bool flying: false
    // The tap: with an operator the caller first records the avatar flight
    // from `faceRect()` (origin tillHeader), then opens the session page.
    signal tapped()

    // The avatar's box on the window.
    function faceRect() {
        const p = face.mapToItem(null, 0, 0);
        return Qt.rect(p.x, p.y, face.width, face.height);
    }

    implicitWidth: Math.min(150, row.implicitWidth + 18)
    implicitHeight: row.implicitHeight + 18
    Accessible.role: Accessible.Button
    Accessible.name: (hasOperator ? sessionLabel : pickLabel) + ": " + (hasOperator ? operatorName : "")

    Rectangle {
        anchors.fill: parent
        radius: 999
        color: tap.pressed ? Theme.alpha(Theme.colors.onSurface, 0.08)
               : tap.containsMouse ? Theme.alpha(Theme.colors.onSurface, 0.04) : "transparent"
    }
    Row {
        id: row
        x: 8
        y: 9
        spacing: 0
        OperatorAvatar {
            id: face
            objectName: "cashier-chip-face"
            name: root.operatorName
            size: 26
            icon: root.hasOperator ? "" : "user"
            muted: !root.hasOperator
            opacity: root.flying ? 0 : 1
            Behavior on opacity {
                NumberAnimation { duration: Motion.duration(130); easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.easeOutCubic }
            }
        }
        Item { width: 8; height: 1 }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 150 - 18 - 26 - 8 - 2 - 16)
            text: root.hasOperator ? root.operatorName : ""
            font: Theme.font(Theme.BodyMedium, { weight: root.hasOperator ? 600 : 500 })
            color: root.hasOperator ? Theme.colors.onSurface : Theme.colors.onSurfaceVariant
            elide: Text.ElideRight
        }
        Item { width: 2; height: 1 }
        VarnoqIcon {
            anchors.verticalCenter: parent.verticalCenter
            icon: root.hasOperator ? "caret-down" : "plus"
            size: 16
            color: Theme.colors.onSurfaceVariant
        }
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.tapped()
    }
}
