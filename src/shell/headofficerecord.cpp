#include "headofficerecord.h"

#include "database.h"
#include "datafiles.h"

#include <array>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    using Column = QString HeadOfficeRecord::*;

    // Table A1, described once: each column with the member that holds it.
    const std::array<std::pair<QString, Column>, 9> &columns()
    {
        static const std::array<std::pair<QString, Column>, 9> cols = { {
            { u"e1"_s, &HeadOfficeRecord::e1 },
            { u"e2"_s, &HeadOfficeRecord::e2 },
            { u"e3"_s, &HeadOfficeRecord::e3 },
            { u"e4"_s, &HeadOfficeRecord::e4 },
            { u"e5"_s, &HeadOfficeRecord::e5 },
            { u"e6"_s, &HeadOfficeRecord::e6 },
            { u"e7"_s, &HeadOfficeRecord::e7 },
            { u"e8"_s, &HeadOfficeRecord::e8 },
            { u"e9"_s, &HeadOfficeRecord::e9 },
        } };
        return cols;
    }

    // An empty field is stored as empty text, never as Null.
    Params bindings(const HeadOfficeRecord &r)
    {
        Params p;
        for (const auto &[name, member] : columns()) {
            const QString &text = r.*member;
            p.append({ u':' + name, text.isNull() ? u""_s : text });
        }
        return p;
    }

} // namespace

HeadOfficeRecord HeadOfficeRecord::load()
{
    QStringList names;
    for (const auto &col : columns())
        names << col.first;
    Database db(u"A1.Mdb"_s, databasePassword(DbPassword::Common));
    const RecordSet rs
        = db.query(u"SELECT %1 FROM A1 ORDER BY rowid LIMIT 1"_s.arg(names.join(u", "_s)));
    HeadOfficeRecord r;
    if (rs.isEmpty())
        return r;
    for (const auto &[name, member] : columns())
        r.*member = rs.text(name);
    return r;
}

void HeadOfficeRecord::store(Database &db, const QString &schema) const
{
    QStringList sets;
    QStringList names;
    QStringList placeholders;
    for (const auto &col : columns()) {
        sets << col.first + u" = :"_s + col.first;
        names << col.first;
        placeholders << u':' + col.first;
    }
    const Params params = bindings(*this);
    const int changed
        = db.exec(u"UPDATE %1.A1 SET %2 WHERE rowid = (SELECT min(rowid) FROM %1.A1)"_s.arg(
                      schema, sets.join(u", "_s)),
            params);
    if (changed == 0)
        db.exec(u"INSERT INTO %1.A1 (%2) VALUES (%3)"_s.arg(
                    schema, names.join(u", "_s), placeholders.join(u", "_s)),
            params);
}

void HeadOfficeRecord::save() const
{
    Database db(u"A1.Mdb"_s, databasePassword(DbPassword::Common));
    Transaction t(db);
    store(db, u"main"_s);
    t.commit();
}

} // namespace velonix
