-- The one table B1 of each register file (clients B1.Mdb, suppliers B3.mdb, couriers
-- M1.Mdb): one column scheme for all three, keyed by the five-digit code.
-- ID tells rows apart when another desk has stored a row under the same code;
-- the K columns are search keys the program writes (see registerSearchKey):
-- letter case folded, so that name and telephone searches use an index.
CREATE TABLE B1 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    CODIGO TEXT NOT NULL UNIQUE,
    C1 TEXT NOT NULL DEFAULT '',
    C2 TEXT NOT NULL DEFAULT '',
    C3 TEXT NOT NULL DEFAULT '',
    C4 TEXT NOT NULL DEFAULT '',
    C5 TEXT NOT NULL DEFAULT '',
    C6 TEXT NOT NULL DEFAULT '',
    C7 TEXT NOT NULL DEFAULT '',
    C8 TEXT NOT NULL DEFAULT '',
    C9 TEXT NOT NULL DEFAULT '',
    C10 TEXT NOT NULL DEFAULT '',
    C11 TEXT NOT NULL DEFAULT '',
    C12 TEXT NOT NULL DEFAULT '',
    C13 TEXT NOT NULL DEFAULT '',
    C14 TEXT NOT NULL DEFAULT '',
    C15 TEXT NOT NULL DEFAULT '',
    C16 TEXT NOT NULL DEFAULT '',
    C17 TEXT NOT NULL DEFAULT '',
    C18 TEXT NOT NULL DEFAULT '',
    C19 TEXT NOT NULL DEFAULT '',
    C20 TEXT NOT NULL DEFAULT '',
    C21 TEXT NOT NULL DEFAULT '',
    C22 TEXT NOT NULL DEFAULT '',
    C23 TEXT NOT NULL DEFAULT '',
    C24 TEXT NOT NULL DEFAULT '',
    C25 TEXT NOT NULL DEFAULT '',
    C26 TEXT NOT NULL DEFAULT '',
    C27 TEXT NOT NULL DEFAULT '',
    C28 TEXT NOT NULL DEFAULT '',
    C29 TEXT NOT NULL DEFAULT '',
    C30 TEXT NOT NULL DEFAULT '',
    C31 TEXT NOT NULL DEFAULT '',
    C32 TEXT NOT NULL DEFAULT '',
    C33 TEXT NOT NULL DEFAULT '',
    C34 TEXT NOT NULL DEFAULT '',
    EMPE TEXT NOT NULL DEFAULT '',
    K5 TEXT NOT NULL DEFAULT '',
    K6 TEXT NOT NULL DEFAULT '',
    K8 TEXT NOT NULL DEFAULT '',
    K9 TEXT NOT NULL DEFAULT '',
    K10 TEXT NOT NULL DEFAULT ''
);
-- The search grid lists straight from these two, in name and trade-name order.
CREATE INDEX B1_K5 ON B1 (K5, CODIGO, C5, C6, C8, C1);
CREATE INDEX B1_K6 ON B1 (K6, CODIGO, C5, C6, C8, C1);
-- The name boxes: the name folded with its accents kept (K5 after its separator).
CREATE INDEX B1_K5A ON B1 (substr(K5, instr(K5, char(1)) + 1), CODIGO);
CREATE INDEX B1_K8 ON B1 (K8);
CREATE INDEX B1_K9 ON B1 (K9);
CREATE INDEX B1_K10 ON B1 (K10);
CREATE INDEX B1_C3 ON B1 (C3);
-- The next code: the top of the integer values of the codes (see numbering.h).
CREATE INDEX B1_NUM ON B1 (CAST(CODIGO AS INTEGER));
-- The number of rows the window shows, kept by the file itself so that any program that
-- adds or deletes rows keeps it right, and reading it is one row whatever the size.
CREATE TABLE vx_count (tbl TEXT PRIMARY KEY, n INTEGER NOT NULL);
INSERT INTO vx_count (tbl, n) VALUES ('B1', 0);
CREATE TRIGGER B1_added AFTER INSERT ON B1 BEGIN UPDATE vx_count SET n = n + 1 WHERE tbl = 'B1'; END;
CREATE TRIGGER B1_removed AFTER DELETE ON B1 BEGIN UPDATE vx_count SET n = n - 1 WHERE tbl = 'B1'; END;
