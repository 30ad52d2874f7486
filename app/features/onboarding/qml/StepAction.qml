import QtQuick
import Varnoq.Ui
import "qrc:/varnoq/features/auth/qml"

// A step's actions with its error line above them (none while empty).
Column {
    id: root

    property string error
    default property alias actions: slot.data

    spacing: 12

    AuthFailureLine {
        objectName: "onboardingError"
        visible: root.error.length > 0
        width: parent.width
        text: root.error
    }
    Item {
        id: slot
        width: parent.width
        height: childrenRect.height
    }
}
