// The sales search index in its companion file: the same sales as reading
// every sale, kept in step by every write path, built again when the two
// files disagree, and never a part of the store file.
#include "data/db/tests/SalesFixture.h"

#include "core/tests/TimeZoneScope.h"
#include "data/db/StoreFiles.h"
#include "data/db/engine/tests/HeldWorker.h"
#include "data/db/schema/SaleSearchIndex.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <tuple>

using namespace varnoq;
using namespace varnoq::testing;

namespace {

using TextLookup = PosDao::TextLookup;

SaleSearchIndex::State indexState(const PosDatabase& db)
{
    return await(db.run([](Connection& c) { return SaleSearchIndex::of(c)->state(); }));
}

// Waits while the worker checks and builds the index between jobs.
bool waitForIndex(const PosDatabase& db)
{
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (indexState(db) == SaleSearchIndex::State::ready)
            return true;
        QThread::usleep(200);
    }
    return indexState(db) == SaleSearchIndex::State::ready;
}

// Each sale's entry as the index holds it, and as the store file says it
// should read, lines in any order: "rowid|id|staff|line|line...".
std::pair<QStringList, QStringList> entries(const PosDatabase& db)
{
    return await(db.run([](Connection& c) {
        const auto normal = [](const SqlRows& rows) {
            QStringList out;
            for (const auto& row : rows) {
                QStringList fields = row.text(u"body").split(QLatin1Char('\n'));
                const QStringList head = fields.mid(0, 2);
                QStringList lines = fields.mid(2);
                lines.sort();
                out << QString::number(row.integer(u"id")) + u'|' + (head + lines).join(u'|');
            }
            return out;
        };
        const QStringList held =
            normal(c.select(QStringLiteral("SELECT rowid AS id, body FROM search.sale_text ORDER BY rowid")));
        const QStringList expected = normal(c.select(QStringLiteral(
            "SELECT s.rowid AS id, varnoq_fold(s.id) || char(10) || varnoq_fold(s.staff_name) || COALESCE((SELECT"
            " group_concat(char(10) || varnoq_fold(i.name), '') FROM sale_items i WHERE i.sale_id = s.id), '') AS body"
            " FROM sales s ORDER BY s.rowid")));
        return std::make_pair(held, expected);
    }));
}

// A statement's rows on the worker.
SqlRows rowsOf(const PosDatabase& db, const std::pair<QString, SqlParams>& statement)
{
    return await(db.run([statement](Connection& c) { return c.select(statement.first, statement.second); }));
}

// Sales whose texts try the case folding, the LIKE wildcards and escape,
// quotes, letters outside ASCII, a line break inside a name and the
// newline between fields (Jakarta time, newest last; two share a time).
class SaleSearchTest : public SalesFixture
{
protected:
    SaleSearchTest()
    {
        add("AbC-001", localUtc(2024, 3, 14, 8, 0), "Ani", {"Kopi Susu", "Teh 100%"});
        add("abc-002", localUtc(2024, 3, 14, 12, 30), "BUDI", {"Roti_Bakar"}, QStringLiteral("non_cash"));
        add("x9-003", localUtc(2024, 3, 14, 12, 30), "Citra Émas", {"Back\\slash", "\"Quote\""});
        add("x9-004", localUtc(2024, 3, 15, 9, 15), "O'Brien", {"ÉCLAIR", "rp 25.000", "Rp"});
        add("kopi-005", localUtc(2024, 3, 15, 12, 31), "x_y", {"Es Teh\nManis", "Nasi Goreng"});
        add("z-006", localUtc(2024, 3, 15, 23, 59), "Ani", {});
        addVoid(QStringLiteral("abc-002"), localUtc(2024, 3, 14, 13, 0));
        addVoid(QStringLiteral("x9-004"), localUtc(2024, 3, 15, 10, 0), true, QStringLiteral("other-void"));
        EXPECT_TRUE(waitForIndex(_db));
    }

    void add(const char* id, const QString& at, const char* staff, const std::vector<const char*>& names,
             const QString& method = QStringLiteral("cash"))
    {
        std::vector<FixtureLine> lines;
        qint64 price = 1000;
        for (const char* name : names)
            lines.push_back({QStringLiteral("p"), QString::fromUtf8(name), price += 1250, 1});
        addSale({.id = QString::fromUtf8(id), .createdAt = at, .method = method, .staffName = QString::fromUtf8(staff)},
                lines);
    }

