pragma Singleton
import QtQuick

// The transient surfaces of the application. Each function takes an item of
// the calling screen as its context and shows the surface over that item's
// window:
//   showAppSheet(context, component, properties)  -> Promise of the result
//   showSidePane(context, component, properties)  -> Promise of the result
//   showAppSnackBar(context, message, { action: { label, onTriggered }, error })
//   showTypedConfirm(context, { title, body, fieldLabel, requiredWord, confirmLabel })
//                                                  -> Promise of true / false / undefined
//   track(surface)            a surface made elsewhere that dismissAll closes too
//   dismissAll(context)       closes every sheet, pane and dialog of the window
//                             (dismissed: undefined), e.g. when its screen goes
// Sheet and pane contents close themselves through their `sheet` property
// (when they declare one): sheet.done(result). A dismissed surface gives undefined.
QtObject {
    id: overlays

    // Loaded by URL: the surfaces use the module that holds this singleton.
    property Component _sheet: Qt.createComponent("AppSheet.qml")
    property Component _pane: Qt.createComponent("SidePane.qml")
    property Component _snack: Qt.createComponent("AppSnackBar.qml")
    property Component _confirm: Qt.createComponent("TypedConfirmDialog.qml")
    property var _snackBars: []
    property var _surfaces: []

    function hostOf(context) {
        let item = context;
        while (item && item.parent)
            item = item.parent;
        return item;
    }

    function _present(component, context, properties) {
        return new Promise(resolve => {
            const host = hostOf(context);
            const surface = component.createObject(host, Object.assign({ parent: host }, properties || {}));
            surface.finished.connect(result => {
                resolve(result);
                Qt.callLater(() => surface.destroy());
            });
            track(surface);
            surface.open();
        });
    }

    // The keyboard comes with a sheet or pane as it opens, whatever opened
    // it (a click leaves the focus on the button, where a typed space would
    // open a second sheet): the item the content focused itself, else its
    // first text field (sheets only: a side pane's content decides that
    // itself), else the surface, so that Escape closes it. A content that
    // handles the keys itself (a list moved by the arrows) says so with
    // `keepsFocus: true` and keeps the focus it took.
    function takeFocus(surface, content, firstField) {
        if (!surface.visible || !content)
            return;
        // The focused item inside the content, found from the window: the
        // items between it and the content need not be focus scopes.
        const focused = content.Window.activeFocusItem;
        if (focused && _within(focused, content) && (focused !== content || content.keepsFocus === true))
            return;
        const field = firstField === false ? null : _firstField(content);
        if (field)
            field.forceActiveFocus(Qt.PopupFocusReason);
        else
            surface.contentItem.forceActiveFocus(Qt.PopupFocusReason);
    }
    function _within(item, ancestor) {
        for (let i = item; i; i = i.parent) {
            if (i === ancestor)
                return true;
        }
        return false;
    }
    function _firstField(item) {
        if (!item || !item.visible || !item.enabled)
            return null;
        if ("cursorPosition" in item && "selectAll" in item && "readOnly" in item && !item.readOnly)
            return item;
        for (let i = 0; i < item.children.length; ++i) {
            const found = _firstField(item.children[i]);
            if (found)
                return found;
        }
        return null;
    }

    function track(surface) {
        _surfaces.push(surface);
        surface.finished.connect(() => {
            _surfaces = _surfaces.filter(s => s !== surface);
        });
    }

    function dismissAll(context) {
        const host = hostOf(context);
        for (const surface of _surfaces.slice()) {
            if (surface && hostOf(surface) === host)
                surface.done(undefined);
        }
    }

    function showAppSheet(context, component, properties) {
        return _present(_sheet, context, { content: component, contentProperties: properties || {} });
    }

    function showSidePane(context, component, properties) {
        return _present(_pane, context, { content: component, contentProperties: properties || {} });
    }

    function showTypedConfirm(context, texts) {
        return _present(_confirm, context, texts || {});
    }

    // At most one snack bar is on screen per window: the one shown now leaves
    // at once and the new one follows as soon as it has gone.
    function showAppSnackBar(context, message, options) {
        const host = hostOf(context);
        const opts = options || {};
        const bar = _snack.createObject(host, {
            message: message,
            error: !!opts.error,
            actionLabel: opts.action ? opts.action.label : "",
            host: host
        });
        if (opts.action && opts.action.onTriggered)
            bar.actionTriggered.connect(opts.action.onTriggered);
        bar.gone.connect(() => {
            _snackBars = _snackBars.filter(b => b !== bar);
            Qt.callLater(() => bar.destroy());
        });
        const showing = _snackBars.filter(b => b.host === host);
        _snackBars = _snackBars.concat([bar]);
        if (showing.length === 0) {
            bar.show();
            return bar;
        }
        const previous = showing[showing.length - 1];
        previous.gone.connect(() => bar.show());
        for (const b of showing)
            b.dismiss();
        return bar;
    }
}
