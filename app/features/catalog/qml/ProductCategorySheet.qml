import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The category picker of the product forms, shown as a sheet: "Tanpa
// kategori", the current archived category, the active ones; "Kelola
// kategori" opens the manager over it, "Tambah kategori" the form, whose new
// category is then the choice. Returns {id} (null for none) or nothing.
ColumnLayout {
    id: root

    required property QtObject catalog
    required property string categoryId
    property var sheet: null
    // Made here, so it lives as long as the sheet.
    readonly property QtObject c: catalog.createCategoryPicker(root, categoryId)

    objectName: "categorySheet"
    spacing: 0

    // The line Up and Down move over (Enter takes it); starts on the choice
    // and is outlined once the keys are used.
    property int keyIndex: -1
    property bool keysUsed: false
    focus: true
    // The keys come here once the sheet is shown, and stay (Overlays.takeFocus).
    readonly property bool keepsFocus: true
    Component.onCompleted: keyIndex = c.options.findIndex(o => o.selected)
    onVisibleChanged: if (visible) forceActiveFocus()
    Keys.onEscapePressed: choose(undefined)
    Keys.onUpPressed: { keysUsed = true; keyIndex = Math.max(0, keyIndex - 1) }
    Keys.onDownPressed: { keysUsed = true; keyIndex = Math.min(c.options.length - 1, keyIndex + 1) }
    Keys.onReturnPressed: if (keyIndex >= 0) choose(c.choiceAt(keyIndex))
    Keys.onEnterPressed: if (keyIndex >= 0) choose(c.choiceAt(keyIndex))

    function choose(record) {
        if (root.sheet)
            root.sheet.done(record);
    }

    Component {
        id: managerComponent
        CategoryManagerPane {
            id: owner1
            property var sheet: null
            catalog: root.catalog
            controller: root.catalog.createCategoryManager(owner1, false)
            implicitHeight: Math.max(360, root.Window.height * 0.7)
            onClosed: if (sheet) sheet.done(undefined)
        }
    }
    Component {
        id: formComponent
        CategoryForm {
            id: owner2
            controller: root.catalog.createCategoryForm(owner2, "")
            onSaved: id => { if (sheet) sheet.done(id) }
        }
    }

    PaneHeader {
        Layout.fillWidth: true
        title: root.c.text.title
        closable: true
        onClose: root.choose(undefined)
        actions: TextButton {
            objectName: "categorySheetManage"
            text: root.c.text.manage
            onClicked: Overlays.showAppSheet(root, managerComponent, {})
        }
    }
    Flickable {
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(options.implicitHeight, Math.max(144, root.Window.height * 0.5))
        contentHeight: options.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // A positioner, not a layout: the options are made anew on every
        // change, and a layout can still lay out a row after it was destroyed.
        Column {
            id: options
            width: parent.width
            spacing: 0
            Repeater {
                model: root.c.options
                FilterOption {
                    required property var modelData
                    required property int index
                    width: options.width
                    objectName: "categoryOption_" + index
                    label: modelData.label
                    selected: modelData.selected
                    keyed: root.keysUsed && index === root.keyIndex
                    onTapped: root.choose(root.c.choiceAt(index))
                }
            }
        }
    }
    Rectangle { Layout.fillWidth: true; Layout.topMargin: 8; implicitHeight: 1; color: Theme.hairline }
    OutlinedButton {
        objectName: "categorySheetAdd"
        Layout.fillWidth: true
        Layout.margins: 20
        iconName: "plus"
        text: root.c.text.add
        onClicked: Overlays.showAppSheet(root, formComponent, {}).then(id => {
            if (id && root.sheet)
                root.choose(root.c.choiceOf(id));
        })
    }
}
