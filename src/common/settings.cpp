/*
 * Reads and writes the program's settings in one INI file. Each named getter passes its Key to
 * read(), which goes through value() and yields the key's default when the file has no entry. A
 * QSettings object is opened for each call, so no setting is held in this code between calls.
 * writeDefaultsIfMissing() fills a new file from the same Key constants.
 */
#include "settings.h"

#include "programfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace velonix::Settings {

namespace {

struct Key
{
    // The part before the slash is the INI section: "ticket/printer" is stored as printer under
    // [ticket].
    QString name;
    QString defaultValue;
};

const Key kCommonPassword { u"database/commonPassword"_s, u"BLUKMERSTON"_s };
const Key kRightsPassword { u"database/rightsPassword"_s, u"tervolinquapa"_s };
const Key kSupportUrl { u"web/supportUrl"_s,
                        u"https://www.velonix.com.br/dados/suporte_online/chat.php"_s };
const Key kCnpjUrl {
    u"web/cnpjLookupUrl"_s,
    u"https://www.receita.fazenda.gov.br/PessoaJuridica/CNPJ/cnpjreva/Cnpjreva_Solicitacao.asp"_s
};
const Key kCpfUrl { u"web/cpfLookupUrl"_s,
                    u"https://www.receita.fazenda.gov.br/Aplicacoes/ATCTA/cpf/ConsultaPublica.asp"_s };

const Key kReportDestination { u"report/destination"_s, u"preview"_s };
const Key kReportPdfFolder { u"report/pdfFolder"_s, QString() };
const Key kTicketPrinter { u"ticket/printer"_s, QString() };
const Key kTicketCodePage { u"ticket/codePage"_s, u"CP860"_s };
// The delivered order password, FRUNDELK.
const Key kOrderPassword {
    u"order/passwordHash"_s,
    u"$argon2id$v=19$m=65536,t=2,p=1$qPxCoF5oFMWqFpNePjdNpg$WEswLQNTAa/kX7DXIwdm+J4UPkrN57W2NYr9c29DFZs"_s
};

// The keys written into a new file. A Key left out of this list still reads as its default, but
// does not appear in the file for someone to edit.
const Key *const kAll[] = { &kCommonPassword,    &kRightsPassword,  &kSupportUrl,
                            &kCnpjUrl,           &kCpfUrl,          &kReportDestination,
                            &kReportPdfFolder,   &kTicketPrinter,   &kTicketCodePage,
                            &kOrderPassword };

QString iniPath()
{
    return programFile(u"velonix.ini"_s);
}

QString read(const Key &k)
{
    return value(k.name, k.defaultValue).toString();
}

} // namespace

QString commonDbPassword() { return read(kCommonPassword); }
QString rightsDbPassword() { return read(kRightsPassword); }
QString supportUrl() { return read(kSupportUrl); }
QString cnpjLookupUrl() { return read(kCnpjUrl); }
QString cpfLookupUrl() { return read(kCpfUrl); }
QString reportDestination() { return read(kReportDestination); }
QString reportPdfFolder() { return read(kReportPdfFolder); }
QString ticketPrinter() { return read(kTicketPrinter); }
QString ticketCodePage() { return read(kTicketCodePage); }
QString orderPasswordHash() { return read(kOrderPassword); }
void setOrderPasswordHash(const QString &hash) { setValue(kOrderPassword.name, hash); }

QVariant value(const QString &key, const QVariant &defaultValue)
{
    QSettings s(iniPath(), QSettings::IniFormat);
    return s.value(key, defaultValue);
}

void setValue(const QString &key, const QVariant &value)
{
    // No sync() is needed: QSettings writes pending changes when s is destroyed.
    QSettings s(iniPath(), QSettings::IniFormat);
    s.setValue(key, value);
}

void writeDefaultsIfMissing()
{
    const QString path = iniPath();
    // An existing file is left untouched, so edited values survive; keys it lacks are not added
    // and keep reading as their defaults.
    if (QFileInfo::exists(path))
        return;
    // Create it empty with owner-only rights first, so the passwords are never
    // readable by others, not even for a moment.
    {
        // NewOnly makes the open fail if the file has appeared since the check above, and the
        // inner scope closes f before QSettings works on the same path.
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QSettings s(path, QSettings::IniFormat);
    for (const Key *k : kAll)
        s.setValue(k->name, k->defaultValue);
    // Forces the write now, so the rights below are set on the finished file; QSettings may
    // replace the file when it saves, which can lose the rights given earlier.
    s.sync();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace velonix::Settings
