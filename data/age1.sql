-- Appointment positions offered in the agenda: one name per row.
CREATE TABLE AGE (
    AGE TEXT NOT NULL DEFAULT ''
);
INSERT INTO AGE (AGE) VALUES ('ABERTA'), ('CONCLUÍDA'), ('CANCELADA'), ('ADIADA');
