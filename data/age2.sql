-- Appointment groups offered in the agenda and its search: one name per row.
CREATE TABLE AGE (
    AGE TEXT NOT NULL DEFAULT ''
);
INSERT INTO AGE (AGE) VALUES ('ADMINISTRATIVO'), ('COMERCIAL'), ('FINANCEIRO'), ('OPERACIONAL');
