#include "registerrepository.h"

#include "batchrepair.h"
#include "numbering.h"
#include "repairprogress.h"
#include "rowchanges.h"
#include "textmatch.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    // The columns searched and looked up through a key the repository writes.
    const QStringList keyedColumns = { u"C5"_s, u"C6"_s, u"C8"_s, u"C9"_s, u"C10"_s };

    // The name folded with its accents kept: K5 after its separator (registerSearchKey).
    // Built of SQLite's own functions, so that any tool can read the index over it.
    const QString accentedNameKey = u"substr(K5, instr(K5, char(1)) + 1)"_s;

    // Above every character a text can hold: the upper end of a prefix range.
    const QString highestCharacter = QString::fromUcs4(U"\U0010FFFF", 1);

    // C10 gives K10, while a column without a key, such as C3, comes back unchanged; search
    // compares the result with its input to tell the two cases apart.
    QString keyColumn(const QString &column)
    {
        return keyedColumns.contains(column) ? u"K"_s + column.mid(1) : column;
    }

    QString unaccented(const QString &text)
    {
        // Plain ASCII has nothing to take off (most telephones and many names): the
        // decomposition is what a million keys would wait for.
        if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
            return text;
        const QString decomposed = text.normalized(QString::NormalizationForm_D);
        QString out;
        out.reserve(decomposed.size());
        for (const QChar c : decomposed) {
            if (c.category() != QChar::Mark_NonSpacing)
                out += c;
        }
        return out;
    }

    // Every column is NOT NULL: an empty field is stored as the empty text.
    QString stored(const QString &text) { return text.isNull() ? u""_s : text; }

    // No row gives nullopt, which stays distinct from a row whose text is empty.
    std::optional<QString> firstText(const RecordSet &rs)
    {
        if (rs.isEmpty())
            return std::nullopt;
        return rs.text(0);
    }

} // namespace

// The unaccented half comes first so that ranges and sorting ignore accents; the folded half
// behind it keeps names that differ only in accents apart in an equality test. The separator has a
// lower code than any printable character, so "ana" sorts before "ana maria".
QString registerSearchKey(const QString &text)
{
    const QString folded = foldCase(text);
    return unaccented(folded) + QChar(1) + folded;
}

RegisterRepository::RegisterRepository(const RegisterDescription &description)
    : m_d(description)
    , m_fillProgress(repairProgressWindow(u"Preparando o cadastro para a busca: os registros "
                                          "gravados por outro programa recebem as suas chaves "
                                          "de busca. Aguarde..."_s))
{
}

Database RegisterRepository::open() const { return Database(m_d.fileName); }

QString RegisterRepository::nextCode() const { return nextCode(open()); }

// Gives the largest numeric code plus one, padded to five digits: 00041 leads to 00042, and no
// numeric code at all to 00001. An empty result means that no code can be given, because the top
// one does not fit the integer or has reached largestCode. save passes its own connection here so
// that the number is read inside its transaction.
QString RegisterRepository::nextCode(const Database &db) const
{
    // Codes that are not all digits (typed in by other means) take no part in the
    // numbering; the largest code is read from the top of the numbering index.
    const QString top = largestNumericCode(db, { u"B1"_s, u"CODIGO"_s, 5 });
    qint64 largest = 0;
    if (!top.isEmpty()) {
        bool ok = false;
        largest = top.toLongLong(&ok);
        if (!ok)
            return QString();
    }
    if (largest >= largestCode)
        return QString();
    return u"%1"_s.arg(largest + 1, 5, 10, QChar(u'0'));
}

