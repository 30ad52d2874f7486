#include "data/db/schema/CheckedSumSql.h"

#include <sqlite3.h>

namespace varnoq {

namespace {

struct CheckedSumState
{
    sqlite3_int64 integer;
    double real;
    bool approximate;
    bool overflow;
};

void checkedSumStep(sqlite3_context* context, int, sqlite3_value** argv)
{
    auto* state = static_cast<CheckedSumState*>(sqlite3_aggregate_context(context, sizeof(CheckedSumState)));
    if (!state) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (type == SQLITE_NULL)
        return;
    if (type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_value_int64(argv[0]);
        state->real += double(v);
        if (!state->approximate && !state->overflow && __builtin_add_overflow(state->integer, v, &state->integer))
            state->overflow = true;
        return;
    }
    state->real += sqlite3_value_double(argv[0]);
    state->approximate = true;
}

void checkedSumFinal(sqlite3_context* context)
{
    // Zeroed on its first use; a null pointer when no row came.
    const auto* state = static_cast<CheckedSumState*>(sqlite3_aggregate_context(context, 0));
    if (!state)
        sqlite3_result_int64(context, 0);
    else if (state->approximate)
        sqlite3_result_double(context, state->real);
    else if (state->overflow)
        sqlite3_result_null(context);
    else
        sqlite3_result_int64(context, state->integer);
}

} // namespace

void registerCheckedSum(sqlite3* db)
{
    sqlite3_create_function_v2(db, "varnoq_sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               nullptr, &checkedSumStep, &checkedSumFinal, nullptr);
}

} // namespace varnoq