    // List (every sale and the first two), count and day totals by both
    // lookups, compared.
    void expectSameBothWays(const SalesFilter& filter, const std::string& label)
    {
        for (const std::optional<int> limit : {std::optional<int>(), std::optional<int>(1), std::optional<int>(2)}) {
            EXPECT_EQ(rowsOf(_db, PosDao::_salesListStatement(limit, filter, TextLookup::index)),
                      rowsOf(_db, PosDao::_salesListStatement(limit, filter, TextLookup::scan)))
                << label << " limit " << limit.value_or(-1);
        }
        EXPECT_EQ(rowsOf(_db, PosDao::_salesCountStatement(filter, TextLookup::index)),
                  rowsOf(_db, PosDao::_salesCountStatement(filter, TextLookup::scan)))
            << label;
        EXPECT_EQ(rowsOf(_db, PosDao::_dayTotalsStatement(filter, TextLookup::index)),
                  rowsOf(_db, PosDao::_dayTotalsStatement(filter, TextLookup::scan)))
            << label;
        // And the way each query chooses.
        EXPECT_EQ(await(_db.run([filter](Connection& c) { return PosDao::_salesRowsIn(c, 100, filter); })),
                  rowsOf(_db, PosDao::_salesListStatement(100, filter, TextLookup::scan)))
            << label;
    }

    QStringList idsFound(const QString& text, TextLookup lookup)
    {
        QStringList ids;
        for (const auto& row : rowsOf(_db, PosDao::_salesListStatement(std::nullopt, {.query = text}, lookup)))
            ids << row.text(u"id");
        return ids;
    }

    test_support::TimeZoneScope _zone{"Asia/Jakarta"};
};

TEST_F(SaleSearchTest, TheIndexFindsWhatTheScanFindsForEveryKindOfText)
{
    const QString longText = QStringLiteral("kopi").repeated(2500);
    const QString texts[] = {
        QStringLiteral("kopi"),     QStringLiteral("KOPI"),        QStringLiteral("  opi s  "),
        QStringLiteral("100%"),     QStringLiteral("0%"),          QStringLiteral("%"),
        QStringLiteral("_b"),       QStringLiteral("i_b"),         QStringLiteral("k\\s"),
        QStringLiteral("\"qu"),     QStringLiteral("o'b"),         QStringLiteral("'"),
        QStringLiteral("éclair"),   QStringLiteral("Émas"),        QStringLiteral("émas"),
        QStringLiteral("rp"),       QStringLiteral("rp 25.000"),   QStringLiteral("Rp 25"),
        QStringLiteral("teh\nman"), QStringLiteral("ani\nkopi"),   QStringLiteral("h\nm"),
        QStringLiteral("zzz"),      QStringLiteral("abc-00"),      QStringLiteral("-00"),
        QStringLiteral("ani"),      QStringLiteral("budi"),        QStringLiteral("x_y"),
        QStringLiteral("%%%"),      QStringLiteral("\\\\\\"),      QStringLiteral("ko"),
        QStringLiteral("k"),        QStringLiteral("bakar\nteh"),  longText,
        QStringLiteral("a") + QChar(u'\0') + QStringLiteral("ni"),
    };
    const SalesFilter shapes[] = {
        {},
        {.visibility = SaleVisibility::live},
        {.visibility = SaleVisibility::voided},
        {.methods = {QStringLiteral("non_cash")}},
        {.totalQuery = QStringLiteral("3500")},
        {.minuteFrom = 750, .minuteTo = 751},
        {.from = QDateTime(QDate(2024, 3, 15), QTime(0, 0), Qt::LocalTime),
         .to = QDateTime(QDate(2024, 3, 16), QTime(0, 0), Qt::LocalTime)},
    };
    for (const QString& text : texts) {
        for (size_t shape = 0; shape < std::size(shapes); ++shape) {
            SalesFilter filter = shapes[shape];
            filter.query = text;
            expectSameBothWays(filter, text.left(20).toStdString() + " / shape " + std::to_string(shape));
        }
    }
}

