import QtQuick

// A pass-through wrapper around the application's gate; it shows its content
// unchanged.
Item {
    default property alias content: body.data
    Item {
        id: body
        anchors.fill: parent
    }
}
