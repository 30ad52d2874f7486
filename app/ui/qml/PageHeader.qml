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

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 0

            Rectangle {
                visible: root.eyebrow.length > 0
                Layout.bottomMargin: 6
                radius: 999
                color: Theme.alpha(Theme.colors.primary, 0.06)
                implicitWidth: eyebrowText.implicitWidth + 20
                implicitHeight: eyebrowText.implicitHeight + 6
                Layout.maximumWidth: parent.width
                Text {
                    id: eyebrowText
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.Layout.maximumWidth - 20)
                    text: root.eyebrow.toUpperCase()
                    font: Theme.font(Theme.LabelSmall, { weight: 700, letterSpacing: 1.4 })
                    color: Theme.colors.primary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Text {
                id: titleText
                objectName: "headerTitle"
                Layout.fillWidth: true
                text: root.title
                font: Theme.font(Theme.TitleLarge, { weight: 600, letterSpacing: -0.2 })
                color: Theme.colors.onSurface
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                id: subtitleText
                objectName: "headerSubtitle"
                visible: root.subtitle.length > 0
                Layout.fillWidth: true
                Layout.topMargin: 2
                // An eliding Text fits its lines into the height the layout
                // gave it, which was measured unwrapped: ask for the height
                // of the wrapped lines at this width instead.
                Layout.preferredHeight: subtitleMeasure.implicitHeight
                text: root.subtitle
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
            }
            Text {
                id: subtitleMeasure
                visible: false
                width: subtitleText.width
                text: root.subtitle
                font: subtitleText.font
                wrapMode: Text.Wrap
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
