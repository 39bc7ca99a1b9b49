-- Users (employees): one row per login. x8 holds an Argon2id hash, never the password.
CREATE TABLE a3 (
    cd INTEGER PRIMARY KEY AUTOINCREMENT,
    x1 TEXT NOT NULL DEFAULT '',
    x2 TEXT NOT NULL DEFAULT '',
    x3 TEXT NOT NULL DEFAULT '',
    x4 TEXT NOT NULL DEFAULT '',
    x5 TEXT NOT NULL DEFAULT '',
    x6 TEXT NOT NULL DEFAULT '',
    x7 TEXT NOT NULL DEFAULT '',
    x8 TEXT NOT NULL DEFAULT '',
    x9 TEXT NOT NULL DEFAULT ''
);