TEST_F(SaleSearchTest, TextsAreFoundLiterallyAndOnlyWithinOneField)
{
    for (const auto lookup : {TextLookup::scan, TextLookup::index}) {
        EXPECT_EQ(idsFound(QStringLiteral("100%"), lookup), QStringList{QStringLiteral("AbC-001")});
        EXPECT_EQ(idsFound(QStringLiteral("i_b"), lookup), QStringList{QStringLiteral("abc-002")});
        EXPECT_EQ(idsFound(QStringLiteral("k\\s"), lookup), QStringList{QStringLiteral("x9-003")});
        EXPECT_EQ(idsFound(QStringLiteral("i%b"), lookup), QStringList());
        // Two sales share 12:30: newest first, then the later row.
        EXPECT_EQ(idsFound(QStringLiteral("-00"), lookup),
                  (QStringList{QStringLiteral("z-006"), QStringLiteral("kopi-005"), QStringLiteral("x9-004"),
                               QStringLiteral("x9-003"), QStringLiteral("abc-002"), QStringLiteral("AbC-001")}));
        // No match spans the staff name and a line.
        EXPECT_EQ(idsFound(QStringLiteral("anikopi"), lookup), QStringList());
        // Letters outside ASCII fold like the ASCII ones.
        EXPECT_EQ(idsFound(QStringLiteral("éclair"), lookup), QStringList{QStringLiteral("x9-004")});
        EXPECT_EQ(idsFound(QStringLiteral("Émas"), lookup), QStringList{QStringLiteral("x9-003")});
        EXPECT_EQ(idsFound(QStringLiteral("CLAIR"), lookup), QStringList{QStringLiteral("x9-004")});
    }
}

TEST_F(SaleSearchTest, CaseIsFoldedAlikeForLettersOutsideAscii)
{
    add("cafe-007", localUtc(2024, 3, 16, 8, 0), "Ani", {"CAFÉ LATTE"});
    add("cafe-008", localUtc(2024, 3, 16, 9, 0), "Ani", {"café latte"});
    add("uber-009", localUtc(2024, 3, 16, 10, 0), "ÜBER Ojek", {"Kopi"});
    add("uber-010", localUtc(2024, 3, 16, 11, 0), "Ani", {"über kopi"});
    const auto [held, expected] = entries(_db);
    EXPECT_EQ(held, expected);
    const QStringList cafes{QStringLiteral("cafe-008"), QStringLiteral("cafe-007")};
    const QStringList ubers{QStringLiteral("uber-010"), QStringLiteral("uber-009")};
    for (const auto lookup : {TextLookup::scan, TextLookup::index}) {
        for (const char* text : {"CAFÉ LATTE", "café latte", "CAFÉ", "café", "Café", "fé la"})
            EXPECT_EQ(idsFound(QString::fromUtf8(text), lookup), cafes) << text;
        for (const char* text : {"ÜBER", "über", "Über", "ÜB"})
            EXPECT_EQ(idsFound(QString::fromUtf8(text), lookup), ubers) << text;
    }
    for (const char* text : {"CAFÉ LATTE", "café", "ÜBER", "über", "ÜB"}) {
        expectSameBothWays({.query = QString::fromUtf8(text)}, text);
        expectSameBothWays({.query = QString::fromUtf8(text), .visibility = SaleVisibility::live}, text);
    }
}

TEST_F(SaleSearchTest, RandomTextsFindTheSameSalesBothWays)
{
    QRandomGenerator random(20241215);
    const QString source = QStringLiteral("abc-001 x9-003 kopi susu teh 100% roti_bakar back\\slash \"quote\" "
                                          "o'brien Émas éclair rp 25.000 nasi goreng es teh\nmanis x_y budi ani");
    const QString alphabet = QStringLiteral("akopistu%_\\'\" -.0125Éé\n");
    for (int n = 0; n < 400; ++n) {
        QString text;
        if (n % 2 == 0) {
            const int from = int(random.bounded(source.size()));
            text = source.mid(from, 1 + int(random.bounded(8)));
        } else {
            const int length = 1 + int(random.bounded(6));
            for (int i = 0; i < length; ++i)
                text += alphabet.at(int(random.bounded(alphabet.size())));
        }
        if (random.bounded(3) == 0)
            text = text.toUpper();
        SalesFilter filter{.query = text};
        if (n % 5 == 0)
            filter.visibility = SaleVisibility::live;
        if (n % 7 == 0)
            filter.methods = {QStringLiteral("cash")};
        EXPECT_EQ(rowsOf(_db, PosDao::_salesListStatement(std::nullopt, filter, TextLookup::index)),
                  rowsOf(_db, PosDao::_salesListStatement(std::nullopt, filter, TextLookup::scan)))
            << text.toStdString();
        EXPECT_EQ(rowsOf(_db, PosDao::_salesCountStatement(filter, TextLookup::index)),
                  rowsOf(_db, PosDao::_salesCountStatement(filter, TextLookup::scan)))
            << text.toStdString();
    }
}

