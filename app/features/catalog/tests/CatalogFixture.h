/*
 * Extends the checkout store fixture with what catalogue tests need: a product image store writing
 * to a temporary folder, Indonesian strings and a recording host. Tests hand services() to code
 * that saves products, change op to switch the active operator, and read photoFiles() to see what
 * reached the disk.
 */
#pragma once

#include "CatalogStandIns.h"
#include "CheckoutStore.h"
#include "data/images/ProductImageStore.h"
#include "features/catalog/ProductSaver.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

namespace varnoq::testing {

// A real store file, a product photo folder in a temporary
// application-support folder, the string table and a recording host.
class CatalogStore : public CheckoutStore
{
protected:
    // _support is declared before images, so the folder exists when the lambda copies its path;
    // declaring it later would read a member not yet constructed.
    CatalogStore()
        : strings(lookupAppLocalizations(QStringLiteral("id")))
        , images(std::make_shared<ProductImageStore>([path = _support.path()] { return path; }))
    {
    }

    ProductSaver::Services services()
    {
        // The lambda reads op when it is called, so a test may set or clear the operator after
        // taking the services; the fixture must outlive them.
        return {_dao, images, strings, [this] { return op; }};
    }

    QStringList photoFiles() const
    {
        // Sorted by name so results compare directly; the list is empty while the folder does not
        // exist.
        return QDir(_support.filePath(QString::fromLatin1(ProductImageStore::folderName)))
            .entryList(QDir::Files, QDir::Name);
    }

    // A JPEG of the given size.
    static QByteArray jpeg(int width, int height, QColor colour = Qt::darkGreen)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 80);
        return bytes;
    }

    QTemporaryDir _support;
    std::shared_ptr<const AppLocalizations> strings;
    std::shared_ptr<ProductImageStore> images;
    std::optional<ActiveOperator> op;
    RecordingCatalogHost host;
};

} // namespace varnoq::testing
