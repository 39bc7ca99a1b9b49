-- Service prices: one row per service, keyed by its code cod (six digits with leading
-- zeros, more once six no longer suffice). ID is the row's identity: a deletion removes
-- the service the desk picked, never another that took its code since. A stored row is
-- never changed. A2 is the price as typed, with a decimal comma.
CREATE TABLE SERVI (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    cod TEXT NOT NULL UNIQUE,
    A1 TEXT NOT NULL DEFAULT '',
    A2 TEXT NOT NULL DEFAULT '',
    -- A1 folded, written with it: the table lists in its index's order, no sort.
    K1 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX servi_num ON SERVI (CAST(cod AS INTEGER));
-- The table is listed whole, in this order, at every opening: the index holds what the
-- list shows, so the list is read from it alone.
CREATE INDEX servi_k1 ON SERVI (K1, ID, cod, A1, A2);
