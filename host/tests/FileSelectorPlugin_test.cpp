/*
 * Drives the file selector's dialog inside a real Qt Quick window and checks what openFile
 * returns; the conversion of type groups to name filters is tested without a window. The fixture
 * publishes its view and QML engine as application properties, because platform::plugin finds the
 * plug-in through them. openFile does not return until the dialog has ended, so openWith arranges
 * the test's step beforehand and the step plays the person from within that call.
 */
#include "plugins/FileSelectorPlugin.h"

#include "../platform/UiEngine.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace varnoq::host;

namespace {

// A null label or an empty list leaves its key out of the map, so a case can stand for an absent
// key and not just an empty value.
QVariantMap group(const QString& label, const QStringList& extensions, const QStringList& mimeTypes = {})
{
    QVariantMap map;
    if (!label.isNull())
        map.insert(QStringLiteral("label"), label);
    if (!extensions.isEmpty())
        map.insert(QStringLiteral("extensions"), extensions);
    if (!mimeTypes.isEmpty())
        map.insert(QStringLiteral("mimeTypes"), mimeTypes);
    return map;
}

// The engine's window with the plug-in registered, as the host has it.
class FileSelectorWindow : public ::testing::Test {
protected:
    // The order matters: the plug-in must be registered and the engine published before the lookup
    // at the end, or _plugin stays null.
    FileSelectorWindow()
    {
        _view.resize(1280, 720);
        _view.setResizeMode(QQuickView::SizeRootObjectToView);
        _view.setColor(Qt::white);
        FileSelectorPlugin::registerWith(_view.engine());
        qApp->setProperty(varnoq::platform::kEngineWindowProperty, QVariant::fromValue<QObject*>(&_view));
        qApp->setProperty(varnoq::platform::kQmlEngineProperty, QVariant::fromValue<QObject*>(_view.engine()));
        _view.show();
        _plugin = qobject_cast<FileSelectorPlugin*>(varnoq::platform::plugin(varnoq::platform::kFileSelectorPlugin));
    }

    ~FileSelectorWindow() override
    {
        // The application object outlives the fixture, so both properties are emptied before _view
        // is destroyed and no later lookup meets a dangling pointer.
        qApp->setProperty(varnoq::platform::kEngineWindowProperty, QVariant());
        qApp->setProperty(varnoq::platform::kQmlEngineProperty, QVariant());
    }

    // Runs step once the dialog shows, then answers what openFile returned.
    template <class Step>
    QString openWith(const QVariantList& groups, Step step)
    {
        // Connected before openFile, which blocks. The single-shot connection ends with the first
        // signal, so a later openFile would not run this step again.
        QObject::connect(_plugin, &FileSelectorPlugin::dialogOpened, _plugin, [this, step] {
            // The zero timer defers the step to the event loop, so the code that emits
            // dialogOpened can carry on before the step touches the dialog.
            QTimer::singleShot(0, _plugin, [this, step] {
                QObject* dialog = _plugin->openDialog();
                EXPECT_NE(dialog, nullptr);
                if (dialog)
                    step(dialog);
            });
        }, Qt::SingleShotConnection);
        return _plugin->openFile(QStringLiteral("Pilih file CSV"), groups, QStringLiteral("Pilih"), QStringLiteral("Batal"));
    }

    // Waits until the dialog's popup is drawn in the window.
    static bool waitUntilShown(QObject* dialog)
    {
        return QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }, 30000);
    }

    // The visible item of the window whose property holds value.
    QQuickItem* itemWith(const char* property, const QVariant& value) const
    {
        // Breadth-first: items leave at the front and children join at the back, so the match
        // nearest the root wins.
        QList<QQuickItem*> pending { _view.contentItem() };
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (item->isVisible() && item->property(property) == value)
                return item;
            pending << item->childItems();
        }
        return nullptr;
    }

    void click(QQuickItem* item)
    {
        // The assertion returns from click alone; after a null item the calling step runs on.
        ASSERT_NE(item, nullptr);
        // Scene coordinates serve as window coordinates here: a 100 by 40 item at (200, 300) is
        // clicked at (250, 320).
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&_view, Qt::LeftButton, {}, centre);
    }

    // The plug-in is a child object of this view's engine, so it dies with the view and is not
    // deleted here.
    QQuickView _view;
    FileSelectorPlugin* _plugin = nullptr;
};

} // namespace

