// The desktop's share sheet: a save dialog over the engine's window, driven
// as a person does; the file is written where they chose, or nowhere.
#include "plugins/ShareSheetPlugin.h"

#include "../platform/UiEngine.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace varnoq::host;

namespace {

// The save dialog must offer this very name, and the save test finds the name field by it.
const QString kName = QStringLiteral("varnoq-warung-sari-20260305-0904.varnoqbackup");

// _temp plays the application's temporary folder and holds the source file, while _chosen is the
// folder the person saves into. shareFile blocks until its dialog ends, so each test that expects
// a dialog acts through a step given to shareWith.
class ShareSheetWindow : public ::testing::Test {
protected:
    // Registering the plug-in and publishing the engine must come before the lookup of _plugin,
    // which finds it as a named child of the published engine.
    ShareSheetWindow()
    {
        _view.resize(1280, 720);
        _view.setResizeMode(QQuickView::SizeRootObjectToView);
        _view.setColor(Qt::white);
        ShareSheetPlugin::registerWith(_view.engine());
        qApp->setProperty(varnoq::platform::kEngineWindowProperty, QVariant::fromValue<QObject*>(&_view));
        qApp->setProperty(varnoq::platform::kQmlEngineProperty, QVariant::fromValue<QObject*>(_view.engine()));
        _view.show();
        _plugin = qobject_cast<ShareSheetPlugin*>(varnoq::platform::plugin(varnoq::platform::kShareSheetPlugin));
        // The file the application wrote into its temporary folder.
        _file = QDir(_temp.path()).filePath(kName);
        // A local file object: it is flushed and closed when the constructor ends, before a test
        // shares the file.
        QFile out(_file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(_bytes);
    }

    ~ShareSheetWindow() override
    {
        // Cleared while _view still exists, since the members are destroyed only after this body
        // and the application object would keep their addresses.
        qApp->setProperty(varnoq::platform::kEngineWindowProperty, QVariant());
        qApp->setProperty(varnoq::platform::kQmlEngineProperty, QVariant());
    }

    // Runs step once the dialog shows, then answers what shareFile returned.
    int shareWith(std::function<void(QObject*)> step)
    {
        // The signal fires inside shareFile, so the connection has to exist before that call. The
        // zero timer then runs the step from the event loop, after the emitting code has moved on.
        QObject::connect(_plugin, &ShareSheetPlugin::dialogOpened, _plugin, [this, step] {
            QTimer::singleShot(0, _plugin, [this, step] {
                QObject* dialog = _plugin->openDialog();
                EXPECT_NE(dialog, nullptr);
                if (dialog)
                    step(dialog);
            });
        }, Qt::SingleShotConnection);
        return _plugin->shareFile(_file, QStringLiteral("Simpan file"), QStringLiteral("Simpan"), QStringLiteral("Batal"));
    }

    static bool waitUntilShown(QObject* dialog)
    {
        return QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }, 30000);
    }

    // The visible item of the window whose property holds value.
    QQuickItem* itemWith(const char* property, const QVariant& value) const
    {
        QList<QQuickItem*> pending { _view.contentItem() };
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            // An item without the property yields an invalid variant, which never equals the text
            // sought, so items of any type can be asked.
            if (item->isVisible() && item->property(property) == value)
                return item;
            pending << item->childItems();
        }
        return nullptr;
    }

    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&_view, Qt::LeftButton, {}, centre);
    }

    QTemporaryDir _temp;
    QTemporaryDir _chosen;
    QString _file;
    const QByteArray _bytes = QByteArray("PK\x03\x04 backup ", 15).repeated(1000);
    QQuickView _view;
    ShareSheetPlugin* _plugin = nullptr;
};

} // namespace

TEST_F(ShareSheetWindow, TheFileIsWrittenWhereThePersonChose)
{
    ASSERT_NE(_plugin, nullptr);
    QString title;
    // The person's documents folder is the chosen one: the dialog opens
    // there with the file's name offered, and the person takes both.
    QTemporaryDir config;
    {
        // On Linux, QStandardPaths reads the documents folder from user-dirs.dirs under
        // XDG_CONFIG_HOME, so this file turns _chosen into that folder. The scope closes it before
        // the dialog opens.
        QFile dirs(QDir(config.path()).filePath(QStringLiteral("user-dirs.dirs")));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"" + _chosen.path().toUtf8() + "\"\n");
    }
    // Kept to be put back after the dialog, so later tests do not read the temporary
    // configuration.
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const int outcome = shareWith([&](QObject* dialog) {
        title = dialog->property("title").toString();
        EXPECT_TRUE(waitUntilShown(dialog));
        QQuickItem* save = nullptr;
        QQuickItem* nameField = nullptr;
        // Both items are looked up afresh on each poll because they appear while the dialog opens.
        // In the 1280 wide view the button must start beyond x = 640; a click before the layout
        // has settled could miss it.
        const bool offered = QTest::qWaitFor(
            [&] {
                save = itemWith("text", QStringLiteral("Simpan"));
                nameField = itemWith("text", kName);
                // Laid out: the dialog stands centred, its answers right of the middle.
                return save && save->isEnabled() && nameField
                    && save->mapToScene(QPointF(0, 0)).x() > _view.width() / 2;
            },
            30000);
        EXPECT_TRUE(offered) << "the name is offered and Simpan enabled";
#ifdef VARNOQ_HOST_SCREENSHOT_DIR
        QDir().mkpath(QStringLiteral(VARNOQ_HOST_SCREENSHOT_DIR));
        _view.grabWindow().save(QStringLiteral(VARNOQ_HOST_SCREENSHOT_DIR "/save_dialog_window.png"));
#endif
        // A failed wait must still end the dialog, or shareFile would not return and the test
        // would hang instead of failing.
        if (offered)
            click(save);
        else
            QMetaObject::invokeMethod(dialog, "reject"); // ends the dialog's wait
    });
    qputenv("XDG_CONFIG_HOME", previousConfig);
    EXPECT_EQ(outcome, ShareSheetPlugin::Saved);
    EXPECT_EQ(title, QStringLiteral("Simpan file"));
    QFile saved(QDir(_chosen.path()).filePath(kName));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The copy is compared byte for byte, so a truncated or altered file fails even though the
    // outcome says Saved.
    EXPECT_EQ(saved.readAll(), _bytes);
    EXPECT_EQ(_plugin->openDialog(), nullptr);
}

TEST_F(ShareSheetWindow, EscapeSavesNothing)
{
    ASSERT_NE(_plugin, nullptr);
    bool shown = false;
    const int outcome = shareWith([&](QObject* dialog) {
        // An unwanted save would land in _chosen, where the check for an empty folder at the end
        // would find it.
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(_chosen.path()));
        shown = waitUntilShown(dialog);
        // A second request while the dialog is open fails at once.
        EXPECT_EQ(_plugin->shareFile(_file), ShareSheetPlugin::Failed);
        QTest::keyClick(&_view, Qt::Key_Escape);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(outcome, ShareSheetPlugin::Cancelled);
    EXPECT_TRUE(QDir(_chosen.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ShareSheetWindow, AMissingFileFailsWithoutADialog)
{
    ASSERT_NE(_plugin, nullptr);
    // Called directly and not through shareWith: no dialog is expected, so a step would never run
    // and its connection would linger.
    EXPECT_EQ(_plugin->shareFile(QDir(_temp.path()).filePath(QStringLiteral("gone.varnoqbackup"))),
              ShareSheetPlugin::Failed);
    EXPECT_EQ(_plugin->openDialog(), nullptr);
}
