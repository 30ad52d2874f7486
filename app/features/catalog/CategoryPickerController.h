#pragma once

#include "data/db/schema/CategoryRow.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

namespace varnoq {

class AppLocalizations;

// The category picker sheet of the product forms: "Tanpa kategori", the
// current category when it is archived ("… · Diarsipkan"), then every active
// category in the live order; archived ones other than the current are not
// offered. A choice is the record {id} (id null for no category) that the
// sheet returns; a sheet closed without a choice returns nothing.
class CategoryPickerController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList options READ options NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    CategoryPickerController(std::shared_ptr<const AppLocalizations> strings, std::optional<QString> categoryId,
                             QObject* parent = nullptr);

    void setCategories(const std::vector<CategoryRow>& categories);

    // Each option: id ("" for none), label, selected.
    QVariantList options() const { return _options; }
    QVariantMap text() const;

    // The record of the option at `index`, or of a category just added.
    Q_INVOKABLE QVariantMap choiceAt(int index) const;
    Q_INVOKABLE QVariantMap choiceOf(const QString& categoryId) const;

signals:
    void changed();

private:
    std::shared_ptr<const AppLocalizations> _strings;
    std::optional<QString> _categoryId;
    QVariantList _options;
};

} // namespace varnoq
