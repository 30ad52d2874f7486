import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// A title with a muted subtitle and a switch at the right.
RowLayout {
    id: root

    property string title
    property string subtitle
    property bool checked
    signal toggled(bool value)

    Layout.fillWidth: true
    spacing: 12
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text { text: root.title; font: Theme.font(Theme.BodyLarge, { weight: 500 }); color: Theme.colors.onSurface; Layout.fillWidth: true; wrapMode: Text.Wrap }
        Text { text: root.subtitle; font: Theme.bodySmall; color: Theme.colors.onSurfaceVariant; Layout.fillWidth: true; wrapMode: Text.Wrap }
    }
    AppSwitch {
        objectName: root.objectName + "Switch"
        checked: root.checked
        enabled: root.enabled
        Accessible.name: root.title
        onToggled: on => root.toggled(on)
    }
}