TEST_F(SaleSearchTest, ShortTextsAndLineBreaksAreLeftToTheScan)
{
    EXPECT_EQ(SaleSearchIndex::matchOf(QStringLiteral("ko")), QString());
    EXPECT_EQ(SaleSearchIndex::matchOf(QStringLiteral("é€")), QString());
    EXPECT_EQ(SaleSearchIndex::matchOf(QStringLiteral("teh\nmanis")), QString());
    EXPECT_EQ(SaleSearchIndex::matchOf(QStringLiteral("kop")), QStringLiteral("\"kop\""));
    EXPECT_EQ(SaleSearchIndex::matchOf(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    // Three characters outside the basic plane are three characters.
    EXPECT_FALSE(SaleSearchIndex::matchOf(QStringLiteral("😀😀😀")).isEmpty());
    EXPECT_FALSE(PosDao::_salesWhere({.query = QStringLiteral("ko")}, TextLookup::index)
                     .condition.contains(QStringLiteral("MATCH")));
    EXPECT_TRUE(PosDao::_salesWhere({.query = QStringLiteral("kop")}, TextLookup::index)
                    .condition.contains(QStringLiteral("MATCH")));
}

TEST_F(SaleSearchTest, EveryWritePathKeepsTheIndexInStep)
{
    addProduct(QStringLiteral("kopi"), QStringLiteral("Kopi Tubruk"), 5000, true);
    const QString sold = await(_dao.checkout(0,
                                             {CartLine(QStringLiteral("kopi"), QStringLiteral("Kopi Tubruk"), 5000, 2),
                                              CartLine(QStringLiteral("x"), QStringLiteral("Pisang Goreng"), 3000, 1)},
                                             QStringLiteral("cash"), 20000, std::nullopt, QStringLiteral("Dewi")));
    auto [held, expected] = entries(_db);
    EXPECT_EQ(held, expected);
    EXPECT_EQ(idsFound(QStringLiteral("tubruk"), TextLookup::index), QStringList{sold});
    EXPECT_EQ(idsFound(QStringLiteral("dewi"), TextLookup::index), QStringList{sold});

    EXPECT_TRUE(await(_dao.voidSale(sold, QStringLiteral("Salah input"))));
    std::tie(held, expected) = entries(_db);
    EXPECT_EQ(held, expected);
    expectSameBothWays({.query = QStringLiteral("tubruk"), .visibility = SaleVisibility::voided}, "voided");

    await(_dao.adoptConnection(false, QStringLiteral("retail"), QStringLiteral("ep"), QStringLiteral("store-1"),
                               QStringLiteral("Toko"), QStringLiteral("Kasir 1"), Usage(1, 0)));
    std::tie(held, expected) = entries(_db);
    EXPECT_EQ(held, expected);

    // Rows changed and deleted behind the DAO (a repair, an undo) too.
    await(_db.run([](Connection& c) {
        c.execute(QStringLiteral("UPDATE sale_items SET name = 'Kopi Luwak' WHERE name = 'Kopi Susu'"));
        c.execute(QStringLiteral("UPDATE sales SET staff_name = 'Eko' WHERE id = 'z-006'"));
        c.execute(QStringLiteral("DELETE FROM sale_items WHERE name = 'Rp'"));
        c.execute(QStringLiteral("DELETE FROM sales WHERE id = 'x9-003'"));
        c.execute(QStringLiteral("INSERT OR REPLACE INTO sales (id, created_at, total, method, paid, staff_name)"
                                 " VALUES ('AbC-001', '2024-03-14T01:00:00.000Z', 1, 'cash', 1, 'Fajar')"));
    }));
    std::tie(held, expected) = entries(_db);
    EXPECT_EQ(held, expected);
    EXPECT_EQ(idsFound(QStringLiteral("luwak"), TextLookup::index), QStringList{QStringLiteral("AbC-001")});
    EXPECT_EQ(idsFound(QStringLiteral("fajar"), TextLookup::index), QStringList{QStringLiteral("AbC-001")});
    EXPECT_EQ(idsFound(QStringLiteral("eko"), TextLookup::index), QStringList{QStringLiteral("z-006")});
    EXPECT_EQ(idsFound(QStringLiteral("emas"), TextLookup::index), QStringList());
}

TEST_F(SaleSearchTest, TheStoreFileGainsNothing)
{
    const auto names = await(_db.run([](Connection& c) {
        QStringList out;
        for (const auto& row : c.select(QStringLiteral("SELECT name FROM main.sqlite_master ORDER BY name")))
            out << row.text(u"name");
        return out;
    }));
    QStringList expected;
    for (const auto& entity : PosDatabase::allSchemaEntities())
        expected << entity.name;
    // The primary keys' own indexes.
    const QStringList automatic = names.filter(QStringLiteral("sqlite_autoindex_"));
    expected << automatic;
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(await(_db.run([](Connection& c) { return c.userVersion(); })), 26);
}

// A store with more sales than the index names for a rare text and than
// the newest-first reading of a common one: a rare text (on 9 sales) is
// read by rowid, a common text on every sale fills its page among the
// newest, a common text of the oldest half only goes on to the index.
class SaleSearchPathTest : public SalesFixture
{
protected:
    SaleSearchPathTest()
    {
        await(_db.transaction([](Connection& c) {
            c.execute(QStringLiteral(
                "WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < 4199)"
                " INSERT INTO sales (id, created_at, total, method, paid, staff_name)"
                " SELECT printf('sale-%05d', k), strftime('%Y-%m-%dT%H:%M:%fZ', '2024-01-01', '+' || (k / 2) || ' minutes'),"
                " 1000 + k, CASE WHEN k % 3 = 0 THEN 'non_cash' ELSE 'cash' END, 1000 + k,"
                " CASE WHEN k < 2150 THEN 'Ani Lama' WHEN k % 4 = 0 THEN 'Budi' ELSE 'Ani' END FROM n"));
            c.execute(QStringLiteral(
                "INSERT INTO sale_items (sale_id, line_no, product_id, name, price, quantity)"
                " SELECT id, 0, 'p', CASE WHEN rowid % 500 = 7 THEN 'Kue Langka' ELSE 'Kopi' END, total, 1 FROM sales"));
        }));
        EXPECT_TRUE(waitForIndex(_db));
    }
};

TEST_F(SaleSearchPathTest, EachQueryFindsTheSamePageAndCountWhicheverWayItTakes)
{
    const SalesFilter filters[] = {
        {.query = QStringLiteral("langka")},
        {.query = QStringLiteral("kopi")},
        {.query = QStringLiteral("lama")},
        {.query = QStringLiteral("lama"), .visibility = SaleVisibility::live},
        {.query = QStringLiteral("budi"), .visibility = SaleVisibility::live},
        {.query = QStringLiteral("sale-0000")},
        {.query = QStringLiteral("langka"), .methods = {QStringLiteral("non_cash")}},
        {.query = QStringLiteral("nothing")},
        // No sale holds the text: the other alternatives still count.
        {.query = QStringLiteral("nothing"), .visibility = SaleVisibility::voided},
        {.query = QStringLiteral("nothing"), .methods = {QStringLiteral("non_cash")}},
        {.query = QStringLiteral("nothing 12"), .totalQuery = QStringLiteral("12")},
        {.query = QStringLiteral("langka"), .to = QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC)},
    };
    for (const auto& filter : filters) {
        for (const int limit : {1, 5, 100}) {
            EXPECT_EQ(await(_db.run([filter, limit](Connection& c) { return PosDao::_salesRowsIn(c, limit, filter); })),
                      rowsOf(_db, PosDao::_salesListStatement(limit, filter, TextLookup::scan)))
                << filter.query.toStdString() << " " << limit;
        }
        EXPECT_EQ(await(_db.run([filter](Connection& c) { return PosDao::_salesCountRowsIn(c, filter); })),
                  rowsOf(_db, PosDao::_salesCountStatement(filter, TextLookup::scan)))
            << filter.query.toStdString();
        EXPECT_EQ(await(_db.run([filter](Connection& c) { return PosDao::_dayTotalsRowsIn(c, filter); })),
                  rowsOf(_db, PosDao::_dayTotalsStatement(filter, TextLookup::scan)))
            << filter.query.toStdString();
    }
    // The live queries go the same way.
    auto live = _dao.watchSales(100, {.query = QStringLiteral("langka")});
    ASSERT_TRUE(waitForValue(*live, [](const auto&) { return true; }));
    EXPECT_EQ(live->value()->size(), 9u);
    auto count = _dao.watchSalesCount({.query = QStringLiteral("kopi")});
    ASSERT_TRUE(waitForValue(*count, [](qint64) { return true; }));
    EXPECT_EQ(*count->value(), 4191);
}

// A store file on disk with its companion beside it.
class SaleSearchFileTest : public ::testing::Test
{
protected:
    SaleSearchFileTest() : _files([path = _dir.path()] { return path; }) {}

    QString storeFile() const { return _files.fileOf(QStringLiteral("s")); }
    QString companion() const { return storeFile() + SaleSearchIndex::fileSuffix(); }

    // Sales written through checkout, then the store closed.
    void sell(int sales, const QString& name)
    {
        const PosDatabase db = _files.open(QStringLiteral("s"));
        const PosDao dao(db);
        for (int n = 0; n < sales; ++n) {
            await(dao.checkout(0, {CartLine(QStringLiteral("p"), name, 1000, 1)}, QStringLiteral("cash"), 1000,
                               std::nullopt, QStringLiteral("Ani")));
        }
        await(db.close());
    }

    // A statement on the file alone, as another program (or a crash) leaves it.
    static void onFile(const QString& file, const char* sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // After opening: the index ready and holding every sale's entry.
    void expectRebuiltInStep()
    {
        const PosDatabase db = _files.open(QStringLiteral("s"));
        ASSERT_TRUE(waitForIndex(db));
        const auto [held, expected] = entries(db);
        EXPECT_EQ(held, expected);
        EXPECT_FALSE(held.isEmpty());
        await(db.close());
    }

    QTemporaryDir _dir;
    StoreFiles _files;
};

TEST_F(SaleSearchFileTest, TheCompanionIsBuiltAgainWhenTheTwoFilesDisagree)
{
    sell(3, QStringLiteral("Kopi"));
    EXPECT_TRUE(QFile::exists(companion()));

    // A sale committed to the store file whose companion commit was lost.
    onFile(storeFile(), "INSERT INTO sales (id, created_at, total, method, paid, staff_name)"
                        " VALUES ('lost', '2024-01-01T00:00:00.000Z', 1, 'cash', 1, 'Hilang')");
    expectRebuiltInStep();

    // The companion ahead of the store file (the store's commit was lost).
    onFile(companion(), "UPDATE sale_text_state SET lines = lines + 1, lines_max = lines_max + 1;"
                        " INSERT INTO sale_text (rowid, body) VALUES (99, 'ghost')");
    expectRebuiltInStep();

    // A restored older store file under the same companion.
    onFile(storeFile(), "DELETE FROM sale_items WHERE rowid = (SELECT MAX(rowid) FROM sale_items)");
    expectRebuiltInStep();

    // Missing, unreadable, or of another format.
    QFile::remove(companion());
    expectRebuiltInStep();
    {
        QFile file(companion());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("not a database").repeated(500));
    }
    expectRebuiltInStep();
    onFile(companion(), "PRAGMA user_version = 99");
    expectRebuiltInStep();
}

TEST_F(SaleSearchFileTest, ACompanionOfTheEarlierFoldingIsBuiltAgain)
{
    sell(2, QStringLiteral("CAFÉ LATTE"));
    // The entries as the earlier format wrote them: ASCII letters lower-cased
    // only, the counts in step.
    onFile(companion(), "UPDATE sale_text SET body = replace(body, 'é', 'É'); PRAGMA user_version = 1");
    const PosDatabase db = _files.open(QStringLiteral("s"));
    ASSERT_TRUE(waitForIndex(db));
    const auto [held, expected] = entries(db);
    EXPECT_EQ(held, expected);
    EXPECT_EQ(await(db.run([](Connection& c) {
                  return c.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM search.sale_text"
                                                    " WHERE sale_text MATCH '\"café latte\"' AND body LIKE '%é%'"))
                      ->integer(u"n");
              })),
              2);
    await(db.close());
}

