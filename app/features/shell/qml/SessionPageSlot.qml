import QtQuick

// The session layer's page: the session screen over a controller of its
// own, made when the layer opens and dropped with it.
Item {
    id: root
    objectName: "sessionScreen"

    readonly property QtObject page: shell.createSessionPage(root)

    Loader {
        id: screen
        anchors.fill: parent
        // The screen is made only once its controller exists.
        Component.onCompleted: setSource("qrc:/varnoq/features/session/qml/SessionScreen.qml", { page: root.page })
    }
}
