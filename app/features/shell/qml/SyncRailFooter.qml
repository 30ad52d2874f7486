import QtQuick
import Varnoq.Ui

// The sync state at the foot of the rail.
Item {
    id: root
    property bool openSettings: false
    signal openSettingsRequested()
    height: 44
}
