import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// A yes-or-no question of the import (inside an AppSheet): "Buang
// perubahan?" or "Batalkan impor?". Closing it otherwise counts as no.
ColumnLayout {
    id: root

    property var controller
    property var sheet: null

    spacing: 12

    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result); }
    }

    Text {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        text: root.controller.title
        font: Theme.font(Theme.TitleLarge, { weight: 700 })
        color: Theme.colors.onSurface
        wrapMode: Text.Wrap
    }
    Text {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        text: root.controller.message
        font: Theme.bodyMedium
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        Layout.topMargin: 8
        Layout.bottomMargin: 20
        spacing: 12
        TextButton {
            objectName: "importConfirmCancel"
            Layout.fillWidth: true
            text: root.controller.cancelLabel
            onClicked: root.controller.answer(false)
        }
        FilledButton {
            objectName: "importConfirmYes"
            Layout.fillWidth: true
            fillColor: Theme.colors.error
            labelColor: Theme.colors.onError
            text: root.controller.confirmLabel
            onClicked: root.controller.answer(true)
        }
    }
}
