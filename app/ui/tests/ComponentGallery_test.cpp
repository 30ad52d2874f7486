// Renders every component of the kit offscreen, in the light theme of the
// default brand colour and of one other colour, at a wide and a phone size,
// and writes the screenshots as PNG files into the build folder for people
// to look at. A component that fails to load or draws nothing fails.
#include "ProductImageSource.h"
#include "QmlScene.h"

#include <QBuffer>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPromise>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace varnoq;
using varnoq::testing::QmlScene;

namespace {

// Product photos drawn on the spot: a warm gradient with a round "product".
class PaintedPhotos : public ProductImageSource {
public:
    // Answers a photo request at once with a picture painted in memory, so the gallery needs no
    // photo files. The picture is a square of the asked width, whatever the shape of the
    // component, and its colours follow from the file name, so that different names usually look
    // different in one screenshot. The promise is already finished on return, so a caller gets the
    // image without a worker thread. The optional is filled for every name; this source never
    // reports a missing photo.
    QFuture<std::optional<QImage>> image(const QString& fileName, int decodeWidth) override
    {
        // The pixels start uninitialised, so the gradient below has to cover the whole square.
        // RGB32 has no transparency, which suits a photo that is opaque to its edges.
        QImage photo(decodeWidth, decodeWidth, QImage::Format_RGB32);
        QPainter p(&photo);
        QLinearGradient g(0, 0, decodeWidth, decodeWidth);
        // The hash is unsigned, so the remainder lies in 0..359, the range a hue may take, and one
        // name keeps its colour through the run.
        const int hue = int(qHash(fileName) % 360);
        g.setColorAt(0, QColor::fromHsl(hue, 150, 200));
        // Forty degrees further round the colour wheel. The remainder wraps it back into range:
        // hue 340 ends at 20, not at 380, which is no valid hue.
        g.setColorAt(1, QColor::fromHsl((hue + 40) % 360, 170, 120));
        p.fillRect(photo.rect(), g);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(255, 255, 255, 170));
        p.setPen(Qt::NoPen);
        // The centre sits slightly below the middle and all measures scale with the width: at 200
        // pixels the disc is centred at (100, 110) with radius 56 and spans 54 to 166 from top to
        // bottom, clear of the edges.
        p.drawEllipse(QPointF(decodeWidth * 0.5, decodeWidth * 0.55), decodeWidth * 0.28, decodeWidth * 0.28);
        // Painting ends before the image is copied into the result, so no painter is still active
        // on data that is then shared.
        p.end();
        QPromise<std::optional<QImage>> promise;
        // QFuture relies on start() and finish() being reported in this order around the result.
        // Without finish() the promise would be destroyed unfinished on return, which cancels the
        // future.
        promise.start();
        promise.addResult(std::optional<QImage>(photo));
        promise.finish();
        return promise.future();
    }
};

// Makes a small shop logo and returns it as encoded PNG bytes, which the avatar scenes read
// through page.logoBytes. The test thus needs no logo file on disk, yet hands over real encoded
// image data. The picture is a dark rounded block with a light dot on an amber ground, so in a
// screenshot a stretched logo shows an oval dot and a cropped one loses its ground.
QByteArray logoPng()
{
    QImage logo(96, 96, QImage::Format_ARGB32);
    logo.fill(QColor(0xF5, 0xB0, 0x41));
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x7C, 0x2D, 0x12));
    p.setPen(Qt::NoPen);
    // The block spans 22..74 by 30..70, so its middle is (48, 50), where the dot below is centred.
    p.drawRoundedRect(QRectF(22, 30, 52, 40), 8, 8);
    p.setBrush(QColor(0xFF, 0xF7, 0xED));
    p.drawEllipse(QPointF(48, 50), 10, 10);
    p.end();
    QByteArray bytes;
    // Writes straight into bytes, which is declared first so that it outlives the buffer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, because a buffer has no file suffix to take it from.
    logo.save(&buffer, "PNG");
    return bytes;
}

