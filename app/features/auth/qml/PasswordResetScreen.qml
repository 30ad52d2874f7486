import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The password reset page: a title bar with its back button over one
// centred column at most 420 wide holding the e-mail step or the code step.
Rectangle {
    id: root

    property var controller
    property var sheet

    color: Theme.pageBackground
    implicitWidth: 480
    implicitHeight: 640

    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result); }
    }

    Rectangle {
        id: bar
        width: parent.width
        height: 56
        color: Theme.colors.surface
        IconButton {
            objectName: "resetBack"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            iconName: "arrow-left"
            tooltip: Kit.text.close
            onClicked: if (root.sheet) root.sheet.done(undefined)
        }
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 64
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: root.controller.text.title
            font: Theme.font(Theme.TitleLarge, { weight: 600 })
            color: Theme.colors.onSurface
            elide: Text.ElideRight
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.hairline }
    }

    Flickable {
        id: scroll
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: body.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Loader {
            id: body
            y: 24
            width: Math.min(420, scroll.width - 32)
            x: (scroll.width - width) / 2
            sourceComponent: root.controller.codeSent ? codeStep : emailStep
        }
    }
    Component {
        id: emailStep
        PasswordResetEmailStep { page: root.controller }
    }
    Component {
        id: codeStep
        PasswordResetCodeStep { page: root.controller }
    }
    Keys.onEscapePressed: if (root.sheet) root.sheet.done(undefined)
}
