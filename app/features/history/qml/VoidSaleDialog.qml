import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// Asks the reason of a void; confirm only with a reason that is not blank.
Popup {
    id: root
    objectName: "voidSaleDialog"

    property QtObject detail
    property Item host

    function openFor() {
        reason.text = "";
        open();
        reason.forceActiveFocus();
    }
    function confirm() {
        if (!root.detail || !root.detail.canConfirm(reason.text))
            return;
        root.detail.confirmVoid(reason.text);
        close();
    }

    parent: host
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    modal: true
    focus: true
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: if (root.detail) root.detail.cancelVoid()

    background: Rectangle {
        radius: Theme.components.dialog.radius
        color: Theme.components.dialog.background
        border.width: Theme.components.dialog.borderWidth
        border.color: Theme.components.dialog.borderColor
    }

    contentItem: ColumnLayout {
        spacing: 16
        Text {
            Layout.fillWidth: true
            text: root.detail ? root.detail.text.voidSale : ""
            font: Theme.font(Theme.HeadlineSmall, { weight: 600 })
            color: Theme.colors.onSurface
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            text: root.detail ? root.detail.text.voidQuestion : ""
            font: Theme.bodyMedium
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        AppTextField {
            id: reason
            objectName: "voidReason"
            Layout.fillWidth: true
            label: root.detail ? root.detail.text.voidReason : ""
            inputMethodHints: Qt.ImhNoPredictiveText
            maximumLength: 200
            onAccepted: root.confirm()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            TextButton {
                objectName: "voidCancel"
                text: root.detail ? root.detail.text.cancel : ""
                onClicked: root.close()
            }
            FilledButton {
                objectName: "voidConfirm"
                text: root.detail ? root.detail.text.voidSale : ""
                fillColor: Theme.colors.error
                labelColor: Theme.colors.onError
                enabled: root.detail && root.detail.canConfirm(reason.text)
                onClicked: root.confirm()
            }
        }
    }
}
