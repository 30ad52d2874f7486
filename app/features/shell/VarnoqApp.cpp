/*
 * Sets locale and money format at construction and again on each real change of brand colour, and
 * serves the fixed texts gathered once at the start.
 */
#include "VarnoqApp.h"

#include "ShellStrings.h"
#include "container/Container.h"
#include "container/Providers.h"
#include "core/MoneyFormat.h"

namespace varnoq {

VarnoqApp::VarnoqApp(Container& container, QObject* parent)
    : QObject(parent)
    , _strings(fixedTextsOf(*appStrings()))
{
    applyFormats();
    container.follow<QColor>(brandColorProvider, this, [this](const QColor& color) {
        // A repeated colour stops here, so neither the formats nor the theme are touched.
        if (color == _brandColor)
            return;
        _brandColor = color;
        // A new brand colour rebuilds the root, and with it the money format.
        applyFormats();
        emit brandColorChanged();
    });
}

QString VarnoqApp::title() const
{
    return appStrings()->shellAppTitle();
}

void VarnoqApp::applyFormats()
{
    applyLocale();
    MoneyFormat::setActive(MoneyFormat(QStringLiteral("IDR"), intlLocaleOf()));
}

} // namespace varnoq
