import QtQuick
import Varnoq.Ui

// One failure line under a form, in the error colour. When it appears or its
// text changes it scrolls the nearest enclosing Flickable so that it is fully
// visible, at once.
Text {
    id: root

    width: parent ? parent.width : implicitWidth
    wrapMode: Text.Wrap
    font: Theme.bodySmall
    color: Theme.colors.error
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    property string _shown

    function _reveal() {
        if (!visible || text.length === 0 || text === _shown)
            return;
        _shown = text;
        Qt.callLater(() => {
            let item = root.parent;
            while (item && !(item instanceof Flickable))
                item = item.parent;
            if (!item)
                return;
            const bottom = root.mapToItem(item.contentItem, 0, root.height).y;
            const wanted = bottom - item.height;
            if (wanted > item.contentY)
                item.contentY = Math.min(wanted, Math.max(0, item.contentHeight - item.height));
        });
    }
    onTextChanged: _reveal()
    onVisibleChanged: _reveal()
    Component.onCompleted: _reveal()
}
