-- The cash book: one row per movement of cash, never edited.
-- A1 is the ISO date (yyyy-mm-dd), A5 the amount in integer centavos, so that
-- ranges, ordering and sums are exact. ID tells rows apart when a code comes back
-- after the highest entry was deleted.
CREATE TABLE cada (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    codigo TEXT NOT NULL UNIQUE,
    A1 TEXT NOT NULL DEFAULT '',
    A2 TEXT NOT NULL DEFAULT '',
    A3 TEXT NOT NULL DEFAULT '',
    A4 TEXT NOT NULL DEFAULT '',
    A5 INTEGER NOT NULL DEFAULT 0,
    A6 TEXT NOT NULL DEFAULT '',
    A7 TEXT NOT NULL DEFAULT ''
);
-- Numbering and the numeric order of codes.
CREATE INDEX cada_codigo_n ON cada (CAST(codigo AS INTEGER));
-- The day view and the balances read dates, operation and amount from this index alone.
CREATE INDEX cada_A1 ON cada (A1, A2, A5);
CREATE INDEX cada_A2_A1 ON cada (A2, A1, A5);
-- The period listing of one group.
CREATE INDEX cada_A7 ON cada (A7, A1);
