import QtQuick

// The scanner route in single-code mode over the shop pane: the first code
// typed or sent by a keyboard-wedge scanner answers the page; closing the
// route answers nothing.
FocusScope {
    id: root

    property var controller
    property var sheet
    readonly property QtObject session: shell.createController("BarcodeScan", root)

    function answer(code) {
        if (root.sheet)
            root.sheet.done(code === null || code === undefined || code === "" ? undefined : code);
    }

    Loader {
        id: route
        anchors.fill: parent
        focus: true
        Component.onCompleted: {
            if (!root.session) {
                Qt.callLater(() => root.answer(undefined));
                return;
            }
            setSource("qrc:/varnoq/features/scanner/qml/BarcodeScanScreen.qml", { controller: root.session });
            // The route's code field takes the keys once the page is up.
            Qt.callLater(() => { if (route.item) route.item.forceActiveFocus(); });
        }
    }
    Connections {
        target: route.item
        ignoreUnknownSignals: true
        function onClosed(result) { root.answer(result) }
    }
}
