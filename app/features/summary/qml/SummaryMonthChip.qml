import QtQuick
import Varnoq.Ui

// The month chip: "Pilih bulan", or the chosen month, between a calendar
// and a caret; selected while a month is chosen.
ChoiceChip {
    id: root

    property QtObject page
    signal tapped()

    text: page ? page.monthChipText : ""
    selected: page ? page.monthChosen : false
    leadingIcon: "calendar"
    trailingIcon: "caret-down"
    onClicked: tapped()
}
