import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// A phone page with an optional sliding panel over it: header, selector and
// the main view fill the page; `panel` (a component, or null) slides up from
// the bottom. A withdrawn panel slides down out of view before `panelClosed`.
Item {
    id: root

    property alias header: headerSlot.data
    property alias selector: selectorSlot.data
    property alias view: viewSlot.data
    property Component panel: null
    property bool expanded: false
    property PanelDrag drag
    signal panelClosed()

    property Component _lastPanel: null
    onPanelChanged: if (panel) _lastPanel = panel
    Component.onCompleted: if (panel) _lastPanel = panel

    clip: true

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Item {
            id: headerSlot
            Layout.fillWidth: true
            implicitHeight: childrenRect.height
            onChildrenChanged: { for (let i = 0; i < children.length; ++i) children[i].width = Qt.binding(() => headerSlot.width); }
        }
        Item {
            id: selectorSlot
            Layout.fillWidth: true
            implicitHeight: childrenRect.height
            onChildrenChanged: { for (let i = 0; i < children.length; ++i) children[i].width = Qt.binding(() => selectorSlot.width); }
        }
        Item {
            id: viewSlot
            Layout.fillWidth: true
            Layout.fillHeight: true
            onChildrenChanged: {
                for (let i = 0; i < children.length; ++i) {
                    children[i].width = Qt.binding(() => viewSlot.width);
                    children[i].height = Qt.binding(() => viewSlot.height);
                }
            }
        }
    }

    PanelTransition {
        id: transition
        anchors.fill: parent
        active: root.panel !== null
        visible: present
        onHandBack: root.panelClosed()
        delegate: PanelSlide {
            property var transition
            expanded: root.expanded
            topInset: 0
            hide: transition ? transition.away : 1
            drag: root.drag
            PanelSurface {
                Loader {
                    width: parent.width
                    sourceComponent: root.panel || root._lastPanel
                }
            }
        }
    }
}
