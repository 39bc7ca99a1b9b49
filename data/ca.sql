-- The cash book: one row per movement of cash, never edited.
-- A1 is the ISO date (yyyy-mm-dd), A5 the amount in integer centavos, so that
-- ranges, ordering and sums are exact; the file itself refuses any operation word but
-- the two and a negative amount, on which every balance rests. ID tells rows apart
-- when a code comes back after the highest entry was deleted.
CREATE TABLE cada (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    codigo TEXT NOT NULL UNIQUE,
    A1 TEXT NOT NULL DEFAULT '',
    A2 TEXT NOT NULL CHECK (A2 IN ('DÉBITO', 'CRÉDITO')),
    A3 TEXT NOT NULL DEFAULT '',
    A4 TEXT NOT NULL DEFAULT '',
    A5 INTEGER NOT NULL DEFAULT 0 CHECK (A5 >= 0),
    A6 TEXT NOT NULL DEFAULT '',
    A7 TEXT NOT NULL DEFAULT '',
    N INTEGER
);
-- Numbering and the numeric order of codes.
CREATE INDEX cada_codigo_n ON cada (CAST(codigo AS INTEGER));
-- N is the code's integer value, kept by the file itself for rows written by any tool:
-- the lists in code order seek it with their page start (an expression index cannot be
-- sought by a row value) and count along it; a period's list reads its dates and
-- operations from the index on the way.
CREATE INDEX cada_N ON cada (N, ID, A1, A2);
CREATE TRIGGER cada_numbered AFTER INSERT ON cada BEGIN UPDATE cada SET N = CAST(NEW.codigo AS INTEGER) WHERE ID = NEW.ID; END;
CREATE TRIGGER cada_renumbered AFTER UPDATE OF codigo ON cada BEGIN UPDATE cada SET N = CAST(NEW.codigo AS INTEGER) WHERE ID = NEW.ID; END;
-- The day view and the balances read dates, operation and amount from this index alone,
-- and a period's listing the span of its codes.
CREATE INDEX cada_A1 ON cada (A1, A2, A5, N);
-- The period listing of one group.
CREATE INDEX cada_A7 ON cada (A7, A1);
-- Each day's debits and credits, kept by the file itself as entries come and go, so
-- that an opening balance over years of entries sums one row a day. An entry that would
-- take its day's total past the largest integer is refused: the engine would carry on in
-- floating point, and every later balance would be wrong.
CREATE TABLE cada_day (
    A1 TEXT PRIMARY KEY,
    DE INTEGER NOT NULL DEFAULT 0,
    CR INTEGER NOT NULL DEFAULT 0
);
CREATE TRIGGER cada_added AFTER INSERT ON cada BEGIN SELECT RAISE(ABORT, 'o total do dia passaria do maior valor que o caixa soma') FROM cada_day WHERE A1 = NEW.A1 AND CASE WHEN NEW.A2 = 'DÉBITO' THEN DE ELSE CR END > 9223372036854775807 - NEW.A5; INSERT INTO cada_day (A1, DE, CR) VALUES (NEW.A1, CASE WHEN NEW.A2 = 'DÉBITO' THEN NEW.A5 ELSE 0 END, CASE WHEN NEW.A2 = 'CRÉDITO' THEN NEW.A5 ELSE 0 END) ON CONFLICT (A1) DO UPDATE SET DE = DE + excluded.DE, CR = CR + excluded.CR; END;
CREATE TRIGGER cada_removed AFTER DELETE ON cada BEGIN UPDATE cada_day SET DE = DE - CASE WHEN OLD.A2 = 'DÉBITO' THEN OLD.A5 ELSE 0 END, CR = CR - CASE WHEN OLD.A2 = 'CRÉDITO' THEN OLD.A5 ELSE 0 END WHERE A1 = OLD.A1; END;
CREATE TRIGGER cada_changed AFTER UPDATE OF A1, A2, A5 ON cada BEGIN UPDATE cada_day SET DE = DE - CASE WHEN OLD.A2 = 'DÉBITO' THEN OLD.A5 ELSE 0 END, CR = CR - CASE WHEN OLD.A2 = 'CRÉDITO' THEN OLD.A5 ELSE 0 END WHERE A1 = OLD.A1; SELECT RAISE(ABORT, 'o total do dia passaria do maior valor que o caixa soma') FROM cada_day WHERE A1 = NEW.A1 AND CASE WHEN NEW.A2 = 'DÉBITO' THEN DE ELSE CR END > 9223372036854775807 - NEW.A5; INSERT INTO cada_day (A1, DE, CR) VALUES (NEW.A1, CASE WHEN NEW.A2 = 'DÉBITO' THEN NEW.A5 ELSE 0 END, CASE WHEN NEW.A2 = 'CRÉDITO' THEN NEW.A5 ELSE 0 END) ON CONFLICT (A1) DO UPDATE SET DE = DE + excluded.DE, CR = CR + excluded.CR; END;
