-- A ledger list (account groups CB6.Mdb, account types BB6.Mdb): one name per row.
CREATE TABLE A1 (
    A1 TEXT NOT NULL DEFAULT ''
);