int RegisterRepository::rowCount() const
{
    // The file keeps its count (vx_count, kept by triggers); a file made before it had
    // one is counted.
    const Database db = open();
    if (!db.scalar(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'vx_count'"_s)
             .isEmpty())
        return db.scalar(u"SELECT n FROM vx_count WHERE tbl = 'B1'"_s).toInt();
    return db.scalar(u"SELECT count(*) FROM B1"_s).toInt();
}

std::optional<RegisterRecord> RegisterRepository::find(const QString &code) const
{
    const RecordSet rs
        = open().query(u"SELECT * FROM B1 WHERE CODIGO = :c"_s, { { u":c"_s, code } });
    if (rs.isEmpty())
        return std::nullopt;
    RegisterRecord record;
    for (const QString &column : registerColumns())
        record.setValue(column, rs.text(column));
    // The ID travels with the record because remove and save identify the row by it, not by the
    // code.
    record.setRowId(rs.value(u"ID"_s).toLongLong());
    return record;
}

bool RegisterRepository::remove(qint64 rowId) const
{
    return open().exec(u"DELETE FROM B1 WHERE ID = :id"_s, { { u":id"_s, rowId } }) > 0;
}

std::optional<QString> RegisterRepository::firstCode() const
{
    return firstText(open().query(u"SELECT CODIGO FROM B1 ORDER BY CODIGO LIMIT 1"_s));
}

std::optional<QString> RegisterRepository::lastCode() const
{
    return firstText(open().query(u"SELECT CODIGO FROM B1 ORDER BY CODIGO DESC LIMIT 1"_s));
}

// Codes are compared as text. nullopt comes back both before the first code and for a code that no
// row holds, unlike nextCodeAfter.
std::optional<QString> RegisterRepository::previousCode(const QString &code) const
{
    const Database db = open();
    const Params p = { { u":c"_s, code } };
    if (db.query(u"SELECT 1 FROM B1 WHERE CODIGO = :c"_s, p).isEmpty())
        return std::nullopt;
    return firstText(
        db.query(u"SELECT CODIGO FROM B1 WHERE CODIGO < :c ORDER BY CODIGO DESC LIMIT 1"_s, p));
}

// With 00001 and 00003 stored, 00001 leads to 00003, 00003 to nullopt, and the absent 00002 back
// to 00001.
std::optional<QString> RegisterRepository::nextCodeAfter(const QString &code) const
{
    const Database db = open();
    const Params p = { { u":c"_s, code } };
    if (db.query(u"SELECT 1 FROM B1 WHERE CODIGO = :c"_s, p).isEmpty())
        return firstText(db.query(u"SELECT CODIGO FROM B1 ORDER BY CODIGO LIMIT 1"_s));
    return firstText(
        db.query(u"SELECT CODIGO FROM B1 WHERE CODIGO > :c ORDER BY CODIGO LIMIT 1"_s, p));
}

void RegisterRepository::fillMissingSearchKeys() const
{
    // The program writes a key for every row, the empty text included (a separator
    // alone): an empty key is a row the program has not written.
    QStringList missing;
    QStringList sets;
    for (const QString &column : keyedColumns) {
        missing << keyColumn(column) + u" = ''"_s;
        sets << u"%1 = :%1"_s.arg(keyColumn(column));
    }
    const QString update = u"UPDATE B1 SET %1 WHERE ID = :ID"_s.arg(sets.join(u", "_s));
    const QString columns = u"ID, "_s + keyedColumns.join(u", "_s);
    Database db = open();
    // Writes every key of a row read (its ID, then the keyed columns).
    const auto fillRow = [&](const QVector<QVariant> &row) {
        Params params { { u":ID"_s, row.at(0) } };
        for (qsizetype i = 0; i < keyedColumns.size(); ++i)
            params.append({ u":"_s + keyColumn(keyedColumns.at(i)),
                registerSearchKey(row.at(i + 1).toString()) });
        db.exec(update, params);
        return true;
    };

    // The keys are written a batch at a time, so that memory holds one batch whatever
    // the register's size.
    constexpr int batch = 2000;
    const qint64 total = db.scalar(u"SELECT count(*) FROM B1 WHERE K5 = ''"_s).toLongLong();
    if (total <= manyMissingKeys) {
        // A few rows another tool added: each batch its own short transaction, so that
        // another desk's write waits a moment at most.
        repairInBatches(db, { u"B1"_s, columns, missing, fillRow, batch, m_fillProgress });
        return;
    }

    // A register another tool filled whole (an import): every key index would be
    // rewritten page by page, batch after batch. The indexes go for the fill and are
    // built again at its end, in one transaction: all or nothing, and a few seconds at a
    // million rows where the batches alone took minutes.
    const auto report = [&](qint64 n) {
        if (m_fillProgress)
            m_fillProgress(std::min(n, total), total);
    };
    report(0);
    Transaction tx(db);
    const RecordSet indexes = db.query(
        u"SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'B1' "
        "AND sql IS NOT NULL AND (%1) ORDER BY name"_s.arg(
            QStringList { u"sql LIKE '%(K5%'"_s, u"sql LIKE '%(K6%'"_s, u"sql LIKE '%(K8%'"_s,
                u"sql LIKE '%(K9%'"_s, u"sql LIKE '%(K10%'"_s, u"sql LIKE '%(substr(K5%'"_s }
                .join(u" OR "_s)));
    for (int i = 0; i < indexes.recordCount(); ++i)
        db.exec(u"DROP INDEX \"%1\""_s.arg(indexes.text(i, u"name"_s)));
    // Without the indexes the rows are read in the order stored, from where the last
    // batch ended.
    const QString find = u"SELECT %1 FROM B1 WHERE ID > :last AND (%2) ORDER BY ID LIMIT %3"_s.arg(
        columns, missing.join(u" OR "_s), QString::number(batch));
    qint64 last = 0;
    qint64 done = 0;
    for (;;) {
        const RecordSet rows = db.query(find, { { u":last"_s, last } });
        if (rows.isEmpty())
            break;
        for (const auto &row : rows.rows())
            fillRow(row);
        done += rows.recordCount();
        last = rows.rows().constLast().at(0).toLongLong();
        report(done * 3 / 4);
    }
    for (int i = 0; i < indexes.recordCount(); ++i) {
        db.exec(indexes.text(i, u"sql"_s));
        report(total * 3 / 4 + total / 4 * (i + 1) / indexes.recordCount());
    }
    tx.commit();
    report(total);
}

std::optional<QString> RegisterRepository::codeByPhone(
    const QString &column, const QString &number) const
{
    Q_ASSERT(column == u"C8"_s || column == u"C9"_s || column == u"C10"_s);
    // The query below compares keys alone, so a row whose key is still empty would not be found
    // without this.
    fillMissingSearchKeys();
    return firstText(open().query(
        u"SELECT CODIGO FROM B1 WHERE %1 = :k ORDER BY ID LIMIT 1"_s.arg(keyColumn(column)),
        { { u":k"_s, registerSearchKey(number) } }));
}

// C3 has no key column: the text is compared as stored, and digits must come in that same form.
// Among several matches the lowest ID wins.
std::optional<QString> RegisterRepository::codeByTaxNumber(const QString &digits) const
{
    return firstText(open().query(
        u"SELECT CODIGO FROM B1 WHERE C3 = :d ORDER BY ID LIMIT 1"_s, { { u":d"_s, digits } }));
}

std::optional<QString> RegisterRepository::codeByName(const QString &name) const
{
    // A row another tool wrote has no key yet: its name itself decides.
    return firstText(open().query(u"SELECT CODIGO FROM B1 WHERE K5 = :k "
                                  "OR (K5 = '' AND C5 = :n COLLATE VX) ORDER BY ID LIMIT 1"_s,
                                  { { u":k"_s, registerSearchKey(name) }, { u":n"_s, name } }));
}

QStringList RegisterRepository::namesStartingWith(const QString &prefix, int limit) const
{
    // The name folded with its accents kept, the part of K5 after the separator, is what
    // a name box compares, so its index gives the matches and nothing else: the folded
    // key alone would first read every "MÁRCIO" before the first "MARIA" for "MA".
    const Database db = open();
    ensureAccentedNameIndex(db);
    const QString low = foldCase(prefix);
    const RecordSet rs = db.query(u"SELECT C5 FROM B1 WHERE %1 >= :low AND %1 < :high "
                                  "ORDER BY %1, CODIGO LIMIT :n"_s.arg(accentedNameKey),
        { { u":low"_s, low }, { u":high"_s, low + highestCharacter }, { u":n"_s, limit } });
    QStringList names;
    for (int i = 0; i < rs.recordCount(); ++i)
        names << rs.text(i, u"C5"_s);
    // The index orders an accented letter after every plain one; the list is in
    // dictionary order, as every list of names.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return registerSearchKey(a) < registerSearchKey(b);
    });
    return names;
}

