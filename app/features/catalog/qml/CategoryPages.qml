import QtQuick
import Varnoq.Ui

// The page view under the chip row: one page per entry of `pager.pages`,
// one page per view, swiped sideways. `page` builds a page; it receives
// `pageId` (null for the all page) and `pageIndex` as initial properties.
ListView {
    id: root

    required property QtObject pager
    property Component page

    orientation: ListView.Horizontal
    snapMode: ListView.SnapOneItem
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    interactive: pager.pageCount > 1
    model: pager.pages
    cacheBuffer: 0
    currentIndex: 0

    // Each page is made with its id from the start (the page component
    // declares `pageId` and `pageIndex`).
    delegate: Item {
        id: slot
        required property var modelData
        required property int index
        width: ListView.view.width
        height: ListView.view.height
        property Item content: null
        Component.onCompleted: {
            if (!root.page)
                return;
            content = root.page.createObject(slot, { pageId: slot.modelData, pageIndex: slot.index });
            if (content)
                content.anchors.fill = slot;
        }
    }

    function pageNow() { return width > 0 ? (contentX - originX) / width : 0; }
    onContentXChanged: pager.viewMoved(pageNow())
    onMovementEnded: pager.onPageChanged(Math.round(pageNow()))
    Component.onCompleted: { pager.attachView(true); pager.viewMoved(pageNow()); }
    Component.onDestruction: pager.attachView(false)

    NumberAnimation {
        id: glide
        target: root
        property: "contentX"
        easing.type: Easing.OutCubic
        onFinished: { root.currentIndex = Math.round(root.pageNow()); root.pager.animationEnded(); }
    }

    Connections {
        target: root.pager
        function onJumpRequested(index) {
            glide.stop();
            root.positionViewAtIndex(index, ListView.Beginning);
            root.currentIndex = index;
            root.pager.viewMoved(root.pageNow());
        }
        function onAnimateRequested(index) {
            const duration = Motion.duration(200);
            if (duration === 0) {
                onJumpRequested(index);
                root.pager.animationEnded();
                return;
            }
            glide.stop();
            glide.from = root.contentX;
            glide.to = root.originX + index * root.width;
            glide.duration = duration;
            glide.start();
        }
    }
}
