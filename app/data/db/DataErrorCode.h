#pragma once

namespace varnoq {

// The snake_case codes that PosDao raises as DataFormatException messages;
// the calling screens turn them into text. Operations that refuse input
// with a finished sentence take it from the string table instead
// (AppLocalizations::dataCartEmpty and its neighbours).
struct DataErrorCode
{
    // Goods receipts.
    static constexpr const char* noIncomingLines = "no_incoming_lines";
    static constexpr const char* incomingQuantity = "incoming_quantity";
    static constexpr const char* incomingPrice = "incoming_price";
    static constexpr const char* incomingCost = "incoming_cost";
    // Stock counts.
    static constexpr const char* noOpnameLines = "no_opname_lines";
    static constexpr const char* opnameCount = "opname_count";
    static constexpr const char* duplicateOpnameProduct = "duplicate_opname_product";
    static constexpr const char* opnameUntrackedProduct = "opname_untracked_product";
    // Products.
    static constexpr const char* barcodeTaken = "barcode_taken";
};

} // namespace varnoq
