import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Varnoq.Ui

// A full page laid over the window (for pages pushed from a sheet); its
// content closes it with `done(result)` and its back button with none.
Popup {
    id: root

    property Component content
    property var contentProperties: ({})
    property var result
    signal finished(var result)

    parent: T.Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: Theme.pageBackground }

    function done(value) {
        result = value;
        close();
    }

    contentItem: Loader {
        id: loader
        sourceComponent: root.content
        onLoaded: {
            for (const key in root.contentProperties)
                item[key] = root.contentProperties[key];
            item.sheet = root;
            item.forceActiveFocus();
        }
    }
    onClosed: finished(result)
}
