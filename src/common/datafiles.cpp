/*
 * Keeps a fixed table that ties each database file to the SQL resource describing it and to a kind
 * of password, not to the password itself. A caller walks the table, then passes an entry's kind
 * to the second function, which asks the settings for the text at that moment.
 */
#include "datafiles.h"

#include "settings.h"

using namespace Qt::StringLiterals;

namespace velonix {

const QVector<DataFileInfo> &dataFiles()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // until the program ends. Only the name identifies an entry: schemas repeat, as with
    // register.sql, which serves B1.Mdb, B3.mdb and M1.Mdb.
    static const QVector<DataFileInfo> files = {
        { u"A8.MDB"_s, u":/data/a8.sql"_s, DbPassword::Common },
        { u"a5us.Mdb"_s, u":/data/a5us.sql"_s, DbPassword::Rights },
        { u"A1.Mdb"_s, u":/data/a1.sql"_s, DbPassword::Common },
        { u"A3.Mdb"_s, u":/data/a3.sql"_s, DbPassword::Common },
        { u"B1.Mdb"_s, u":/data/register.sql"_s, DbPassword::None },
        { u"B2.Mdb"_s, u":/data/b2.sql"_s, DbPassword::None },
        { u"B3.mdb"_s, u":/data/register.sql"_s, DbPassword::None },
        { u"M1.Mdb"_s, u":/data/register.sql"_s, DbPassword::None },
        // ledgers
        { u"CA.MDB"_s, u":/data/ca.sql"_s, DbPassword::None },
        { u"a15.Mdb"_s, u":/data/account.sql"_s, DbPassword::None },
        { u"a16.Mdb"_s, u":/data/account.sql"_s, DbPassword::None },
        { u"CB6.Mdb"_s, u":/data/listitem.sql"_s, DbPassword::Common },
        { u"BB6.Mdb"_s, u":/data/listitem.sql"_s, DbPassword::Common },

        // dispatch and billing
        { u"atende.Mdb"_s, u":/data/atende.sql"_s, DbPassword::None },
        { u"sta.mdb"_s, u":/data/sta.sql"_s, DbPassword::None },
        { u"RECI.Mdb"_s, u":/data/reci.sql"_s, DbPassword::None },
        { u"SERVI.mdb"_s, u":/data/servi.sql"_s, DbPassword::None },

        // agenda
        { u"AGENDA.Mdb"_s, u":/data/agenda.sql"_s, DbPassword::None },
        { u"AGE1.mdb"_s, u":/data/age1.sql"_s, DbPassword::None },
        { u"AGE2.mdb"_s, u":/data/age2.sql"_s, DbPassword::None },
        { u"AGE3.mdb"_s, u":/data/age3.sql"_s, DbPassword::None },
        { u"AGE4.mdb"_s, u":/data/age4.sql"_s, DbPassword::None },

        // help viewer
        { u"ajuda.mdb"_s, u":/data/ajuda.sql"_s, DbPassword::None },

    };
    return files;
}

QString databasePassword(DbPassword kind)
{
    // With no default label, compilers that check enum switches can point out a newly added kind
    // that has no case here.
    switch (kind) {
    case DbPassword::Common:
        return Settings::commonDbPassword();
    case DbPassword::Rights:
        return Settings::rightsDbPassword();
    case DbPassword::None:
        break;
    }
    // None ends up here and yields a null QString.
    return QString();
}

} // namespace velonix
