import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// "Total" and the amount due, with the tax note under it when there is tax.
ColumnLayout {
    id: root

    required property QtObject page

    spacing: 2
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Text {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignBaseline
            text: root.page.text.total
            font: Theme.bodyMedium
            color: Theme.colors.onSurfaceVariant
            elide: Text.ElideRight
        }
        AnimatedMoney {
            objectName: "cartDue"
            Layout.alignment: Qt.AlignBaseline
            amount: root.page.due
            placeholder: root.page.dueUnreadable ? root.page.text.amountUnreadable : ""
            font: Theme.moneyFont(Theme.MoneyTotal)
        }
    }
    Text {
        objectName: "taxNote"
        visible: root.page.taxNote.length > 0
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignRight
        text: root.page.taxNote
        font: Theme.bodySmall
        color: Theme.colors.onSurfaceVariant
    }
}
