#pragma once

#include "core/receipt/ReceiptLogo.h"
#include "data/db/PosDao.h"
#include "data/db/SaleView.h"
#include "data/db/schema/SaleItemRow.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;

// The on-screen receipt. Adopt mode shows a receipt text and logo preview
// made by the caller (never released here). Render mode builds the text of
// a sale from the store (its lines unless given, the store profile) and the
// logo raster (the given bytes, else the stored receipt or shop logo); the
// preview it makes is its own and is released when a newer render, an
// adopt or the end of the paper replaces it. Renders are numbered: only the
// newest one is shown, older results are dropped.
class ReceiptPaperController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int columns READ columns NOTIFY changed)
    Q_PROPERTY(bool hasText READ hasText NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QByteArray logo READ logoBytes NOTIFY changed)
    Q_PROPERTY(bool hasLogo READ hasLogo NOTIFY changed)
    Q_PROPERTY(qreal logoAspect READ logoAspect NOTIFY changed)

public:
    struct Services {
        PosDao dao;
        std::shared_ptr<const AppLocalizations> strings;
        // The stored logo's bytes (receipt logo, else shop logo), or none.
        std::function<QFuture<std::optional<QByteArray>>()> storedLogoBytes = {};
        // The logo raster at a dot width.
        std::function<QFuture<std::optional<ReceiptLogo>>(const QByteArray&, int)> raster = {};
        int bytesTimeoutMs = 8000;
        int rasterTimeoutMs = 12000;
    };

    // What a render is made of.
    struct RenderInput {
        SaleView sale;
        int columns = 32;
        std::optional<QList<SaleItemRow>> items = std::nullopt;
        // None: the stored logo; empty: no logo.
        std::optional<QByteArray> logoBytes = std::nullopt;
        std::optional<QString> footer = std::nullopt;
    };

    explicit ReceiptPaperController(std::optional<Services> services = std::nullopt, QObject* parent = nullptr);
    ~ReceiptPaperController() override;

    int columns() const { return _columns; }
    bool hasText() const { return _text.has_value(); }
    QString text() const { return _text.value_or(QString()); }
    const std::optional<QImage>& logoImage() const { return _logoImage; }
    bool hasLogo() const { return _logoImage.has_value(); }
    // Height over width of the shown preview (0 without one).
    qreal logoAspect() const
    {
        return _logoImage && _logoImage->width() > 0 ? qreal(_logoImage->height()) / _logoImage->width() : 0;
    }
    // The shown preview as PNG bytes (for the image item).
    QByteArray logoBytes() const { return _logoPng; }
    bool ownsLogo() const { return _ownsLogo; }
    int generation() const { return _generation; }
    // How many previews made here were released.
    int released() const { return _released; }

    // Adopt mode: shows the caller's text and preview; nothing happens when
    // both are the same as shown.
    void adopt(const QString& text, const std::optional<QImage>& logo, int columns);
    // Render mode: renders again unless the input equals the last one.
    void render(const RenderInput& input);
    // The stored logo names changed: a paper rendering the stored logo
    // renders again.
    void logoNamesChanged();

    // The card's measures for the available width.
    Q_INVOKABLE QVariantMap metrics(qreal width) const;

signals:
    void changed();

private:
    void renderNow();
    void releaseLogo();
    void show(std::optional<QImage> logo, bool owned);
    void fail(int generation);

    std::optional<Services> _s;
    std::optional<RenderInput> _input;
    int _columns = 32;
    std::optional<QString> _text;
    std::optional<QImage> _logoImage;
    QByteArray _logoPng;
    bool _ownsLogo = false;
    int _generation = 0;
    int _released = 0;
    std::optional<QString> _adoptedText;
    qint64 _adoptedKey = 0;
};

} // namespace varnoq
