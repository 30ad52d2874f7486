import QtQuick
import Varnoq.Ui

// The eye button at the end of a password field.
IconButton {
    property bool obscured: true
    property var texts: ({})
    iconName: obscured ? "eye" : "eye-slash"
    tooltip: obscured ? texts.showPassword : texts.hidePassword
    iconSize: 20
}
