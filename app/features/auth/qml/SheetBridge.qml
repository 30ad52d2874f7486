import QtQuick
import Varnoq.Ui

// The QML half of the application's sheet host: opens a controller's sheet
// or page through the kit's overlays and reports back when it closes.
QtObject {
    id: bridge

    property var host

    function _report(token, result) {
        const has = result !== undefined && result !== null;
        bridge.host.resolve(token, has, has ? result : "");
    }

    function showSheet(context, url, controller, token) {
        const component = Qt.createComponent(url);
        if (component.status !== Component.Ready) {
            console.warn(component.errorString());
            _report(token, undefined);
            return;
        }
        Overlays.showAppSheet(context, component, { controller: controller }).then(r => _report(token, r));
    }

    function showPage(context, url, controller, token) {
        const component = Qt.createComponent(url);
        const frame = Qt.createComponent("qrc:/varnoq/features/auth/qml/PageOverlay.qml");
        if (component.status !== Component.Ready || frame.status !== Component.Ready) {
            console.warn(component.errorString() + frame.errorString());
            _report(token, undefined);
            return;
        }
        const page = frame.createObject(Overlays.hostOf(context),
                                        { content: component, contentProperties: { controller: controller } });
        page.finished.connect(r => {
            _report(token, r);
            Qt.callLater(() => page.destroy());
        });
        Overlays.track(page);
        page.open();
    }

    function snack(context, message, error) {
        Overlays.showAppSnackBar(context, message, { error: error });
    }
}
