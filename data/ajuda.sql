-- Help data: topic titles, frequently asked questions, and the texts they share.
-- Rows are tied together by equal text only; every column is text and may be
-- missing in delivered data.
CREATE TABLE topico (
    a1 TEXT
);
CREATE TABLE faq (
    a1 TEXT
);
CREATE TABLE conteudo (
    ID TEXT,
    a1 TEXT
);
