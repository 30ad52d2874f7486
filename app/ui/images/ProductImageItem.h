#pragma once

#include <QFuture>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace varnoq {

// The picture of a product photo (`ProductImageView` in QML; `ProductImage`
// wraps it with its placeholder): asks the installed ProductImageSource for the
// photo at a decode width bucket and paints it with cover fit inside a rounded
// rectangle. `ready` is true only while a picture is shown.
class ProductImageItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ProductImageView)
    Q_PROPERTY(QString imageKey READ imageKey WRITE setImageKey NOTIFY imageKeyChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(int decodeWidth READ decodeWidth NOTIFY requestChanged)

public:
    explicit ProductImageItem(QQuickItem* parent = nullptr);
    ~ProductImageItem() override;

    QString imageKey() const { return _imageKey; }
    void setImageKey(const QString& key);
    qreal size() const { return _size; }
    void setSize(qreal size);
    qreal radius() const { return _radius; }
    void setRadius(qreal radius);
    bool ready() const { return !_image.isNull(); }
    int decodeWidth() const { return _requestedWidth; }
    // How many requests the item has made (for tests: a rebuild in the same bucket makes none).
    int requestCount() const { return _requestCount; }

    // Decode width of a photo shown `size` wide at a device pixel ratio: rounded up
    // to the next multiple of 64, within 64..1024.
    static int decodeWidthFor(qreal size, qreal devicePixelRatio);

    void paint(QPainter* painter) override;

signals:
    void imageKeyChanged();
    void sizeChanged();
    void radiusChanged();
    void readyChanged();
    void requestChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void componentComplete() override;

private:
    void resolve();
    void release();
    void setImage(const QImage& image);
    qreal pixelRatio() const;

    QString _imageKey;
    qreal _size = 0;
    qreal _radius = 0;
    QString _requestedKey;
    int _requestedWidth = 0;
    bool _resolved = false;
    bool _hasRequest = false;
    quint64 _generation = 0;
    int _requestCount = 0;
    QImage _image;
    QMetaObject::Connection _screenConnection;
};

} // namespace varnoq
