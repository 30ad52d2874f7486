import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The import options of the narrow review (inside an AppSheet): only the
// switches that apply, and "Simpan".
ColumnLayout {
    id: root

    property var controller
    property var sheet: null
    readonly property var t: controller.text

    spacing: 8

    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result); }
    }

    ImportSheetTitle {
        Layout.fillWidth: true
        title: root.t.title
        closeTooltip: root.t.close
        closeName: "importOptionsClose"
        onClose: root.controller.close()
    }
    ImportOptionSwitch {
        visible: root.controller.hasExisting
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 16
        switchName: "importOptionsUpdateSwitch"
        title: root.t.updateExisting
        hint: root.t.updateExistingHint
        checked: root.controller.updateExisting
        onToggled: on => root.controller.updateExisting = on
    }
    ImportOptionSwitch {
        visible: root.controller.stockMapped
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 16
        switchName: "importOptionsStockSwitch"
        title: root.t.includeStock
        hint: root.t.includeStockHint
        checked: root.controller.includeStock
        onToggled: on => root.controller.includeStock = on
    }
    FilledButton {
        objectName: "importOptionsSave"
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 8
        Layout.bottomMargin: 20
        text: root.t.save
        onClicked: root.controller.save()
    }
}
