-- The order status names offered in the dispatch window, one per row.
CREATE TABLE sta (
    sta TEXT NOT NULL DEFAULT ''
);
INSERT INTO sta (sta) VALUES ('A caminho');
INSERT INTO sta (sta) VALUES ('Entregue');
INSERT INTO sta (sta) VALUES ('Não encontrado');
INSERT INTO sta (sta) VALUES ('Cancelado');
INSERT INTO sta (sta) VALUES ('Outros');
