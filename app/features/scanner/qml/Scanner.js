// The scanner route for any screen. Import into a QML document that sees the
// context object `shell`:
//     import "qrc:/varnoq/features/scanner/qml/Scanner.js" as Scanner
//   Scanner.scanBarcode(item)              -> Promise of the code, or undefined
//   Scanner.openScanRoute(item, controller) -> Promise of the controller's answer
//     (a BarcodeScanController made in C++, e.g. a session with a lookup)
//   Scanner.showScanMiss(item, code)       -> the code matched no product
.import Varnoq.Ui 1.0 as Ui

function _host(context) {
    let item = context;
    while (item && item.parent)
        item = item.parent;
    return item;
}

function openScanRoute(context, controller) {
    return new Promise(resolve => {
        const host = _host(context);
        const component = Qt.createComponent("qrc:/varnoq/features/scanner/qml/BarcodeScanScreen.qml");
        if (component.status !== 1 /* Component.Ready */) {
            console.warn(component.errorString());
            resolve(undefined);
            return;
        }
        const page = component.createObject(host, { controller: controller, width: host.width, height: host.height, z: 1000 });
        page.width = Qt.binding(() => host.width);
        page.height = Qt.binding(() => host.height);
        page.closed.connect(result => {
            resolve(result === null ? undefined : result);
            Qt.callLater(() => page.destroy());
        });
    });
}

function scanBarcode(context) {
    const host = _host(context);
    const controller = shell.createController("BarcodeScan", host);
    return openScanRoute(context, controller).then(code => {
        Qt.callLater(() => controller.destroy());
        return code;
    });
}

function showScanMiss(context, code) {
    const feedback = shell.createController("ScanFeedback", context);
    const message = feedback.miss(code);
    feedback.destroy();
    Ui.Overlays.showAppSnackBar(context, message, { error: true });
}