TEST_F(SaleSearchFileTest, AnInStepCompanionIsKeptAsItIs)
{
    sell(2, QStringLiteral("Kopi"));
    // An entry no sale has, which the counts do not see: a rebuild would drop it.
    onFile(companion(), "INSERT INTO sale_text (rowid, body) VALUES (99, 'ghost')");
    const PosDatabase db = _files.open(QStringLiteral("s"));
    ASSERT_TRUE(waitForIndex(db));
    EXPECT_EQ(await(db.run([](Connection& c) {
                  return c.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM search.sale_text"))->integer(u"n");
              })),
              3);
    await(db.close());
}

TEST_F(SaleSearchFileTest, ALargeStoreIsIndexedInSlicesWhileSearchesAnswer)
{
    const int sales = 3 * SaleSearchIndex::sliceSales + 10;
    {
        const PosDatabase db = _files.open(QStringLiteral("s"));
        await(db.run([](Connection&) {}));
        await(db.close());
    }
    QFile::remove(companion());
    onFile(storeFile(), QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %1)"
                                       " INSERT INTO sales (id, created_at, total, method, paid, staff_name)"
                                       " SELECT 'sale-' || k, '2024-01-01T00:00:00.000Z', k, 'cash', k, 'Ani' FROM n")
                            .arg(sales)
                            .toUtf8()
                            .constData());

    const PosDatabase db = _files.open(QStringLiteral("s"));
    // The first job runs before any slice: the index is not there yet, and
    // the search reads the sales.
    const auto [state, rows] = await(db.run([](Connection& c) {
        const auto state = SaleSearchIndex::of(c)->state();
        return std::make_pair(state, PosDao::_salesCountRowsIn(c, {.query = QStringLiteral("sale-12")}));
    }));
    EXPECT_EQ(state, SaleSearchIndex::State::building);
    EXPECT_EQ(rows.front().integer(u"n"), 11); // sale-12, sale-120 ... sale-129
    // Built slice by slice between jobs.
    int seenBuilding = 0;
    while (indexState(db) != SaleSearchIndex::State::ready)
        ++seenBuilding;
    EXPECT_GE(seenBuilding, 1);
    const auto [held, expected] = entries(db);
    EXPECT_EQ(held.size(), sales);
    EXPECT_EQ(held, expected);
    await(db.close());
}

