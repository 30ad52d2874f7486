import QtQuick
import Varnoq.Ui

// The running-session view of the phone form.
Item {
    id: root

    property var page

    implicitHeight: loader.item ? loader.item.implicitHeight : 0
    Behavior on implicitHeight {
        NumberAnimation { duration: Motion.duration(340); easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.easeOutCubic }
    }
    clip: true

    Loader {
        id: loader
        width: parent.width
        sourceComponent: root.page.hasOperator ? serving : nobody
    }
    Component { id: serving; SessionServing { page: root.page } }
    Component { id: nobody; SessionNobody { page: root.page } }
}
