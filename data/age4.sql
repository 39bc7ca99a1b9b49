-- Day notices: A1 the day and month ("2512"), a2 the text shown when the agenda's date
-- box is left on that day of any year. Shipped with the national holidays.
CREATE TABLE AGE (
    A1 TEXT NOT NULL DEFAULT '',
    a2 TEXT NOT NULL DEFAULT ''
);
CREATE INDEX AGE_A1 ON AGE (A1);
INSERT INTO AGE (A1, a2) VALUES
    ('0101', 'Feriado: Confraternização Universal.'),
    ('2104', 'Feriado: Tiradentes.'),
    ('0105', 'Feriado: Dia do Trabalho.'),
    ('0709', 'Feriado: Independência do Brasil.'),
    ('1210', 'Feriado: Nossa Senhora Aparecida.'),
    ('0211', 'Feriado: Finados.'),
    ('1511', 'Feriado: Proclamação da República.'),
    ('2011', 'Feriado: Dia Nacional de Zumbi e da Consciência Negra.'),
    ('2512', 'Feriado: Natal.');
