// The QML plug-in of Varnoq.Ui: registers the kit's types, its fonts and its
// icon image provider with every engine that imports the module.
#include "IconImageProvider.h"
#include "FontLibrary.h"

#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>

extern void qml_register_types_Varnoq_Ui();

class Varnoq_UiPlugin : public QQmlEngineExtensionPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)

public:
    explicit Varnoq_UiPlugin(QObject* parent = nullptr)
        : QQmlEngineExtensionPlugin(parent)
    {
        volatile auto registration = &qml_register_types_Varnoq_Ui;
        Q_UNUSED(registration);
    }

    void initializeEngine(QQmlEngine* engine, const char* uri) override
    {
        Q_UNUSED(uri);
        varnoq::FontLibrary::ensureLoaded();
        if (!engine->imageProvider(varnoq::IconImageProvider::kProviderId))
            engine->addImageProvider(varnoq::IconImageProvider::kProviderId, new varnoq::IconImageProvider);
    }
};

#include "VarnoqUiPlugin.moc"
