import QtQuick
import Varnoq.Ui

// A segmented switch: a rounded track with a sliding thumb under the selected
// segment. `segments` is a list of { value, label, icon }; `selected` the
// value shown selected (none when no segment has it). A tap reports the
// segment's value through `changed`, also when it is already selected.
Rectangle {
    id: root

    property var segments: []
    property var selected
    signal changed(var value)

    readonly property int selectedIndex: {
        for (let i = 0; i < segments.length; ++i) {
            if (segments[i].value === selected)
                return i;
        }
        return -1;
    }
    readonly property real segmentWidth: segments.length > 0 ? strip.width / segments.length : 0

    color: Theme.colors.surfaceContainer
    radius: 20
    implicitHeight: 46 + 8
    implicitWidth: Math.max(240, segments.length * 110)

    Item {
        id: strip
        anchors.fill: parent
        anchors.margins: 4

        Item {
            id: thumb
            objectName: "segmentedThumb"
            visible: root.selectedIndex >= 0
            width: root.segmentWidth
            height: strip.height
            x: Math.max(0, root.selectedIndex) * root.segmentWidth
            Behavior on x {
                enabled: thumb.visible
                NumberAnimation {
                    duration: Motion.duration(200)
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: Motion.toggle
                }
            }
            BoxShadowView {
                anchors.fill: parent
                anchors.margins: -extent
                radius: 16
                color: Qt.rgba(0, 0, 0, 0.05)
                offsetY: 2
                blurRadius: 6
            }
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: Theme.colors.surface
                border.width: 1
                border.color: Theme.hairline
            }
        }

        Row {
            anchors.fill: parent
            Repeater {
                model: root.segments
                delegate: Item {
                    id: segment
                    required property var modelData
                    required property int index
                    readonly property bool isSelected: index === root.selectedIndex
                    objectName: "segment" + index
                    width: root.segmentWidth
                    height: strip.height

                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData.label
                    Accessible.checkable: true
                    Accessible.checked: isSelected
                    Accessible.onPressAction: root.changed(modelData.value)

                    Row {
                        anchors.centerIn: parent
                        spacing: 8
                        VarnoqIcon {
                            visible: !!segment.modelData.icon
                            anchors.verticalCenter: parent.verticalCenter
                            icon: segment.modelData.icon || ""
                            size: 18
                            color: label.color
                        }
                        Text {
                            id: label
                            anchors.verticalCenter: parent.verticalCenter
                            text: segment.modelData.label
                            font: Theme.font(Theme.LabelLarge, { weight: segment.isSelected ? 600 : 500 })
                            color: segment.isSelected ? Theme.colors.onSurface : Theme.colors.onSurfaceVariant
                            Behavior on color { ColorAnimation { duration: 130 } }
                        }
                    }
                    TapHandler {
                        onTapped: root.changed(segment.modelData.value)
                    }
                }
            }
        }
    }
}
