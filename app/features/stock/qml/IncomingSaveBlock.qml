import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The message of a refused save and the save button ("Memproses…" while saving).
ColumnLayout {
    id: root

    required property QtObject page
    property string label

    spacing: 8

    Text {
        objectName: "stockError"
        Layout.fillWidth: true
        visible: root.page.errorText.length > 0
        text: root.page.errorText
        font: Theme.bodySmall
        color: Theme.colors.error
        wrapMode: Text.Wrap
    }
    FilledButton {
        objectName: "stockSave"
        Layout.fillWidth: true
        text: root.page.saving ? root.page.text.stockProcessing : root.label
        enabled: !root.page.saving && !root.page.draftEmpty
        onClicked: root.page.save()
    }
}