void RegisterRepository::ensureAccentedNameIndex(const Database &db) const
{
    // A folder set up before the name boxes had their index gets it at the first look.
    static QSet<QString> checked;
    const QString file = dataFilePath(m_d.fileName);
    if (checked.contains(file))
        return;
    if (db.ensureIndex(u"B1_K5A"_s,
            u"CREATE INDEX IF NOT EXISTS B1_K5A ON B1 (%1, CODIGO)"_s.arg(accentedNameKey)))
        checked.insert(file);
}

QString RegisterRepository::gridColumns() const
{
    QStringList columns;
    for (const GridColumnSpec &c : m_d.gridColumns)
        columns << c.column;
    return columns.join(u", "_s);
}

GridQuery RegisterRepository::allByName() const
{
    // CODIGO settles the order of rows whose names have equal keys.
    return { u"SELECT %1 FROM B1 ORDER BY K5, CODIGO"_s.arg(gridColumns()), {} };
}

GridQuery RegisterRepository::search(const SearchBoxSpec &box, const QString &typed) const
{
    Q_ASSERT(box.column == u"C3"_s || keyedColumns.contains(box.column));
    GridQuery q;
    QStringList where;
    const QString column = keyColumn(box.column);
    const QString pattern = typed + u'*';
    const QString prefix = patternLiteralPrefix(pattern);
    if (!typed.isEmpty() && column != box.column && prefix == typed) {
        // Plain text typed into a keyed box (the common case): the rows are those whose
        // key, after its separator, begins with the text folded, accents counting. The
        // list keeps the key's order, which puts an accented letter beside its plain
        // one, so the rows are walked in that order between bounds read from the
        // accent-keeping index, and each is tested on the index entry itself.
        const QString folded = foldCase(typed);
        const auto [low, high] = keyBounds(column, folded);
        where << u"%1 >= :low AND %1 < :high"_s.arg(column)
              << u"substr(%1, instr(%1, char(1)) + 1, length(:prefix)) = :prefix"_s.arg(column);
        q.params << std::pair { u":low"_s, QVariant(low) }
                 << std::pair { u":high"_s, QVariant(high) }
                 << std::pair { u":prefix"_s, QVariant(folded) };
    } else if (!typed.isEmpty()) {
        if (!prefix.isEmpty()) {
            // Narrow through the index to the rows that begin with the plain part,
            // accents aside; the pattern then decides, accents counting.
            const QString low = column == box.column ? prefix : unaccented(foldCase(prefix));
            where << u"%1 >= :low AND %1 < :high"_s.arg(column);
            q.params << std::pair { u":low"_s, QVariant(low) }
                     << std::pair { u":high"_s, QVariant(low + highestCharacter) };
        }
        where << u"vx_like(%1, :pattern)"_s.arg(box.column);
        q.params << std::pair { u":pattern"_s, QVariant(pattern) };
    }
    q.sql = u"SELECT %1 FROM B1"_s.arg(gridColumns());
    if (!where.isEmpty())
        q.sql += u" WHERE "_s + where.join(u" AND "_s);
    q.sql += u" ORDER BY %1, CODIGO"_s.arg(keyColumn(box.orderColumn));
    return q;
}