// One gallery entry, used as the test parameter. Both members point to string literals, so copying
// a Scene is cheap and the pointers stay valid for the whole run; a pointer into a temporary
// string would dangle by the time the test reads it.
struct Scene {
    // Goes into the test name as well as the screenshot file name, so it must be unique and made
    // of letters, digits or underscores, as GoogleTest requires of parameter names.
    const char* name;
    const char* qml; // the body inside the page frame; `page` is the frame
};

// The page frame every scene stands in.
const char* kFrame = R"(
Rectangle {
    id: page
    color: Theme.pageBackground
    property var logoBytes
    property bool wide: width >= 1024
    QtObject { Component.onCompleted: Theme.brandColor = "%1" }
    %2
}
)";

// The bodies go unchanged inside the frame's Rectangle, so one may hold several siblings, a
// Component, a Timer or a handler on the page, and parent in its outermost items is the page.
// Scenes with a sheet, a side pane or the confirm dialog open it from a 100 ms timer, while the
// snack bar scenes act in Component.onCompleted. The sample data sets edge cases side by side:
// negative and zero stock, blank names, empty image names, a count above 99, a selection that
// matches no segment. A new entry here is enough to add a scene to the test.
const Scene kScenes[] = {
    {"PageHeader", R"(
    Column {
        width: parent.width
        PageHeader {
            width: parent.width
            eyebrow: "Barang datang"
            title: "Penerimaan barang hari ini dari pemasok langganan"
            subtitle: "Catat barang yang datang agar stok selalu tepat. Harga modal bisa diperbarui sekaligus."
            leading: IconButton { iconName: "arrow-left" }
            actions: [ OutlinedButton { text: "Riwayat"; iconName: "clock-counter-clockwise" },
                       FilledButton { text: "Simpan"; iconName: "check" } ]
        }
        PageHeader { width: parent.width; title: "Ringkasan"; subtitle: "Hari ini" }
    })"},
    {"PaneHeader", R"(
    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 520); height: 200; radius: 20
        color: Theme.colors.surface
        Column {
            width: parent.width
            PaneHeader { width: parent.width; title: "Atur pajak"; subtitle: "PPN untuk semua transaksi"; closable: true
                         leading: VarnoqIcon { icon: "percent"; color: Theme.colors.primary } }
            PaneHeader { width: parent.width; title: "Printer struk"; actions: [ TextButton { text: "Cari" } ] }
        }
    })"},
    {"Panel", R"(
    Flow {
        anchors.fill: parent; anchors.margins: 24; spacing: 24
        Panel {
            width: page.wide ? 420 : parent.width; height: 180
            Column { spacing: 8
                Text { text: "Profil toko"; font: Theme.font(Theme.TitleSmall, { weight: 600 }); color: Theme.colors.onSurface }
                Text { text: "Nama, alamat dan nomor telepon di struk."; font: Theme.bodySmall; color: Theme.colors.onSurfaceVariant }
            }
        }
        Panel {
            floating: true
            width: page.wide ? 420 : parent.width; height: 220
            Column { spacing: 8
                Text { text: "Panel melayang"; font: Theme.font(Theme.TitleSmall, { weight: 600 }); color: Theme.colors.onSurface }
                Text { text: "Bingkai ganda dengan bayangan lembut."; font: Theme.bodySmall; color: Theme.colors.onSurfaceVariant }
            }
        }
    })"},
    {"FloatingCard", R"(
    FloatingCard {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 440); height: 300
        shadowed: true
        Column {
            anchors.centerIn: parent; spacing: 10
            ShopAvatar { anchors.horizontalCenter: parent.horizontalCenter; name: "Warung Diza"; size: 64 }
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Selamat datang"; font: Theme.headlineSmall; color: Theme.colors.onSurface }
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Pilih nama untuk mulai berjualan."; font: Theme.bodyMedium; color: Theme.colors.onSurfaceVariant }
        }
    })"},
    {"SectionBlock", R"(
    Panel {
        anchors.fill: parent; anchors.margins: 24
        SectionBlock {
            width: parent.width
            title: "Struk"; subtitle: "Apa yang tercetak di bawah struk"
            trailing: TextButton { text: "Ubah" }
            DetailRow { Layout.fillWidth: true; label: "Lebar kertas"; value: "58 mm"; icon: "printer" }
            DetailRow { Layout.fillWidth: true; label: "Cetak otomatis"; value: "Aktif"; icon: "receipt"; strong: true }
            DetailRow { Layout.fillWidth: true; label: "Sinkron"; value: Kit.recordSyncStatus(false).label; icon: Kit.recordSyncStatus(false).icon }
        }
    })"},
    {"Metric", R"(
    Flow {
        anchors.fill: parent; anchors.margins: 24; spacing: 16
        Repeater {
            model: [ { l: "Penjualan", v: Kit.money(12750000), h: "18 transaksi", e: true },
                     { l: "Laba kotor", v: Kit.money(3480500), h: "27% dari penjualan", e: false },
                     { l: "Dibatalkan", v: Kit.money(-45000), h: "", e: false } ]
            Panel {
                required property var modelData
                width: page.wide ? 280 : parent.width; height: 120
                Metric { width: parent.width; label: modelData.l; value: modelData.v; hint: modelData.h; emphasised: modelData.e
                         color: modelData.v.indexOf("-") === 0 ? Theme.colors.error : "transparent" }
            }
        }
        Panel {
            width: 150; height: 110
            Metric { objectName: "narrowMetric"; width: parent.width; label: "Sempit"; value: Kit.money(987654321); emphasised: true }
        }
    })"},
    {"EmptyState", R"(
    EmptyState {
        anchors.fill: parent
        icon: "package"; title: "Belum ada produk"
        message: "Tambahkan produk pertama atau impor dari file CSV."
        action: FilledButton { text: "Tambah produk"; iconName: "plus" }
    })"},
    {"StatusPill", R"(
    Flow {
        anchors.fill: parent; anchors.margins: 24; spacing: 10
        StatusPill { label: "Habis"; background: Theme.colors.errorContainer; foreground: Theme.colors.onErrorContainer }
        StatusPill { label: "Aktif"; background: Theme.colors.primaryContainer; foreground: Theme.colors.onPrimaryContainer; icon: "check" }
        StatusPill { label: "Dibatalkan"; background: Theme.colors.surfaceContainerHighest; foreground: Theme.colors.onSurfaceVariant; icon: "prohibit" }
        StatusPill { label: Kit.recordSyncStatus(true).label; background: Theme.colors.secondaryContainer; foreground: Theme.colors.onSecondaryContainer; icon: Kit.recordSyncStatus(true).icon }
    })"},
    {"SegmentedToggle", R"(
    Column {
        anchors.fill: parent; anchors.margins: 24; spacing: 20
        SegmentedToggle {
            width: Math.min(parent.width, 460)
            segments: [ { value: "in", label: "Barang datang", icon: "truck" }, { value: "count", label: "Opname", icon: "list-checks" } ]
            selected: "in"
        }
        SegmentedToggle {
            width: Math.min(parent.width, 360)
            segments: [ { value: 58, label: "58 mm" }, { value: 80, label: "80 mm" }, { value: 0, label: "Lainnya" } ]
            selected: 80
        }
        SegmentedToggle {
            width: Math.min(parent.width, 360)
            segments: [ { value: "a", label: "Makan di sini" }, { value: "b", label: "Bawa pulang" } ]
            selected: "none"
        }
    })"},
    {"CatalogDraftTile", R"(
    Panel {
        anchors.fill: parent; anchors.margins: 16; padding: 12
        Column {
            width: parent.width; spacing: 2
            CatalogDraftTile { width: parent.width; entry: ({ product: { name: "Kopi Susu Gula Aren", active: true, barcode: "8991234567890" }, stock: 24 })
                               trailing: QuantityBadge { count: 3 } }
            CatalogDraftTile { width: parent.width; entry: ({ product: { name: "Es Teh Manis", active: true }, stock: -2 }) }
            CatalogDraftTile { width: parent.width; warnWhenZero: true; entry: ({ product: { name: "Roti Bakar Cokelat Keju", active: true }, stock: 0 }) }
            CatalogDraftTile { width: parent.width; entry: ({ product: { name: "Mi Goreng Spesial", active: false, barcode: "123" }, stock: 5 }) }
        }
    })"},
    {"Icons", R"(
    Grid {
        anchors.fill: parent; anchors.margins: 16
        columns: Math.floor((width) / 44); spacing: 14
        Repeater {
            model: ["arrow-clockwise","arrow-counter-clockwise","arrow-left","arrow-right","arrow-u-up-left","arrows-clockwise","backspace","calendar","camera","camera-rotate","camera-slash","caret-down","caret-right","caret-up","cash-register","chart-bar","chart-line-up","chat-circle","check","check-circle","circle","clock","clock-counter-clockwise","cloud","cloud-arrow-up","cloud-check","cloud-slash","copy","credit-card","device-mobile","dots-three-vertical","download-simple","envelope-simple","equals","eye","eye-slash","flag","flashlight","flask","fork-knife","funnel","funnel-x","gear","identification-badge","image","image-square","info","link-break","list-bullets","list-checks","lock","lock-key","magnifying-glass","magnifying-glass-minus","minus","minus-circle","money","note","note-pencil","package","palette","pause-circle","pencil-simple","percent","phone","plus","plus-circle","plus-square","printer","prohibit","qr-code","receipt","seal-check","shield","shield-check","shopping-bag","shopping-bag-open","sign-in","sign-out","sliders-horizontal","sort-ascending","sparkle","squares-four","storefront","table","tag","trash","truck","upload-simple","user","user-plus","users","video-camera-slash","warning","warning-circle","x"]
            VarnoqIcon { required property string modelData; required property int index; icon: modelData; size: 30
                         color: index % 3 === 0 ? Theme.colors.primary : index % 3 === 1 ? Theme.colors.onSurface : Theme.colors.error }
        }
    })"},
    {"ProductThumbs", R"(
    Flow {
        anchors.fill: parent; anchors.margins: 24; spacing: 16
        ProductThumb { width: 96; height: 96; radius: 16; product: ({ name: "Kopi Susu", imageFile: "kopi.jpg" }) }
        ProductThumb { width: 96; height: 96; radius: 16; product: ({ name: "Es Jeruk", imageFile: "" }) }
        ProductThumb { width: 96; height: 96; radius: 16; soldOut: true; product: ({ name: "Nasi Goreng" }) }
        ProductThumb { width: 96; height: 96; radius: 16; soldOut: true; product: ({ name: "Teh Tarik", imageFile: "teh.jpg" }) }
        ProductImage { size: 140; imageHeight: 96; radius: 20; imageKey: "wide.jpg" }
        ProductImage { size: 96; radius: 48; imageKey: ""
                       placeholder: Component { Rectangle { radius: 48; color: Theme.colors.surfaceContainerHigh
                           VarnoqIcon { anchors.centerIn: parent; icon: "image"; color: Theme.colors.onSurfaceVariant } } } }
    })"},
    {"Avatars", R"(
    Flow {
        anchors.fill: parent; anchors.margins: 24; spacing: 16
        Monogram { text: "  diza "; size: 64 }
        Monogram { text: ""; size: 64; background: Theme.colors.tertiaryContainer; foreground: Theme.colors.onTertiaryContainer }
        Monogram { text: "\u{1F370} Kue"; size: 64; background: Theme.colors.secondaryContainer; foreground: Theme.colors.onSecondaryContainer }
        ShopAvatar { name: "Toko Sumber Rejeki"; size: 64 }
        ShopAvatar { name: " "; size: 64; fallbackIcon: "storefront" }
        ShopAvatar { name: ""; size: 48 }
        ShopAvatar { name: "Kedai Logo"; size: 64; logo: page.logoBytes }
        ShopAvatar { name: "Kedai Logo"; size: 44; logo: page.logoBytes }
    })"},
    {"QrCodeView", R"(
    Row {
        anchors.centerIn: parent; spacing: 24
        Panel {
            width: 260; height: 260; padding: 20
            QrCodeView { value: "00020101021126570011ID.DANA.WWW011893600915302259148102090225914810303UMI51440014ID.CO.QRIS.WWW0215ID10200000000000303UMI5204581253033605802ID5911Warung Diza6007Jakarta61051234062070703A0163044B1C"; size: 220 }
        }
        Panel {
            visible: page.wide
            width: 208; height: 208; padding: 20
            QrCodeView { value: "https://varnoq.id/v/8F2KQ"; size: 168 }
        }
    })"},
    {"Motion", R"(
    Column {
        anchors.fill: parent; anchors.margins: 24; spacing: 16
        MotionReveal { revealKey: 1; width: parent.width; height: 60
            Panel { anchors.fill: parent; padding: 12
                Text { text: "Konten muncul perlahan"; font: Theme.bodyMedium; color: Theme.colors.onSurface } } }
        PressScale { pressedScale: 0.96; width: 220; height: 56
            FilledButton { anchors.fill: parent; text: "Tekan saya" } }
        ShakeOnChange { trigger: 0; width: 300; height: 60
            PinDots { value: "12"; hasError: true } }
        Row { spacing: 12
            QuantityBadge { count: 3 }
            QuantityBadge { count: 12; borderColor: Theme.colors.onPrimary }
            QuantityBadge { count: 128 }
        }
        AnimatedMoney { amount: 1234500; font: Theme.moneyFont(Theme.MoneyTotal) }
        AnimatedMoney { amount: 25000 }
        EnterStagger { width: Math.min(parent.width, 360); bounceFirst: true; spacing: 6
            Rectangle { height: 36; radius: 10; color: Theme.colors.primaryContainer }
            Rectangle { height: 36; radius: 10; color: Theme.colors.secondaryContainer }
            Rectangle { height: 36; radius: 10; color: Theme.colors.tertiaryContainer }
        }
    })"},
    {"PhonePanelBody", R"(
    PhonePanelBody {
        anchors.fill: parent
        drag: PanelDrag {}
        expanded: true
        header: PageHeader { title: "Barang datang"; eyebrow: "Stok" }
        selector: Item { height: 62
            SegmentedToggle { anchors.fill: parent; anchors.leftMargin: 16; anchors.rightMargin: 16; anchors.bottomMargin: 8
                segments: [ { value: 0, label: "Produk" }, { value: 1, label: "Riwayat" } ]; selected: 0 } }
        view: Column { Repeater { model: 5
            CatalogDraftTile { required property int index; width: parent.width
                entry: ({ product: { name: "Produk " + (index + 1), active: true }, stock: index * 7 - 3 }) } } }
        panel: Component {
            Column {
                PanelHeader { width: parent.width; expanded: true
                    Text { anchors.verticalCenter: parent.verticalCenter; text: "Draf: 3 produk"; font: Theme.font(Theme.TitleSmall, { weight: 600 }); color: Theme.colors.onSurface } }
                Repeater { model: 3
                    DetailRow { required property int index; width: parent.width - 40; x: 20; label: "Barang " + (index + 1); value: "+" + (index + 2) } }
                Item { width: 1; height: 16 }
            }
        }
    })"},
    {"ScrollAwayFab", R"(
    ScrollAwayFab {
        anchors.fill: parent
        flickable: list
        fab: FilledButton { text: "Produk baru"; iconName: "plus" }
        ListView {
            id: list
            model: 30
            delegate: CatalogDraftTile { required property int index; width: ListView.view.width
                entry: ({ product: { name: "Produk katalog " + (index + 1), active: true, barcode: "899" + index }, stock: 10 + index }) }
        }
    })"},
    {"PinPad", R"(
    Column {
        anchors.centerIn: parent; spacing: 32
        width: Math.min(parent.width - 48, 340)
        PinPad { width: parent.width; value: "12"; autofocus: true }
        PinPad { width: parent.width; value: "1234"; errorText: "PIN kasir salah."; visible: page.wide }
    })"},
    {"AmbientBackdrop", R"(
    AmbientBackdrop { anchors.fill: parent }
    FloatingCard {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 380); height: 420
        shadowed: true
        Column { anchors.centerIn: parent; spacing: 16; width: parent.width - 48
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Sesi kasir"; font: Theme.titleLarge; color: Theme.colors.onSurface }
            PinPad { width: parent.width; value: "1" }
        }
    })"},
    {"Controls", R"(
    Column {
        anchors.fill: parent; anchors.margins: 24; spacing: 16
        Flow { width: parent.width; spacing: 12
            FilledButton { text: "Bayar " + Kit.money(58000) }
            FilledButton { text: "Nonaktif"; enabled: false }
            OutlinedButton { text: "Tahan"; iconName: "pause-circle" }
            TextButton { text: "Batal" }
            IconButton { iconName: "dots-three-vertical"; tooltip: "Lainnya" }
        }
        AppTextField { width: Math.min(parent.width, 360); label: "Nama produk" }
        AppTextField { width: Math.min(parent.width, 360); label: "Harga"; text: "15000" }
        AppTextArea { width: Math.min(parent.width, 360); label: "Alamat"; text: "Jl. Melati 4, RT 02/RW 05\nKota Bandung 40161" }
    })"},
    {"AppSheet", R"(
    PageHeader { width: parent.width; title: "Kasir" }
    Component {
        id: sheetContent
        Column {
            property var sheet
            PaneHeader { width: parent.width; title: "Catatan pesanan"; subtitle: "Tampil di struk"; closable: true; onClose: sheet.done(null) }
            Item { width: 1; height: 16 }
            AppTextField { x: 20; width: parent.width - 40; label: "Catatan" }
            Item { width: 1; height: 16 }
            FilledButton { x: 20; width: parent.width - 40; text: "Simpan" }
            Item { width: 1; height: 20 }
        }
    }
    Timer { running: true; interval: 100; onTriggered: (() => Overlays.showAppSheet(page, sheetContent, {}))() }
    )"},
    {"SidePane", R"(
    PageHeader { width: parent.width; title: "Pengaturan" }
    Component {
        id: paneContent
        Column {
            property var sheet
            PaneHeader { width: parent.width; title: "Warna merek"; closable: true }
            Item { width: 1; height: 16 }
            SectionBlock { x: 20; width: parent.width - 40; title: "Pilih warna"; subtitle: Theme.brandColorText
                Flow { Layout.fillWidth: true; spacing: 10
                    Repeater { model: ["#185b43", "#c2410c", "#1d4ed8", "#7c3aed", "#be123c"]
                        Rectangle { required property string modelData; width: 40; height: 40; radius: 20; color: modelData } } } }
        }
    }
    Timer { running: true; interval: 100; onTriggered: (() => Overlays.showSidePane(page, paneContent, {}))() }
    )"},
    {"AppSnackBar", R"(
    PageHeader { width: parent.width; title: "Riwayat" }
    Component.onCompleted: {
        Overlays.showAppSnackBar(page, "Ini tidak terlihat");
        Overlays.showAppSnackBar(page, "Transaksi tersimpan", { action: { label: "Lihat", onTriggered: () => {} } });
    }
    )"},
    {"AppSnackBarError", R"(
    PageHeader { width: parent.width; title: "Riwayat" }
    Component.onCompleted: Overlays.showAppSnackBar(page, "Terjadi kesalahan. Coba lagi.", { error: true })
    )"},
    {"TypedConfirmDialog", R"(
    PageHeader { width: parent.width; title: "Pengaturan" }
    Timer { running: true; interval: 100; onTriggered: (() => Overlays.showTypedConfirm(page, {
        title: "Hapus semua data",
        body: "Keluar dari akun dan hapus semua data di perangkat ini: toko, produk, stok, transaksi, petugas, pengaturan, dan foto. Tidak bisa dipulihkan.",
        fieldLabel: "Ketik HAPUS untuk melanjutkan", requiredWord: "HAPUS", confirmLabel: "Hapus" }))() }
    )"},
};

