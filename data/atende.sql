-- Service orders: one row per order, keyed by its seven-digit number CODIGO.
-- ID is the row's identity: a desk alters, deletes or re-reads the row it loaded,
-- never whatever another desk stored under the same number since. a2 (order date)
-- is ISO yyyy-mm-dd; every other column is text as the window shows it.
CREATE TABLE atende (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    CODIGO TEXT NOT NULL UNIQUE,
    a1 TEXT NOT NULL DEFAULT '',
    a2 TEXT NOT NULL DEFAULT '',
    a3 TEXT NOT NULL DEFAULT '',
    a4 TEXT NOT NULL DEFAULT '',
    a5 TEXT NOT NULL DEFAULT '',
    a6 TEXT NOT NULL DEFAULT '',
    a7 TEXT NOT NULL DEFAULT '',
    a8 TEXT NOT NULL DEFAULT '',
    a9 TEXT NOT NULL DEFAULT '',
    a10 TEXT NOT NULL DEFAULT '',
    a11 TEXT NOT NULL DEFAULT '',
    a12 TEXT NOT NULL DEFAULT '',
    a13 TEXT NOT NULL DEFAULT '',
    a14 TEXT NOT NULL DEFAULT '',
    a15 TEXT NOT NULL DEFAULT '',
    a16 TEXT NOT NULL DEFAULT '',
    a17 TEXT NOT NULL DEFAULT '',
    a18 TEXT NOT NULL DEFAULT '',
    a19 TEXT NOT NULL DEFAULT '',
    a20 TEXT NOT NULL DEFAULT '',
    a21 TEXT NOT NULL DEFAULT '',
    a22 TEXT NOT NULL DEFAULT '',
    ST TEXT NOT NULL DEFAULT '',
    VE TEXT NOT NULL DEFAULT '',
    moto TEXT NOT NULL DEFAULT '',
    -- Folded search keys of a6, a18 and ST, written by every save: the order list's
    -- filters read a range of their indexes.
    K6 TEXT NOT NULL DEFAULT '',
    K18 TEXT NOT NULL DEFAULT '',
    KST TEXT NOT NULL DEFAULT ''
);
CREATE INDEX atende_num ON atende (CAST(CODIGO AS INTEGER));
CREATE INDEX atende_a2 ON atende (a2, ID);
CREATE INDEX atende_k6 ON atende (K6, ID);
CREATE INDEX atende_k18 ON atende (K18, ID);
CREATE INDEX atende_kst ON atende (KST, ID);
-- Numbers by length, then text: numeric order for the codes the program writes, with
-- the numbers that begin alike side by side.
CREATE INDEX atende_len ON atende (length(CODIGO), CODIGO);
-- The number of orders, kept by the file itself so that the window shows it without
-- counting a table of a million rows; any SQLite tool that writes orders keeps it too.
CREATE TABLE atende_count (n INTEGER NOT NULL);
INSERT INTO atende_count (n) VALUES (0);
CREATE TRIGGER atende_counted_in AFTER INSERT ON atende BEGIN UPDATE atende_count SET n = n + 1; END;
CREATE TRIGGER atende_counted_out AFTER DELETE ON atende BEGIN UPDATE atende_count SET n = n - 1; END;
