import QtQuick
import Varnoq.Ui

// A figure with its label: the value shrinks (never grows) to fit the width.
Column {
    id: root

    property string label
    property string value
    property string hint
    property bool emphasised: false
    property color color: "transparent"

    spacing: 0

    Text {
        width: root.width
        text: root.label
        font: Theme.bodySmall
        color: Theme.colors.onSurfaceVariant
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Item { width: 1; height: 2 }
    Item {
        width: root.width
        height: valueText.implicitHeight * valueText.scale
        Text {
            id: valueText
            objectName: "metricValue"
            text: root.value
            font: root.emphasised ? Theme.font(Theme.HeadlineMedium, { weight: 600, letterSpacing: -0.5 })
                                  : Theme.font(Theme.TitleLarge, { weight: 600 })
            color: root.color.a > 0 ? root.color : Theme.colors.onSurface
            transformOrigin: Item.TopLeft
            scale: root.width > 0 && implicitWidth > root.width ? root.width / implicitWidth : 1
        }
    }
    Text {
        visible: root.hint.length > 0
        width: root.width
        text: root.hint
        font: Theme.bodySmall
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
}
