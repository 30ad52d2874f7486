import QtQuick
import Varnoq.Ui

// One failure line under a form, in the error colour. When it appears or its
// text changes it scrolls the nearest enclosing Flickable so that it is fully
// visible, at once; also when the same text comes back after it was cleared.
// The scroll waits for the end of the turn and first has the columns around
// the line place it (they would only do so when the next frame is drawn).
Text {
    id: root

    width: parent ? parent.width : implicitWidth
    wrapMode: Text.Wrap
    font: Theme.bodySmall
    color: Theme.colors.error
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    property string _shown

    function _scrollIntoView() {
        let item = root.parent;
        // Innermost first: each column places what the one inside it sized.
        while (item && !(item instanceof Flickable)) {
            item.ensurePolished();
            item = item.parent;
        }
        if (!item || !root.visible)
            return;
        const bottom = root.mapToItem(item.contentItem, 0, root.height).y;
        const wanted = bottom - item.height;
        if (wanted > item.contentY)
            item.contentY = Math.min(wanted, Math.max(0, item.contentHeight - item.height));
    }

    function _reveal() {
        // A line that went away forgets what it showed: the same message
        // coming back is news again and scrolls into view again.
        if (!visible || text.length === 0) {
            _shown = "";
            return;
        }
        if (text === _shown)
            return;
        _shown = text;
        Qt.callLater(_scrollIntoView);
    }
    onTextChanged: _reveal()
    onVisibleChanged: _reveal()
    Component.onCompleted: _reveal()
}