std::pair<QString, QString> RegisterRepository::keyBounds(
    const QString &keyColumn, const QString &folded) const
{
    const QString plain = unaccented(folded);
    const std::pair<QString, QString> whole { plain, plain + highestCharacter };
    // Only the name has an index over its accent-keeping part; elsewhere the whole range
    // of the plain text is walked.
    if (keyColumn != u"K5"_s)
        return whole;
    // The rows are read after their keys are written, so the bounds must see them too.
    fillMissingSearchKeys();
    const Database db = open();
    ensureAccentedNameIndex(db);
    const Params range { { u":a"_s, folded }, { u":b"_s, folded + highestCharacter } };
    const RecordSet ends = db.query(
        u"SELECT (SELECT %1 FROM B1 WHERE %1 >= :a AND %1 < :b ORDER BY %1 LIMIT 1), "
        "(SELECT %1 FROM B1 WHERE %1 >= :a AND %1 < :b ORDER BY %1 DESC LIMIT 1)"_s.arg(
            accentedNameKey),
        range);
    if (ends.value(0).isNull()) // no row matches: an empty range
        return { plain, plain };

    // Every row that matches is `folded` + s, and the key orders the matches by s
    // without accents first. That differs from s's own order, the index's, only where s
    // has a character outside ASCII, so a match's s without accents sorts between the
    // plain (ASCII) starts of the smallest s and of the largest, save one that has such a
    // character right after `folded` + t[0:i], t the smallest one's plain start: the
    // lower bound stops at the first i where a match does. (After the largest s's plain
    // start no match can have one: it would be larger.)
    const auto plainStart = [&](const QString &match) {
        QString t;
        for (const QChar c : QStringView(match).mid(folded.size())) {
            if (c.unicode() >= 0x80 || t.size() == maxBoundLength)
                break;
            t += c;
        }
        return t;
    };
    const QString first = plainStart(ends.text(0));
    qsizetype lowLength = 0;
    while (lowLength < first.size()) {
        const QString before = folded + first.left(lowLength);
        if (!db.scalar(u"SELECT 1 FROM B1 WHERE %1 >= :a AND %1 < :b LIMIT 1"_s.arg(accentedNameKey),
                  { { u":a"_s, before + QChar(0x80) }, { u":b"_s, before + highestCharacter } })
                 .isEmpty())
            break;
        ++lowLength;
    }
    return { plain + first.left(lowLength), plain + plainStart(ends.text(1)) + highestCharacter };
}

