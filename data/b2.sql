-- Client groups: one name per row.
CREATE TABLE A1 (
    A1 TEXT NOT NULL DEFAULT ''
);
