import QtQuick
import Varnoq.Ui

// Opens the sync detail sheet over the window (showSyncDetails).
QtObject {
    id: launcher
    property Item anchor
    property QtObject display
    property bool openSettings: false
    signal openSettingsRequested()

    property Component sheet: Component { SyncDetailSheet {} }

    function open() {
        return Overlays.showAppSheet(anchor, sheet, {
            display: launcher.display,
            openSettings: launcher.openSettings,
            onOpenSettings: () => launcher.openSettingsRequested()
        });
    }
}
