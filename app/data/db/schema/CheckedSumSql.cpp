#include "data/db/schema/CheckedSumSql.h"

#include "data/db/engine/Connection.h"

#include <sqlite3.h>

#include <QtGlobal>

namespace varnoq {

namespace {

// The running sum, kept in the aggregate context SQLite zeroes for us.
struct State
{
    qint64 integer;
    double real;
    // A value other than an integer came: the sum is the double one.
    bool approximate;
    bool overflow;
};

void sumStep(sqlite3_context* context, int, sqlite3_value** argv)
{
    auto* state = static_cast<State*>(sqlite3_aggregate_context(context, sizeof(State)));
    if (!state)
        return;
    sqlite3_value* value = argv[0];
    // A text or blob is taken as the number it reads as, as SUM() does.
    switch (sqlite3_value_numeric_type(value)) {
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_value_int64(value);
        state->real += double(v);
        if (!state->approximate && !state->overflow && __builtin_add_overflow(state->integer, v, &state->integer))
            state->overflow = true;
        return;
    }
    default:
        state->real += sqlite3_value_double(value);
        state->approximate = true;
        return;
    }
}

void sumFinal(sqlite3_context* context)
{
    // Nothing allocated: no value came, the sum is 0.
    const auto* state = static_cast<State*>(sqlite3_aggregate_context(context, 0));
    if (!state) {
        sqlite3_result_int64(context, 0);
        return;
    }
    if (state->overflow)
        sqlite3_result_null(context);
    else if (state->approximate)
        sqlite3_result_double(context, state->real);
    else
        sqlite3_result_int64(context, state->integer);
}

} // namespace

void CheckedSumSql::registerOn(Connection& connection)
{
    registerOn(connection.handle());
}

void CheckedSumSql::registerOn(sqlite3* db)
{
    sqlite3_create_function_v2(db, "varnoq_sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               nullptr, &sumStep, &sumFinal, nullptr);
}

} // namespace varnoq
