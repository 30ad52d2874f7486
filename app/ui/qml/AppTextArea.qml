import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The theme's text field for text of several lines, drawn as AppTextField:
// filled with surfaceContainerLowest, padding 14, radius 12, hairline border,
// 1.4 px primary border while focused, `label` floating above the text once
// there is text or focus. It is `minLines` high, grows with its text (typed
// lines and wrapped ones) up to `maxLines` and scrolls beyond.
//
// Enter starts a new line. Tab and Shift+Tab move the focus on as they do
// between single-line fields; Escape is left to the page or pane.
// `maximumLength` (none when negative) refuses what would go beyond it, as
// TextField does. `textEdited` reports changes of the text while the field
// has the focus (typing, pasting); a bound text that changes while the field
// is not focused is not reported.
FocusScope {
    id: root

    property string label
    property int minLines: 1
    property int maxLines: 3
    property int maximumLength: -1
    property alias text: area.text
    property alias font: area.font
    property alias inputMethodHints: area.inputMethodHints
    property alias cursorPosition: area.cursorPosition
    property alias readOnly: area.readOnly
    readonly property alias lineCount: area.lineCount
    // The lines the field is high now.
    readonly property int shownLines: Math.max(minLines, Math.min(maxLines, area.lineCount))
    readonly property alias textArea: area
    readonly property var settings: Theme.components.textInput
    signal textEdited()

    readonly property real _topPadding: settings.contentPadding + (label.length > 0 ? 6 : 0)
    readonly property real _bottomPadding: settings.contentPadding - (label.length > 0 ? 2 : 0)
    property string _lastText
    readonly property real _lineHeight: area.lineCount > 0 ? area.contentHeight / area.lineCount : metrics.height

    implicitWidth: 200
    implicitHeight: Math.max(56, Math.ceil(_lineHeight * shownLines) + _topPadding + _bottomPadding)

    FontMetrics { id: metrics; font: area.font }

    Rectangle {
        anchors.fill: parent
        radius: root.settings.radius
        color: root.settings.fill
        border.width: root.activeFocus ? root.settings.focusedBorderWidth : root.settings.borderWidth
        border.color: root.activeFocus ? root.settings.focusedBorderColor : root.settings.borderColor

        Text {
            visible: root.label.length > 0 && (root.activeFocus || root.text.length > 0)
            x: root.settings.contentPadding
            y: 6
            text: root.label
            font: Theme.bodySmall
            color: root.activeFocus ? Theme.colors.primary : Theme.colors.onSurfaceVariant
        }
    }
    // A tap on the frame around the text puts the cursor in the text.
    TapHandler { onTapped: area.forceActiveFocus() }

    Flickable {
        id: scroller
        x: root.settings.contentPadding
        y: root._topPadding
        width: root.width - 2 * root.settings.contentPadding
        height: root.height - root._topPadding - root._bottomPadding
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height + 0.5

        TextArea.flickable: TextArea {
            id: area
            focus: true
            padding: 0
            leftPadding: 0
            rightPadding: 0
            topPadding: 0
            bottomPadding: 0
            background: null
            wrapMode: TextEdit.Wrap
            font: Theme.bodyLarge
            color: Theme.colors.onSurface
            selectionColor: Theme.alpha(Theme.colors.primary, 0.3)
            selectedTextColor: Theme.colors.onSurface
            placeholderText: root.activeFocus || text.length > 0 ? "" : root.label
            placeholderTextColor: Theme.colors.onSurfaceVariant
            selectByMouse: true

            Keys.onTabPressed: event => root.moveFocus(event, true)
            Keys.onBacktabPressed: event => root.moveFocus(event, false)

            onTextChanged: {
                if (root.maximumLength >= 0 && length > root.maximumLength) {
                    root.cutToLimit();
                    return;
                }
                // A key refused by the limit leaves the text as it was.
                const edited = activeFocus && text !== root._lastText;
                root._lastText = text;
                if (edited)
                    root.textEdited();
            }
        }
    }

    // What went beyond the limit: the end of text put in at the cursor (typed
    // or pasted), as a single-line field refuses it; else the end of the text.
    function cutToLimit() {
        const before = root._lastText;
        const now = area.text;
        let head = 0;
        while (head < before.length && head < now.length && before[head] === now[head])
            ++head;
        let tail = 0;
        while (tail < before.length - head && tail < now.length - head
               && before[before.length - 1 - tail] === now[now.length - 1 - tail])
            ++tail;
        const insertedEnd = now.length - tail;
        const excess = now.length - root.maximumLength;
        const insertion = head + tail === before.length;
        if (insertion && insertedEnd - head >= excess && area.cursorPosition === insertedEnd)
            area.remove(insertedEnd - excess, insertedEnd);
        else
            area.remove(root.maximumLength, now.length);
    }

    function moveFocus(event, forward) {
        let next = area.nextItemInFocusChain(forward);
        if (next === root)
            next = root.nextItemInFocusChain(forward);
        if (next && next !== area)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
        event.accepted = true;
    }
}