// The companion's log is copied back into its file by the idle work as it
// fills (SQLite's own copy at the end of a commit is off): the index reaches
// its file while the store is open, and the log keeps only the latest pages.
TEST_F(SaleSearchFileTest, TheCompanionsLogIsCheckpointedByTheIdleWork)
{
    {
        const PosDatabase db = _files.open(QStringLiteral("s"));
        await(db.run([](Connection&) {}));
        await(db.close());
    }
    QFile::remove(companion());
    // Long line names of random letters: an index of many pages.
    onFile(storeFile(), "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 1500)"
                        " INSERT INTO sales (id, created_at, total, method, paid, staff_name)"
                        " SELECT 'sale-' || k, '2024-01-01T00:00:00.000Z', k, 'cash', k, 'Ani' FROM n;"
                        " INSERT INTO sale_items (sale_id, line_no, product_id, name, price, quantity)"
                        " SELECT id, 1, 'p', hex(randomblob(600)), 1, 1 FROM sales");

    const PosDatabase db = _files.open(QStringLiteral("s"));
    ASSERT_TRUE(waitForIndex(db));
    // Wait for the idle work to end (the last checkpoint included).
    ASSERT_TRUE(QTest::qWaitFor([&] { return !await(db.run([](Connection& c) { return c.hasIdleWork(); })); },
                                20000));
    const auto [pageSize, pages, logPages] = await(db.run([](Connection& c) {
        const auto page = [&](const char* pragma) {
            return c.selectOne(QString::fromLatin1(pragma))->value(0).toInteger();
        };
        return std::make_tuple(page("PRAGMA search.page_size"), page("PRAGMA search.page_count"),
                               qint64(SaleSearchIndex::of(c)->logPages()));
    }));
    ASSERT_GT(pages, 2 * SaleSearchIndex::checkpointPages);
    EXPECT_LT(logPages, SaleSearchIndex::checkpointPages);
    // Without checkpoints the file would still be all but empty.
    EXPECT_GE(QFileInfo(companion()).size(), (pages - logPages) * pageSize);
    // Searches still find what the store holds.
    const auto [held, expected] = entries(db);
    EXPECT_EQ(held, expected);
    await(db.close());
}