// A brand colour to render with. It is pasted into QML source as text, so it must be something QML
// reads as a colour, such as #rrggbb. The name becomes part of the screenshot name; two looks with
// one name would overwrite each other's pictures.
struct Look {
    const char* name;
    const char* brand;
};
// The frame assigns the brand to Theme in a Component.onCompleted handler on each load, so a
// render does not depend on the colour of the previous look. A look added here adds one render per
// size to every scene.
const Look kLooks[] = {{"default", "#185b43"}, {"orange", "#c2410c"}};

struct Size {
    const char* name;
    QSize size;
};
// One size on each side of the frame's 1024 limit for page.wide: 1280 is wide, 400 is not. In the
// Panel scene that means panels of 420 pixels on the first and of 400 - 48 = 352 on the second.
// The icon grid goes from 28 columns, floor(1248 / 44), to 8, floor(368 / 44), where 44 is an icon
// of 30 plus a gap of 14.
const Size kSizes[] = {{"wide", QSize(1280, 720)}, {"phone", QSize(400, 800)}};

// Carries one scene per test, while the painted photo source is installed once for the whole
// suite. The source is set through a static call and not held by the fixture, so the two suite
// hooks must stay a pair.
class ComponentGallery : public ::testing::TestWithParam<Scene> {
protected:
    static void SetUpTestSuite() { ProductImageSource::install(std::make_shared<PaintedPhotos>()); }
    // Takes the painted photos away again, so that later suites in the same program do not get
    // them.
    static void TearDownTestSuite() { ProductImageSource::install(nullptr); }
};

