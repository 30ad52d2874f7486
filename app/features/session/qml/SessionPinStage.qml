import QtQuick
import Varnoq.Ui

// The PIN stage of the person chosen: the face, name and role, the PIN pad,
// and "Kembali" unless a check runs. Shakes on every failed PIN.
ShakeOnChange {
    id: root

    property var page

    trigger: page.shakeCount
    distance: 10
    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 78
            height: 78
            radius: 39
            color: Theme.alpha(Theme.colors.primaryContainer, 0.35)
            OperatorAvatar {
                anchors.centerIn: parent
                name: root.page.selectedName
                icon: root.page.selectedIsOwner ? "storefront" : ""
                size: 62
            }
        }
        Item { width: 1; height: 14 }
        Text {
            objectName: "pinStageName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.page.selectedName
            font: Theme.font(Theme.TitleLarge, { weight: 700, letterSpacing: -0.3 })
            color: Theme.colors.onSurface
            elide: Text.ElideRight
        }
        Item { width: 1; height: 2 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.page.selectedRole
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
        }
        Item { width: 1; height: 22 }
        PinPad {
            id: pad
            objectName: "sessionPinPad"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(320, parent.width)
            value: root.page.pinText
            errorText: root.page.error
            enabled: !root.page.busy
            autofocus: true
            onChanged: v => root.page.pinChanged(v)
            onCompleted: v => root.page.unlock(v)
        }
        Item { width: 1; height: 4; visible: back.visible }
        TextButton {
            id: back
            objectName: "sessionBack"
            visible: !root.page.busy
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.page.text.back
            onClicked: root.page.back()
        }
    }
}
