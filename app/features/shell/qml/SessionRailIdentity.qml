import QtQuick
import Varnoq.Ui

// Stands in for the signed-in person's face in the rail until it lands.
Item {
    objectName: "sessionRailIdentity"
}
