import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The category input: a bordered box with the chosen category; a tap (or
// Enter / Space while focused) opens the picker sheet, whose choice comes
// back through `picked` ("" for no category). Closing the sheet changes
// nothing.
Rectangle {
    id: root

    property string label
    property string value
    required property QtObject catalog
    property string categoryId
    signal picked(string categoryId)

    objectName: "categoryField"
    activeFocusOnTab: true
    Layout.fillWidth: true
    implicitHeight: 60
    radius: 20
    color: Theme.colors.surfaceContainerLowest
    border.color: activeFocus ? Theme.colors.primary : Theme.hairline
    border.width: activeFocus ? 2 : 1

    function openPicker() {
        if (!root.catalog)
            return;
        Overlays.showAppSheet(root, sheetComponent, { categoryId: root.categoryId }).then(record => {
            if (record !== undefined && record !== null)
                root.picked(record.id === null || record.id === undefined ? "" : record.id);
        });
    }
    Component {
        id: sheetComponent
        ProductCategorySheet { catalog: root.catalog }
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: caret.left
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 0
        Text { text: root.label; font: Theme.labelSmall; color: Theme.colors.onSurfaceVariant }
        Text { text: root.value; font: Theme.bodyLarge; color: Theme.colors.onSurface; elide: Text.ElideRight; Layout.fillWidth: true }
    }
    VarnoqIcon { id: caret; anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter; icon: "caret-down"; size: 18 }
    MouseArea { anchors.fill: parent; onClicked: { root.forceActiveFocus(); root.openPicker() } }
    Keys.onReturnPressed: root.openPicker()
    Keys.onEnterPressed: root.openPicker()
    Keys.onSpacePressed: root.openPicker()
}
