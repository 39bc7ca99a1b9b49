-- Receipts (RECI.Mdb): one row per issued receipt, never edited. CODIGO is the
-- receipt number; ID tells a window's own row from one another desk stored under
-- the same number after a deletion. R4 keeps the day-first date the receipt shows.
CREATE TABLE RECI (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    CODIGO TEXT NOT NULL UNIQUE,
    R2 TEXT NOT NULL DEFAULT '',
    R3 TEXT NOT NULL DEFAULT '',
    R4 TEXT NOT NULL DEFAULT '',
    R5 TEXT NOT NULL DEFAULT '',
    R6 TEXT NOT NULL DEFAULT '',
    R7 TEXT NOT NULL DEFAULT '',
    R8 TEXT NOT NULL DEFAULT '',
    R9 TEXT NOT NULL DEFAULT '',
    R10 TEXT NOT NULL DEFAULT '',
    R11 TEXT NOT NULL DEFAULT '',
    R12 TEXT NOT NULL DEFAULT '',
    R13 TEXT NOT NULL DEFAULT '',
    R15 TEXT NOT NULL DEFAULT '',
    R16 TEXT NOT NULL DEFAULT '',
    R17 TEXT NOT NULL DEFAULT '',
    R18 TEXT NOT NULL DEFAULT '',
    R19 TEXT NOT NULL DEFAULT '',
    R20 TEXT NOT NULL DEFAULT '',
    R21 TEXT NOT NULL DEFAULT '',
    -- The number as an integer, kept by the triggers below (so by any tool that writes
    -- receipts too): the list, highest number first, walks its index for every page and
    -- for its count.
    N INTEGER
);
-- Numbering: the largest number, read from the top of this index.
CREATE INDEX RECI_NUMBER ON RECI (CAST(CODIGO AS INTEGER));
CREATE INDEX RECI_N ON RECI (N, ID);
CREATE TRIGGER RECI_N_IN AFTER INSERT ON RECI BEGIN UPDATE RECI SET N = CAST(NEW.CODIGO AS INTEGER) WHERE ID = NEW.ID; END;
CREATE TRIGGER RECI_N_UP AFTER UPDATE OF CODIGO ON RECI BEGIN UPDATE RECI SET N = CAST(NEW.CODIGO AS INTEGER) WHERE ID = NEW.ID; END;
