/*
 * Gives the fixed list of column-title words for each product field. The words are written as
 * columnKey produces them, in lower-case ASCII letters and digits without blanks, because callers
 * compare them with such keys for equality; a word spelled "Harga Jual" would match nothing.
 */
#include "data/import/ImportField.h"

using namespace Qt::StringLiterals;

namespace varnoq {

const QStringList& importFieldWords(ImportField field)
{
    // Built on the first call, whichever field is asked for, and kept until the program ends, so
    // the returned reference stays valid.
    static const QStringList name{
        u"nama"_s, u"namaproduk"_s, u"produk"_s, u"product"_s, u"productname"_s,
        u"item"_s, u"itemname"_s, u"title"_s, u"judul"_s,
    };
    static const QStringList price{
        u"harga"_s, u"hargajual"_s, u"price"_s, u"sellprice"_s,
        u"saleprice"_s, u"unitprice"_s, u"hargajual1"_s,
    };
    static const QStringList cost{
        u"modal"_s, u"hargabeli"_s, u"hpp"_s, u"cost"_s,
        u"costprice"_s, u"buyprice"_s, u"purchaseprice"_s,
    };
    static const QStringList barcode{
        u"barcode"_s, u"kode"_s, u"kodebarang"_s, u"kodeproduk"_s,
        u"sku"_s, u"upc"_s, u"ean"_s,
    };
    static const QStringList category{
        u"kategori"_s, u"kategoriproduk"_s, u"category"_s, u"categoryname"_s,
        u"grup"_s, u"group"_s, u"kelompok"_s, u"tipe"_s, u"type"_s,
    };
    static const QStringList stock{
        u"stok"_s, u"stock"_s, u"qty"_s, u"quantity"_s, u"jumlah"_s,
        u"sisa"_s, u"onhand"_s, u"stockqty"_s, u"stokakhir"_s, u"saldo"_s,
    };
    switch (field) {
    case ImportField::name:
        return name;
    case ImportField::price:
        return price;
    case ImportField::cost:
        return cost;
    case ImportField::barcode:
        return barcode;
    case ImportField::category:
        return category;
    case ImportField::stock:
        return stock;
    }
    // Reached only by a value outside the enumerators.
    return name;
}

} // namespace varnoq
