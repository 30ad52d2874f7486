import QtQuick
import Varnoq.Ui

// Drag-to-dismiss for a modal sheet: a pull past the top of the sheet's list
// (or a drag on its handle) moves the sheet down with the finger; on release
// the sheet closes when flung down faster than 700 px/s or when less than half
// of it is left open, and otherwise returns to fully open. `sheet` is the
// AppSheet around it.
ScrollPull {
    id: root

    property var sheet
    property bool enabled: true

    onPulled: delta => { if (enabled && sheet) sheet.pullBy(delta); }
    onReleased: velocity => { if (enabled && sheet) sheet.release(velocity); }
}
