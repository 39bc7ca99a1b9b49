-- Module rights: a1 is the owning user's cd, a2 the user's name when written.
CREATE TABLE a1 (
    a1 TEXT NOT NULL DEFAULT '',
    a2 TEXT NOT NULL DEFAULT '',
    a3 TEXT NOT NULL DEFAULT '',
    a4 TEXT NOT NULL DEFAULT '',
    a5 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX a1_owner ON a1 (a1);
