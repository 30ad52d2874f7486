#pragma once

struct sqlite3;

namespace varnoq {

// Gives a store connection the SQL aggregate varnoq_sum(x): SQLite's
// COALESCE(SUM(x), 0), except that a sum of integers leaving 64 bits gives
// NULL for that figure instead of failing the whole statement with "integer
// overflow" (amounts stored before the amount bound, a faulty peer's). Over
// no values it gives 0; once a value is not an integer, the sum is the real
// sum of all values, as SUM gives it.
void registerCheckedSum(sqlite3* db);

} // namespace varnoq
