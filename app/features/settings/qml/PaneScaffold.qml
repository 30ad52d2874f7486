import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The frame of a settings sheet: header with close button, a scrolling
// body (as tall as it needs, within the sheet's limit) and an optional
// footer with a top hairline.
ColumnLayout {
    id: root

    property string title
    property string subtitle
    property var sheet
    default property alias body: bodyColumn.data
    property alias footer: footerSlot.data
    property alias headerActions: header.actions
    property alias headerLeading: header.leading
    property bool closable: true
    // Shown at the right of a wide window rather than as a bottom sheet.
    property bool side: false
    readonly property alias flickable: scroller
    signal closeClicked()

    // Escape closes the pane as its close button does. The pane holds the
    // keys from the start unless one of its fields has taken them.
    Keys.onEscapePressed: event => {
        if (root.closable)
            root.closeClicked();
        else
            event.accepted = false;
    }
    function holdsFocus() {
        for (let item = root.Window.activeFocusItem; item; item = item.parent) {
            if (item === root)
                return true;
        }
        return false;
    }
    Component.onCompleted: Qt.callLater(() => { if (!root.holdsFocus()) root.forceActiveFocus(); })

    spacing: 0
    implicitHeight: header.implicitHeight + bodyColumn.implicitHeight + 40
                    + (footerSlot.children.length > 0 ? footerArea.implicitHeight : 0)

    PaneHeader {
        id: header
        Layout.fillWidth: true
        title: root.title
        subtitle: root.subtitle
        closable: root.closable
        onClose: root.closeClicked()
    }
    Flickable {
        id: scroller
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: bodyColumn.implicitHeight + 40
        contentWidth: width
        contentHeight: bodyColumn.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ColumnLayout {
            id: bodyColumn
            x: 20
            y: 20
            width: scroller.width - 40
            spacing: 14
        }
    }
    Rectangle {
        id: footerArea
        visible: footerSlot.children.length > 0
        Layout.fillWidth: true
        implicitHeight: footerSlot.childrenRect.height + 28
        color: "transparent"
        Rectangle { width: parent.width; height: 1; color: Theme.hairline }
        Item {
            id: footerSlot
            x: 20
            y: 14
            width: parent.width - 40
            height: childrenRect.height
        }
    }
}
