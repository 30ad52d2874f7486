import QtQuick
import Varnoq.Ui

// The receipt text in the receipt font (RobotoMono), selectable, at a fixed
// size that the system's text size does not change.
TextEdit {
    property real fontSize: 12

    readOnly: true
    selectByMouse: true
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.NoWrap
    font.family: "RobotoMono"
    font.pixelSize: fontSize
    font.letterSpacing: 0
    color: Theme.colors.onSurface
    selectionColor: Theme.alpha(Theme.colors.primary, 0.3)
}