// Sales back to back leave the worker no idle time: the log is copied back
// all the same once it passes its limit, and stays about that size.
TEST_F(SaleSearchFileTest, TheCompanionsLogStaysBoundedWhileSalesComeBackToBack)
{
    const PosDatabase db = _files.open(QStringLiteral("s"));
    ASSERT_TRUE(waitForIndex(db));
    const PosDao dao(db);
    const QString log = companion() + QStringLiteral("-wal");
    // Every sale and, after each, the log's size and pages are queued while
    // the worker is held: from its release on, a job is always waiting.
    std::vector<QFuture<QString>> sales;
    std::vector<QFuture<std::pair<qint64, int>>> looks;
    {
        HeldWorker held(*db.connection());
        for (int n = 0; n < 400; ++n) {
            // Random letters: many trigrams, many pages for each sale.
            const auto name = [] {
                QByteArray bytes(160, Qt::Uninitialized);
                QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 40);
                return QString::fromLatin1(bytes.toHex());
            };
            std::vector<CartLine> lines;
            for (const char* product : {"p", "q", "r", "s"})
                lines.emplace_back(QString::fromLatin1(product), name(), 1000, 1);
            sales.push_back(dao.checkout(0, lines, QStringLiteral("cash"), 4000, std::nullopt, QStringLiteral("Ani")));
            looks.push_back(db.run([log](Connection& c) {
                return std::make_pair(QFileInfo(log).size(), SaleSearchIndex::of(c)->logPages());
            }));
        }
    }
    for (auto& sale : sales)
        await(sale);
    qint64 largest = 0;
    int copies = 0;
    int lastPages = 0;
    for (auto& look : looks) {
        const auto [size, pages] = await(look);
        largest = std::max(largest, size);
        if (pages < lastPages)
            ++copies;
        lastPages = pages;
    }
    const qint64 pageSize = await(db.run([](Connection& c) {
        return c.selectOne(QStringLiteral("PRAGMA search.page_size"))->value(0).toInteger();
    }));
    // The log was copied back while no idle time came ...
    EXPECT_GE(copies, 1);
    // ... and never held much more than its limit (and one sale's pages).
    EXPECT_LT(largest, qint64(SaleSearchIndex::logPagesLimit + 100) * (pageSize + 24) + 32);
    const auto [held, expected] = entries(db);
    EXPECT_EQ(held, expected);
    await(db.close());
}

TEST_F(SaleSearchFileTest, SearchAnswersWithoutAUsableCompanion)
{
    sell(2, QStringLiteral("Kopi Susu"));
    // A folder in the companion's place: it can be neither opened nor removed.
    QFile::remove(companion());
    ASSERT_TRUE(QDir().mkdir(companion()));
    const PosDatabase db = _files.open(QStringLiteral("s"));
    const PosDao dao(db);
    EXPECT_EQ(indexState(db), SaleSearchIndex::State::off);
    await(dao.checkout(0, {CartLine(QStringLiteral("p"), QStringLiteral("Kopi Susu"), 1000, 1)},
                       QStringLiteral("cash"), 1000, std::nullopt, QStringLiteral("Ani")));
    auto count = dao.watchSalesCount({.query = QStringLiteral("kopi s")});
    ASSERT_TRUE(waitForValue(*count, [](qint64) { return true; }));
    EXPECT_EQ(*count->value(), 3);
    await(db.close());
}

} // namespace
