#pragma once

#include <QString>
#include <QVariant>

namespace velonix {

// velonix.ini in the program folder. Each key with its type and default is declared
// once here; a missing key reads as its default.
namespace Settings {

QString commonDbPassword();   // the common database password
QString rightsDbPassword();   // the rights database password
QString supportUrl();         // the maker's online-support page
QString cnpjLookupUrl();      // the revenue service's public CNPJ page
QString cpfLookupUrl();       // the revenue service's public CPF page
QString reportDestination();  // where every report goes: "preview", "printer" or "pdf"
QString reportPdfFolder();    // folder of PDF reports; empty: "relatorios" in the program folder
QString ticketPrinter();      // ticket printer: empty the default printer, "/..." a device,
                              // anything else a print queue (lp -o raw)
QString ticketCodePage();     // code page of the ticket printer: CP860, CP850, ISO-8859-1
// The Argon2id hash of the order password, asked before a delivered order is altered
// and before any order is deleted; the password itself is kept nowhere.
QString orderPasswordHash();
void setOrderPasswordHash(const QString &hash);

// Generic access for the keys later windows declare beside these.
QVariant value(const QString &key, const QVariant &defaultValue);
void setValue(const QString &key, const QVariant &value);

// Writes velonix.ini with every default when it does not exist (owner-only).
void writeDefaultsIfMissing();

} // namespace Settings
} // namespace velonix
