import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The header of a page: optional leading button, an optional eyebrow pill,
// the title on one line, an optional subtitle, and the actions at the right.
Item {
    id: root

    property string title
    property string eyebrow
    property string subtitle
    property alias leading: leadingSlot.data
    property alias actions: actionFlow.data

    implicitWidth: row.implicitWidth + 40
    implicitHeight: row.implicitHeight + 18 + 14

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.topMargin: 18
        anchors.rightMargin: 20
        anchors.bottomMargin: 14
        spacing: 0

        Item {
            id: leadingSlot
            visible: children.length > 0
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
            Layout.rightMargin: 4
        }

        // The lines stand in a positioner, not in a layout of their own: a
        // layout inside the row is not laid out again when its size stays
        // the same, so a subtitle that arrived after the first layout (the
        // shop's name) kept the place of the title and was drawn over it.
        Column {
            id: lines
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            // The widest line asks for its width; the row gives what it has.
            Layout.preferredWidth: Math.max(eyebrow.visible ? eyebrowText.implicitWidth + 20 : 0, titleText.implicitWidth,
                                            subtitleText.visible ? subtitleText.implicitWidth : 0)
            spacing: 0

            Item {
                id: eyebrow
                visible: root.eyebrow.length > 0
                width: eyebrowPill.width
                height: eyebrowPill.height + 6
                Rectangle {
                    id: eyebrowPill
                    objectName: "headerEyebrow"
                    radius: 999
                    color: Theme.alpha(Theme.colors.primary, 0.06)
                    width: Math.min(eyebrowText.implicitWidth + 20, lines.width)
                    height: eyebrowText.implicitHeight + 6
                    Text {
                        id: eyebrowText
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, parent.width - 20)
                        text: root.eyebrow.toUpperCase()
                        font: Theme.font(Theme.LabelSmall, { weight: 700, letterSpacing: 1.4 })
                        color: Theme.colors.primary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
            Text {
                id: titleText
                objectName: "headerTitle"
                width: lines.width
                text: root.title
                font: Theme.font(Theme.TitleLarge, { weight: 600, letterSpacing: -0.2 })
                color: Theme.colors.onSurface
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Item { visible: subtitleText.visible; width: 1; height: 2 }
            Text {
                id: subtitleText
                objectName: "headerSubtitle"
                visible: root.subtitle.length > 0
                width: lines.width
                // Its own height: the wrapped lines at this width, at most two.
                text: root.subtitle
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
            }
        }

        Flow {
            id: actionFlow
            visible: children.length > 0
            Layout.leftMargin: 12
            Layout.alignment: Qt.AlignVCenter
            spacing: 8
        }
    }
}
