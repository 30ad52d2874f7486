#pragma once

struct sqlite3;

namespace varnoq {

class Connection;

// varnoq_sum(x): the sum of the reports and the sales list, registered on
// every store connection. It is COALESCE(SUM(x), 0) (0 over no values or
// only NULLs; an integer while every value is an integer, else the double
// sum, added in the order the values come), except that integers adding up
// past 64 bits give NULL for that figure alone instead of failing the whole
// statement. Figures stored before the amount bound, or pulled from a faulty
// peer, may still do so; the screens then show that figure as unreadable.
class CheckedSumSql
{
public:
    static void registerOn(Connection& connection);
    static void registerOn(sqlite3* db);
};

} // namespace varnoq