RecordSet RegisterRepository::run(const GridQuery &query) const
{
    // The grid queries filter and sort on key columns; a row with an empty key would drop out of
    // the range or sort ahead of the others.
    fillMissingSearchKeys();
    return open().query(query.sql, query.params);
}

// Builds the column values for a save. The register's fixed values replace the record's own before
// anything is read, and the keys are computed from that same row, so fields and keys agree.
FieldValues RegisterRepository::storedColumns(const RegisterRecord &record) const
{
    RegisterRecord row = record;
    for (const auto &[column, value] : m_d.fixedOnSave)
        row.setValue(column, value);
    FieldValues values;
    for (const QString &column : m_d.savedColumns) {
        // Such a column is left out instead of being passed on as empty text.
        if (m_d.keptWhenEmpty.contains(column) && row.value(column).isEmpty())
            continue;
        values.insert(column, stored(row.value(column)));
    }
    for (const QString &column : keyedColumns)
        values.insert(keyColumn(column), registerSearchKey(row.value(column)));
    return values;
}

// A code held by the window's own row updates that row, and a free code is inserted as given. An
// empty code, or one held by a different row, gets the next number; only the second case reports
// Renumbered. For example, code 00007 held by ID 12 while ownRowId is 9, with 00041 as the top
// code, is inserted as 00042.
SaveOutcome RegisterRepository::save(const RegisterRecord &record, const QString &code,
    qint64 ownRowId, const std::optional<LoadedRecord<RegisterRecord>> &loaded) const
{
    Database db = open();
    // The ownership check and the new number hold only while no other desk writes, so they share
    // one transaction with the write that relies on them.
    Transaction tx(db);
    SaveOutcome out;
    out.code = code;
    if (!code.isEmpty()) {
        const RecordSet held
            = db.query(u"SELECT ID FROM B1 WHERE CODIGO = :c"_s, { { u":c"_s, code } });
        if (!held.isEmpty()) {
            const qint64 id = held.value(0).toLongLong();
            // An ownRowId of 0 means the window has no row yet, so whoever holds the code counts
            // as another desk.
            if (ownRowId != 0 && id == ownRowId)
                out.rowId = id;
            else
                out.code.clear(); // another desk's row: never overwritten
        }
    }
    if (out.code.isEmpty()) {
        out.code = nextCode(db);
        if (out.code.isEmpty()) {
            out.result = SaveOutcome::Full;
            return out;
        }
        if (!code.isEmpty())
            out.result = SaveOutcome::Renumbered;
    }

    FieldValues now = storedColumns(record);
    if (out.rowId != 0) {
        // The loaded state passes through storedColumns like the new values, so both sides are
        // compared in the same form, keys included. Without a loaded state, was stays empty.
        LoadedRow was;
        if (loaded) {
            was = { storedColumns(loaded->stored), storedColumns(loaded->shown) };
            // Written at every save whatever they held: who saved last, and the
            // columns a save resets.
            was.shown.remove(u"EMPE"_s);
            for (const auto &[column, value] : m_d.fixedOnSave)
                was.shown.remove(column);
        }
        updateShownColumns(db, u"B1"_s, u"ID"_s, out.rowId, was, now);
    } else {
        // The code settled above is what gets stored, whatever code the record carried.
        now.insert(u"CODIGO"_s, out.code);
        // One list feeds both halves of the statement: C4 and C5 give (C4, C5) VALUES (:C4, :C5).
        const QStringList columns = now.keys();
        Params params;
        for (const QString &column : columns)
            params << std::pair { u":"_s + column, QVariant(now.value(column)) };
        db.exec(u"INSERT INTO B1 (%1) VALUES (:%2)"_s.arg(
                    columns.join(u", "_s), columns.join(u", :"_s)),
            params);
        out.rowId = db.lastInsertId();
    }
    tx.commit();
    return out;
}

void setCourierPosition(const QString &courierName, const QString &position)
{
    setCourierPosition(Database(u"M1.Mdb"_s), u"main"_s, courierName, position);
}

// alias names the schema that holds B1 on this connection: main for the opened file itself, or the
// name of an attached one, which lets a caller include the update in its own transaction. If
// several couriers share the name, the one with the lowest ID is changed; if none has it, the
// subquery yields Null and no row changes.
void setCourierPosition(
    const Database &db, const QString &alias, const QString &courierName, const QString &position)
{
    db.exec(u"UPDATE %1.B1 SET C25 = :p WHERE ID = "
            "(SELECT ID FROM %1.B1 WHERE C4 = :n COLLATE VX ORDER BY ID LIMIT 1)"_s.arg(alias),
        { { u":p"_s, position }, { u":n"_s, courierName } });
}

} // namespace velonix
