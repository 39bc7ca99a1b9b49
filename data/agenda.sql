-- Appointments. ID is the row identity a window keeps of the row it loaded; CODIGO
-- the seven-digit code the user sees; A1 the day as ISO text (yyyy-mm-dd).
CREATE TABLE AGENDA (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    CODIGO TEXT NOT NULL UNIQUE,
    A1 TEXT NOT NULL DEFAULT '',
    A2 TEXT NOT NULL DEFAULT '',
    A3 TEXT NOT NULL DEFAULT '',
    A4 TEXT NOT NULL DEFAULT '',
    A5 TEXT NOT NULL DEFAULT '',
    OB TEXT NOT NULL DEFAULT ''
);
-- Numbering and code-order browsing.
CREATE INDEX AGENDA_CODIGO_NUM ON AGENDA (CAST(CODIGO AS INTEGER));
-- A day's appointments by time, and the look-ahead and period ranges; holding the
-- event too, the look-ahead lists read the index alone.
CREATE INDEX AGENDA_A1 ON AGENDA (A1, A2, A5);
-- Every appointment, and a period's, by time of day and then by day.
CREATE INDEX AGENDA_A2_A1 ON AGENDA (A2, A1);
-- The number of appointments, kept by the file itself so that the window never counts
-- a million rows to show it; rows written by any other tool count too.
CREATE TABLE AGENDA_TOTAL (n INTEGER NOT NULL);
INSERT INTO AGENDA_TOTAL (n) VALUES (0);
CREATE TRIGGER AGENDA_TOTAL_INSERT AFTER INSERT ON AGENDA BEGIN UPDATE AGENDA_TOTAL SET n = n + 1; END;
CREATE TRIGGER AGENDA_TOTAL_DELETE AFTER DELETE ON AGENDA BEGIN UPDATE AGENDA_TOTAL SET n = n - 1; END;
