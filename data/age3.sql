-- Appointment events offered in the agenda: one name per row.
CREATE TABLE AGE (
    AGE TEXT NOT NULL DEFAULT ''
);
INSERT INTO AGE (AGE) VALUES ('REUNIÃO'), ('VISITA A CLIENTE'), ('LIGAÇÃO'), ('ENTREGA ESPECIAL'), ('PAGAMENTO');
