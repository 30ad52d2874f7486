import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The sample of the mapping sheet: one column per mapped field, the labels,
// then the first rows; each cell one line, cut with an ellipsis. A
// positioner, not a layout, holds the lines: a layout that holds a
// Repeater's rows directly can still lay out a row after a change of the
// mapping destroyed it.
Column {
    id: root

    property var labels: []
    property var rows: []

    spacing: 6

    function widthOf(column, total) {
        const flex = Array.from(labels).map((_, i) => i === 0 ? 2.2 : 1.4);
        const sum = flex.reduce((a, b) => a + b, 0);
        return sum > 0 ? total * flex[column] / sum : 0;
    }

    Repeater {
        model: root.labels.length > 0 ? [Array.from(root.labels)].concat(Array.from(root.rows)) : []
        delegate: Row {
            id: line
            required property var modelData
            required property int index
            width: root.width
            Repeater {
                model: line.modelData
                delegate: Text {
                    required property var modelData
                    required property int index
                    width: root.widthOf(index, root.width)
                    rightPadding: 8
                    text: modelData
                    font: line.index === 0 ? Theme.font(Theme.LabelMedium, { weight: 600 }) : Theme.bodySmall
                    color: line.index === 0 ? Theme.colors.onSurfaceVariant : Theme.colors.onSurface
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
}
