import QtQuick
import "qrc:/varnoq/features/session/qml" as Session

// The signed-in person's face in the rail; a tap flies it into the session
// page.
Item {
    id: root
    objectName: "sessionRailIdentity"

    readonly property QtObject identity: shell.createRailIdentity(root)

    Session.SessionRailIdentity {
        id: face
        anchors.centerIn: parent
        operatorName: root.identity ? root.identity.operatorName : ""
        hasOperator: root.identity ? root.identity.hasOperator : false
        sessionLabel: root.identity ? root.identity.sessionLabel : ""
        onOpened: root.identity.open(face.faceRect())
    }
}
