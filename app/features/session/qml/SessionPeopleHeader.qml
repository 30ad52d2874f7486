import QtQuick
import Varnoq.Ui

// "Sesi kasir", "Pilih kasir" or "Ganti kasir", and the people count.
Column {
    id: root

    property var page

    spacing: 1
    Text {
        text: root.page.text.title
        font: Theme.font(Theme.LabelSmall, { weight: 600, letterSpacing: 0.8 })
        color: Theme.colors.onSurfaceVariant
    }
    Text {
        objectName: "sessionPeopleTitle"
        text: root.page.peopleTitle
        font: Theme.font(Theme.TitleLarge, { weight: 700, letterSpacing: -0.4 })
        color: Theme.colors.onSurface
    }
    Item { width: 1; height: 1 }
    Text {
        objectName: "sessionPeopleCount"
        text: root.page.peopleCountText
        font: Theme.font(Theme.LabelMedium, { weight: 500 })
        color: Theme.colors.onSurfaceVariant
    }
}
