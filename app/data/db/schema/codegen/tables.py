"""The one description of every table of the store and system databases.

Each table: SQL name, table description, row record and insert/update record
class names, primary key, and its columns in declaration order as
(SQL name, type, nullable, SQL default literal). Types: TEXT, INTEGER and
BOOL (an INTEGER holding 0 or 1 with a check). generate_tables.py turns this
into one class per file for each table.
"""

T, I, B = "TEXT", "INTEGER", "BOOL"
NULL, NOT_NULL = True, False


def table(sql, table_class, row_class, companion_class, key, columns):
    return {
        "sql": sql,
        "table": table_class,
        "row": row_class,
        "companion": companion_class,
        "key": key,
        "columns": [
            {"sql": c[0], "type": c[1], "nullable": c[2], "default": c[3] if len(c) > 3 else None}
            for c in columns
        ],
    }


KEY_VALUE = [("key", T, NOT_NULL), ("value", T, NOT_NULL)]

TABLES = [
    table("meta_entries", "MetaEntriesTable", "MetaRow", "MetaEntriesCompanion", ["key"], KEY_VALUE),
    table("local_notes", "LocalNotesTable", "LocalNoteRow", "LocalNotesCompanion", ["key"], KEY_VALUE),
    table("store_profile", "StoreProfilesTable", "StoreProfileRow", "StoreProfilesCompanion", ["id"], [
        ("id", I, NOT_NULL),
        ("name", T, NOT_NULL),
        ("business_mode", T, NOT_NULL, "'retail'"),
        ("address", T, NULL),
        ("phone", T, NULL),
        ("footer", T, NULL),
        ("logo_key", T, NULL),
        ("receipt_logo_key", T, NULL),
        ("qris", T, NULL),
        ("currency", T, NOT_NULL, "'IDR'"),
        ("tax_rate_bp", I, NOT_NULL, "0"),
        ("tax_inclusive", B, NOT_NULL, "1"),
        ("hlc", T, NOT_NULL),
        ("synced", B, NOT_NULL, "0"),
    ]),
    table("categories", "CategoriesTable", "CategoryRow", "CategoriesCompanion", ["id"], [
        ("id", T, NOT_NULL),
        ("name", T, NOT_NULL),
        ("sort_order", I, NOT_NULL, "0"),
        ("active", B, NOT_NULL, "1"),
        ("hlc", T, NOT_NULL),
        ("synced", B, NOT_NULL, "0"),
    ]),
    table("products", "ProductsTable", "ProductRow", "ProductsCompanion", ["id"], [
        ("id", T, NOT_NULL),
        ("name", T, NOT_NULL),
        ("barcode", T, NULL),
        ("price", I, NOT_NULL),
        ("cost_price", I, NULL),
        ("category_id", T, NULL),
        ("image_file", T, NULL),
        ("image_key", T, NULL),
        ("image_uploaded", B, NOT_NULL, "1"),
        ("tracked", B, NOT_NULL, "0"),
        ("sold_out", B, NOT_NULL, "0"),
        ("active", B, NOT_NULL, "1"),
        ("hlc", T, NOT_NULL),
        ("synced", B, NOT_NULL, "0"),
    ]),
    table("staff", "StaffMembersTable", "StaffRow", "StaffMembersCompanion", ["id"], [
        ("id", T, NOT_NULL),
        ("name", T, NOT_NULL),
        ("active", B, NOT_NULL, "1"),
        ("pin_verifier", T, NULL),
        ("hlc", T, NOT_NULL),
        ("synced", B, NOT_NULL, "0"),
    ]),
    table("owner_locks", "OwnerLocksTable", "OwnerLockRow", "OwnerLocksCompanion", ["id"], [
        ("id", I, NOT_NULL),
        ("owner_name", T, NOT_NULL),
        ("pin_verifier", T, NOT_NULL),
        ("hlc", T, NOT_NULL),
        ("synced", B, NOT_NULL, "0"),
    ]),
    table("sales", "SalesTable", "SaleRow", "SalesCompanion", ["id"], [
        ("id", T, NOT_NULL),
        ("created_at", T, NOT_NULL),
        ("total", I, NOT_NULL),
        ("discount", I, NOT_NULL, "0"),
        ("method", T, NOT_NULL),
        ("paid", I, NOT_NULL),
        ("queue_no", I, NULL),
        ("queue_code", T, NULL),
        ("order_type", T, NOT_NULL, "'dine_in'"),
        ("table_label", T, NULL),
        ("note", T, NULL),
        ("tax_rate_bp", I, NOT_NULL, "0"),
        ("tax_inclusive", B, NOT_NULL, "1"),
        ("tax_minor", I, NOT_NULL, "0"),
        ("staff_id", T, NULL),
        ("staff_name", T, NOT_NULL),
        ("synced", B, NOT_NULL, "0"),
    ]),
    table("sale_items", "SaleItemsTable", "SaleItemRow", "SaleItemsCompanion", ["sale_id", "line_no"], [
        ("sale_id", T, NOT_NULL),
        ("line_no", I, NOT_NULL),
        ("product_id", T, NOT_NULL),
        ("name", T, NOT_NULL),
        ("price", I, NOT_NULL),
        ("cost_price", I, NULL),
        ("quantity", I, NOT_NULL),
    ]),
    table("sale_voids", "SaleVoidsTable", "SaleVoidRow", "SaleVoidsCompanion", ["id"], [
        ("id", T, NOT_NULL),
        ("sale_id", T, NOT_NULL),
        ("reason", T, NOT_NULL),
        ("at", T, NOT_NULL),
        ("synced", B, NOT_NULL, "0"),
    ]),
    table("incoming_receipts", "IncomingReceiptsTable", "IncomingReceiptRow", "IncomingReceiptsCompanion", ["id"], [
        ("id", T, NOT_NULL),
        ("at", T, NOT_NULL),
        ("supplier", T, NULL),
        ("note", T, NULL),
        ("synced", B, NOT_NULL, "0"),
    ]),
    table("opname_sessions", "OpnameSessionsTable", "OpnameSessionRow", "OpnameSessionsCompanion", ["id"], [
        ("id", T, NOT_NULL),
        ("at", T, NOT_NULL),
        ("note", T, NULL),
        ("synced", B, NOT_NULL, "0"),
    ]),
    table("opname_lines", "OpnameLinesTable", "OpnameLineRow", "OpnameLinesCompanion", ["opname_id", "product_id"], [
        ("opname_id", T, NOT_NULL),
        ("product_id", T, NOT_NULL),
        ("line_no", I, NOT_NULL),
        ("counted", I, NOT_NULL),
        ("quantity", I, NOT_NULL),
        ("synced", B, NOT_NULL, "0"),
    ]),
    table("stock_movements", "StockMovementsTable", "StockMovementRow", "StockMovementsCompanion", ["id"], [
        ("id", T, NOT_NULL),
        ("product_id", T, NOT_NULL),
        ("quantity", I, NOT_NULL),
        ("reason", T, NOT_NULL),
        ("sale_id", T, NULL),
        ("incoming_id", T, NULL),
        ("opname_id", T, NULL),
        ("note", T, NULL),
        ("at", T, NOT_NULL),
        ("synced", B, NOT_NULL, "0"),
    ]),
    table("price_changes", "PriceChangesTable", "PriceChangeRow", "PriceChangesCompanion", ["id"], [
        ("id", T, NOT_NULL),
        ("product_id", T, NOT_NULL),
        ("price_from", I, NOT_NULL),
        ("price_to", I, NOT_NULL),
        ("cost_from", I, NULL),
        ("cost_to", I, NULL),
        ("staff_id", T, NULL),
        ("staff_name", T, NOT_NULL),
        ("at", T, NOT_NULL),
        ("synced", B, NOT_NULL, "0"),
    ]),
    # The system database.
    table("system_entries", "SystemEntriesTable", "SystemEntryRow", "SystemEntriesCompanion", ["key"], KEY_VALUE),
    table("store_registry", "StoreRegistryTable", "StoreRegistryRow", "StoreRegistryCompanion", ["id"], [
        ("id", T, NOT_NULL),
        ("server_id", T, NULL),
        ("name", T, NOT_NULL),
        ("status", T, NOT_NULL, "'active'"),
        ("business_mode", T, NOT_NULL, "'retail'"),
        ("currency", T, NOT_NULL, "'IDR'"),
        ("role", T, NOT_NULL, "'owner'"),
        ("enrolled", B, NOT_NULL, "0"),
        ("last_opened_at", T, NULL),
        ("last_synced_at", T, NULL),
        ("pending_sync", I, NOT_NULL, "0"),
    ]),
]