TEST(FileSelectorPlugin, TypeGroupsBecomeNameFilters)
{
    struct Case {
        const char* name;
        QVariantList groups;
        QStringList filters;
    };
    // Each extension yields a lower case and an upper case pattern, so "JPEG" becomes *.jpeg
    // *.JPEG. MIME types count only where a group has no extensions: text/plain adds nothing to
    // the CSV group, while image/png alone gives *.png *.PNG and an unknown type gives nothing.
    const Case cases[] = {
        { "no group offers every file", {}, {} },
        { "the import's CSV group",
            { group(QStringLiteral("CSV"), { "csv", "txt", "tsv" }, { "text/csv", "text/plain" }) },
            { QStringLiteral("CSV (*.csv *.CSV *.txt *.TXT *.tsv *.TSV)") } },
        { "the backup group, a leading dot and blanks are dropped",
            { group(QStringLiteral("Varnoq backup"), { "varnoqbackup", ".noqvarbackup", " zip " }, { "application/zip" }) },
            { QStringLiteral("Varnoq backup (*.varnoqbackup *.VARNOQBACKUP *.noqvarbackup *.NOQVARBACKUP *.zip *.ZIP)") } },
        { "MIME types only", { group(QStringLiteral("Gambar"), {}, { "image/png", "no/such-type" }) },
            { QStringLiteral("Gambar (*.png *.PNG)") } },
        { "two groups keep their order",
            { group(QStringLiteral("PNG"), { "png" }), group(QStringLiteral("JPEG"), { "jpg", "JPEG" }) },
            { QStringLiteral("PNG (*.png *.PNG)"), QStringLiteral("JPEG (*.jpg *.JPG *.jpeg *.JPEG)") } },
        { "no label: the patterns alone", { group(QString(), { "csv" }) }, { QStringLiteral("*.csv *.CSV") } },
        { "neither extensions nor types: every file", { group(QStringLiteral("Semua file"), {}) },
            { QStringLiteral("Semua file (*)") } },
        { "an extension that would break the filter is left out",
            { group(QStringLiteral("CSV"), { "c sv", "a)b", "*", "", "csv" }) }, { QStringLiteral("CSV (*.csv *.CSV)") } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileSelectorPlugin::nameFiltersOf(c.groups), c.filters) << c.name;
}

TEST_F(FileSelectorWindow, EscapeCancelsTheDialogAndNothingIsChosen)
{
    ASSERT_NE(_plugin, nullptr);
    QStringList filters;
    QString title;
    bool shown = false;
    // The step writes to locals captured by reference, which works because it runs while openWith
    // is still on the stack. The checks on them follow after the dialog has ended.
    const QString chosen = openWith({ group(QStringLiteral("CSV"), { "csv", "txt", "tsv" }) }, [&](QObject* dialog) {
        shown = waitUntilShown(dialog);
        filters = dialog->property("nameFilters").toStringList();
        title = dialog->property("title").toString();
        // A second request while one dialog is open gets nothing at once.
        EXPECT_TRUE(_plugin->openFile(QStringLiteral("lagi"), {}).isNull());
        QTest::keyClick(&_view, Qt::Key_Escape);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(chosen.isNull());
    EXPECT_EQ(filters, QStringList { QStringLiteral("CSV (*.csv *.CSV *.txt *.TXT *.tsv *.TSV)") });
    EXPECT_EQ(title, QStringLiteral("Pilih file CSV"));
    EXPECT_EQ(_plugin->openDialog(), nullptr);
}

TEST_F(FileSelectorWindow, AnAcceptedFileComesBackAsALocalPath)
{
    ASSERT_NE(_plugin, nullptr);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("produk.csv"));
    {
        // The inner scope closes the file, so its contents are on disk before the dialog lists the
        // folder.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("nama,harga\nKopi,5000\n");
    }
    // An empty file outside the group's extensions, there to show that the name filter hides it.
    QFile(QDir(folder.path()).filePath(QStringLiteral("catatan.md"))).open(QIODevice::WriteOnly);
    const QString chosen = openWith({ group(QStringLiteral("CSV"), { "csv", "txt", "tsv" }) }, [&](QObject* dialog) {
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder.path()));
        EXPECT_TRUE(waitUntilShown(dialog));
        // Shown with the folder listed (grabWindow draws the frame itself).
        EXPECT_TRUE(QTest::qWaitFor([&] { return itemWith("file", QUrl::fromLocalFile(file)) != nullptr; }, 30000));
        // The window as the person sees it: the file dialog over the page.
#ifdef VARNOQ_HOST_SCREENSHOT_DIR
        QDir().mkpath(QStringLiteral(VARNOQ_HOST_SCREENSHOT_DIR));
        _view.grabWindow().save(QStringLiteral(VARNOQ_HOST_SCREENSHOT_DIR "/file_dialog_window.png"));
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            _view.screen()->grabWindow(0).save(QStringLiteral(VARNOQ_HOST_SCREENSHOT_DIR "/file_dialog_screen.png"));
#endif
        // As a person: the file in the list, then the dialog's own button.
        QQuickItem* entry = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (entry = itemWith("file", QUrl::fromLocalFile(file))) != nullptr; }, 30000));
        // Checked only once the CSV file is listed; before that, a missing entry would prove
        // nothing about the filter.
        EXPECT_EQ(itemWith("file", QUrl::fromLocalFile(QDir(folder.path()).filePath(QStringLiteral("catatan.md")))), nullptr);
        click(entry);
        QQuickItem* choose = itemWith("text", QStringLiteral("Pilih"));
        // The button is looked up once and only its enabled state is polled. If it was not found,
        // the wait runs out and click reports the null item.
        EXPECT_TRUE(QTest::qWaitFor([&] { return choose && choose->isEnabled(); }, 30000));
        click(choose);
    });
    EXPECT_EQ(chosen, file);
}

TEST(FileSelectorPlugin, WithoutAWindowNothingIsChosen)
{
    QQmlEngine engine;
    FileSelectorPlugin::registerWith(&engine);
    auto* plugin = engine.findChild<FileSelectorPlugin*>();
    ASSERT_NE(plugin, nullptr);
    // The window list covers the whole process, so openFile is tried only when no other window
    // exists; otherwise the test checks registration alone.
    if (QGuiApplication::topLevelWindows().isEmpty()) {
        EXPECT_TRUE(plugin->openFile(QStringLiteral("Pilih"), {}).isNull());
    }
}
