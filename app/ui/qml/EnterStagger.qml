import QtQuick
import Varnoq.Ui

// A column whose items enter one after another when it is first shown: each
// fades in and rises by `offset` (the first one does not rise, and bounces
// when `bounceFirst`). Plays once; with motion off everything shows at once.
Item {
    id: root

    default property alias items: column.data
    property int duration: Motion.stagger
    property real offset: 10
    property bool bounceFirst: false
    property real clock: 1
    property alias spacing: column.spacing

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
    }

    Component {
        id: shift
        Translate {}
    }
    Component {
        id: grow
        Scale {}
    }

    NumberAnimation {
        id: play
        target: root
        property: "clock"
        from: 0
        to: 1
        duration: root.duration
    }

    Component.onCompleted: {
        const n = column.children.length;
        for (let i = 0; i < n; ++i) {
            const item = column.children[i];
            const index = i;
            item.width = Qt.binding(() => column.width);
            const progress = () => Motion.staggerProgress(index, n, root.clock);
            item.opacity = Qt.binding(progress);
            const transforms = [];
            if (index > 0)
                transforms.push(shift.createObject(item, { y: Qt.binding(() => root.offset * (1 - progress())) }));
            if (index === 0 && root.bounceFirst) {
                transforms.push(grow.createObject(item, {
                    origin: Qt.binding(() => Qt.vector3d(item.width / 2, item.height / 2, 0)),
                    xScale: Qt.binding(() => Motion.staggerBounceScale(progress())),
                    yScale: Qt.binding(() => Motion.staggerBounceScale(progress()))
                }));
            }
            item.transform = transforms;
        }
        if (Motion.enabled) {
            root.clock = 0;
            play.start();
        }
    }
}
