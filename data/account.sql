-- The one table a1 of both ledger files (payables a15.Mdb, receivables a16.Mdb).
-- c1, c13 and c15 are ISO dates (yyyy-mm-dd; c15 empty until settled); c12 and c16
-- the amounts as text ("1234,50"), with their centavos beside them in V12 and V16,
-- written by the program, so that totals are exact sums in SQL.
-- ID tells rows apart when another desk has stored a row under the same code.
CREATE TABLE a1 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    codigo TEXT NOT NULL UNIQUE,
    c1 TEXT NOT NULL DEFAULT '',
    c2 TEXT NOT NULL DEFAULT '',
    c3 TEXT NOT NULL DEFAULT '',
    c4 TEXT NOT NULL DEFAULT '',
    c5 TEXT NOT NULL DEFAULT '',
    c6 TEXT NOT NULL DEFAULT '',
    c7 TEXT NOT NULL DEFAULT '',
    c8 TEXT NOT NULL DEFAULT '',
    c9 TEXT NOT NULL DEFAULT '',
    c10 TEXT NOT NULL DEFAULT '',
    c11 TEXT NOT NULL DEFAULT '',
    c12 TEXT NOT NULL DEFAULT '',
    c13 TEXT NOT NULL DEFAULT '',
    c14 TEXT NOT NULL DEFAULT '',
    c15 TEXT NOT NULL DEFAULT '',
    c16 TEXT NOT NULL DEFAULT '',
    V12 INTEGER,
    V16 INTEGER
);
CREATE INDEX a1_codigo_n ON a1 (CAST(codigo AS INTEGER));
-- Today's open entries at load.
CREATE INDEX a1_c2_c1 ON a1 (c2, c1);
-- The searches: the entries of one status in a due-date period, and one name or group.
CREATE INDEX a1_c2_c13 ON a1 (c2, c13);
CREATE INDEX a1_c6 ON a1 (c6, c13);
CREATE INDEX a1_c7 ON a1 (c7, c13);
-- Rows another tool wrote without the centavos of their amount: found at once and given
-- them before a list reads the file.
CREATE INDEX a1_V12_missing ON a1 (ID) WHERE V12 IS NULL;
-- The billing window's open receivables of a period.
CREATE INDEX a1_c1 ON a1 (c1);
-- Every column the billing list's reading takes of an open receivable, so that a year of
-- them is read from the index alone, in list order, without a visit to each row.
CREATE INDEX a1_open ON a1 (c2, c1, ID, V12, c3, c6);
-- The number of entries the window shows, kept by the file itself so that no count
-- reads the whole table.
CREATE TABLE a1_count (n INTEGER NOT NULL);
INSERT INTO a1_count (n) VALUES (0);
CREATE TRIGGER a1_added AFTER INSERT ON a1 BEGIN UPDATE a1_count SET n = n + 1; END;
CREATE TRIGGER a1_removed AFTER DELETE ON a1 BEGIN UPDATE a1_count SET n = n - 1; END;
