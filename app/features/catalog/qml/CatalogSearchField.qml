import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The catalogue's search field: a magnifying glass in front, "Scan barcode"
// at the end while empty, "Kosongkan" while there is a query.
AppTextField {
    id: root

    required property var page

    objectName: "catalogSearch"
    placeholderText: page.text.searchHint
    // Room for the glass (14 + 20 + 8) and the 40-px button (4 + 40), no
    // more: on a phone the whole hint fits.
    leftPadding: 42
    rightPadding: 44
    inputMethodHints: Qt.ImhNoPredictiveText
    text: page.searchText
    onTextEdited: page.setSearchText(text)
    onAccepted: page.submitSearch(text)
    Keys.onEscapePressed: { page.clearSearch(); root.focus = false }

    VarnoqIcon {
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        icon: "magnifying-glass"
        size: 20
        color: Theme.colors.onSurfaceVariant
    }
    IconButton {
        objectName: root.page.query.length > 0 ? "catalogClearSearch" : "catalogScanButton"
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        iconName: root.page.query.length > 0 ? "x" : "qr-code"
        tooltip: root.page.query.length > 0 ? root.page.text.clearSearch : root.page.text.scanBarcode
        onClicked: root.page.query.length > 0 ? root.page.clearSearch() : root.page.scanLookup()
    }
}
