import QtQuick
import Varnoq.Ui

// The sync state above the bottom bar of the narrow layout.
Item {
    id: root
    property bool openSettings: false
    signal openSettingsRequested()
    height: 0
}
