import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The owner sign-in sheet: a title, one line and the account form in
// sign-in mode; the form's success closes the sheet with the owner token.
Flickable {
    id: root

    property var controller
    property var sheet

    implicitWidth: 480
    implicitHeight: body.implicitHeight + 48
    contentHeight: body.implicitHeight + 48
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result); }
    }

    Column {
        id: body
        x: 24
        y: 24
        width: root.width - 48
        Text {
            width: parent.width
            text: root.controller.text.title
            font: Theme.font(Theme.HeadlineSmall, { weight: 700 })
            color: Theme.colors.onSurface
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 6 }
        Text {
            width: parent.width
            text: root.controller.text.intro
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 20 }
        AuthForm {
            width: parent.width
            form: root.controller.form
        }
    }
}