// Takes one scene through two looks and two sizes, four renders in all. The order of steps
// matters: the logo is set before the wait, so that its effect has settled in the picture, and the
// grab follows the wait. An ASSERT ends the scene at the first failure, since the later steps need
// its result; an EXPECT notes the failure and goes on to the remaining looks and sizes. No picture
// is compared with a stored one, so a changed appearance passes as long as enough is drawn.
TEST_P(ComponentGallery, RendersInEveryLookAndSize)
{
    const Scene& scene = GetParam();
    const QDir dir(QStringLiteral(VARNOQ_UI_SCREENSHOT_DIR));
    // Creates missing parent folders too and succeeds when the folder exists. A folder that cannot
    // be made shows up as a failed save below.
    QDir().mkpath(dir.path());
    for (const Look& look : kLooks) {
        for (const Size& size : kSizes) {
            // A fresh scene for each render, so that items and timers of the previous look or size
            // are not carried over.
            QmlScene qml;
            // One arg() call with both texts fills %1 and %2 in a single pass. Chained calls would
            // scan text that was already inserted, and a percent sign followed by a digit in it
            // would be taken for a placeholder.
            const QString body = QString::fromUtf8(kFrame).arg(QString::fromLatin1(look.brand), QString::fromUtf8(scene.qml));
            // The QML errors go into the message, because the scene name alone would not tell what
            // in the body failed to load.
            ASSERT_TRUE(qml.load(body, size.size)) << scene.name << ": " << qml.errors().toStdString();
            // Set on the root after loading, since the bytes are not part of the QML text. Until
            // then page.logoBytes is undefined; bindings that read it update by themselves on the
            // change. Scenes without a logo are given it too and do not read it.
            qml.root()->setProperty("logoBytes", logoPng());
            ASSERT_TRUE(qml.waitForStill()) << scene.name; // entrances, stagger and sheets finish
            const QImage shot = qml.grab();
            ASSERT_FALSE(shot.isNull());
            // Gives names such as PinPad-orange-phone.png. A later run writes the same names and
            // so replaces the pictures.
            const QString file = dir.filePath(QStringLiteral("%1-%2-%3.png").arg(QString::fromLatin1(scene.name),
                                                                                 QString::fromLatin1(look.name),
                                                                                 QString::fromLatin1(size.name)));
            // The .png suffix picks the format. Saving comes before the pixel check, so the
            // picture of a scene that turns out empty is still there to look at.
            EXPECT_TRUE(shot.save(file));
            // Stands for the bare page in the count below. The check tells an empty scene from a
            // drawn one only while this colour equals the page background the frame takes from
            // Theme, so the two have to change together.
            const QRgb background = QColor(0xF8, 0xF7, 0xF3).rgb();
            // The count must reach 201, a tiny share of the 921600 pixels of the wide size and the
            // 320000 of the phone size. This catches a scene that draws next to nothing, not one
            // that draws the wrong thing.
            EXPECT_GT(varnoq::testing::pixelsUnlike(shot, background), 200)
                << scene.name << " renders empty in " << look.name << " " << size.name;
        }
    }
}

// Makes one test per scene and names it after the scene instead of its index, for example
// Kit/ComponentGallery.RendersInEveryLookAndSize/PinPad, so a single scene can be picked with a
// test filter.
INSTANTIATE_TEST_SUITE_P(Kit, ComponentGallery, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

} // namespace
