/*
 * Follows the client list report from stored rows to the finished PDF. Each test puts the same
 * four clients into B1 and then uses a ReportControl from clientList: layOut gives the pages for
 * checking texts and order, print writes a PDF and announces it in a message. init has to set the
 * folder, the report settings and the scripted messages before that. The PDF is read back with the
 * external program pdftotext, which the tests need to find on the machine.
 */
#include "database.h"
#include "messages.h"
#include "programfolder.h"
#include "reportcontrol.h"
#include "settings.h"
#include "testfolder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;
using Band = ReportItem::Band;

namespace {

// addClients ties each member to a column of B1, so a new member needs an entry in both its column
// list and its bindings. Each password that is set contains "segredo", so one search of the PDF
// covers them all.
struct Client
{
    QString code, status, taxNumber, name, tradeName, phone1, phone2, phone3, city, state,
        sitePassword;
};

// Written in code order, which is not name order, so the report has to sort.
const QVector<Client> clients {
    { u"00001"_s, u"ATIVO"_s, u"11222333000181"_s, u"Zélia Transportes Ltda"_s, u"Zélia Express"_s,
        u"(11)3333-4444"_s, u"(11)99999-8888"_s, u"ramal 12"_s, u"São Paulo"_s, u"SP"_s,
        u"zelia-segredo"_s },
    { u"00002"_s, u"INATIVO"_s, u"12345678909"_s, u"ana Órfão"_s, u""_s, u"(21)2222-1111"_s, u""_s,
        u""_s, u"Niterói"_s, u"RJ"_s, u"ana-segredo"_s },
    { u"00003"_s, u"ATIVO"_s, u"1234"_s, u"Bruno Élio"_s, u"Bar do Bruno"_s, u""_s, u""_s, u""_s,
        u"Curitiba"_s, u"PR"_s, u""_s },
    { u"00004"_s, u"ATIVO"_s, u""_s, u"Álvaro Dias"_s, u""_s, u"3232-3232"_s, u""_s, u""_s,
        u"Belém"_s, u"PA"_s, u"alvaro-segredo"_s },
};

void addClients(const QVector<Client> &list)
{
    Database db(u"B1.Mdb"_s);
    // Declared after db, which it works on. The rows are kept only by the commit after the loop.
    Transaction t(db);
    for (const Client &c : list)
        db.exec(u"INSERT INTO B1 (CODIGO, C1, C3, C5, C6, C8, C9, C10, C16, C17, C30) "
                "VALUES (:k, :s, :t, :n, :f, :p1, :p2, :p3, :c, :uf, :pw)"_s,
            { { u":k"_s, c.code }, { u":s"_s, c.status }, { u":t"_s, c.taxNumber },
                { u":n"_s, c.name }, { u":f"_s, c.tradeName }, { u":p1"_s, c.phone1 },
                { u":p2"_s, c.phone2 }, { u":p3"_s, c.phone3 }, { u":c"_s, c.city },
                { u":uf"_s, c.state }, { u":pw"_s, c.sitePassword } });
    t.commit();
}

// The client register's report button: the data file and the report file, nothing else.
ReportControl clientList()
{
    // The name is in lower case here while addClients opens B1.Mdb; both must reach the same file.
    ReportControl report;
    report.setDataFile(u"b1.mdb"_s);
    report.setReportFile(u"rela2.rpt"_s);
    return report;
}

QString pdfText(const QString &path)
{
    QProcess p;
    // The final "-" sends the text to standard output instead of a file, and -layout keeps the
    // columns side by side.
    p.start(u"pdftotext"_s, { u"-layout"_s, path, u"-"_s });
    // Failure, including a program that cannot be started, gives empty text. The test therefore
    // has to look for expected words as well: a check that the password is absent would pass on
    // empty text.
    if (!p.waitForFinished() || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class tst_ClientReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsEveryClientByName();
    void printsWithoutThePassword();
    void needsNoPasswordColumn();

private:
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<ScriptedMessages> m_messages;
};

void tst_ClientReport::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_folder->setUp();
    // Makes print write a PDF into the test folder, so no printer is needed.
    Settings::setValue(u"report/destination"_s, u"pdf"_s);
    Settings::setValue(u"report/pdfFolder"_s, m_folder->file(u"pdf"_s));
    // Collects the messages shown, for the tests to read; a new one each time, so that shown()
    // holds this test's messages only.
    m_messages = std::make_unique<ScriptedMessages>();
}

void tst_ClientReport::cleanup()
{
    // Taken down in the reverse order of init.
    m_messages.reset();
    m_folder.reset();
}

void tst_ClientReport::listsEveryClientByName()
{
    // First start put the report file in the program folder.
    QVERIFY(QFile::exists(programFile(u"rela2.rpt"_s)));
    addClients(clients);

    const ReportDocument doc = clientList().layOut();
    QCOMPARE(doc.title, u"Relação de Clientes"_s);
    QCOMPARE(doc.pages.size(), 1);
    const ReportPage &page = doc.pages.first();
    QCOMPARE(page.texts(Band::ColumnHeader),
        (QStringList { u"Código"_s, u"Nome / Razão social"_s, u"Nome fantasia"_s, u"CNPJ/CPF"_s,
            u"Telefone 1"_s, u"Telefone 2"_s, u"Telefone 3"_s, u"Cidade"_s, u"UF"_s,
            u"Status"_s }));

    // Name order ignores letter case and sorts Á with A; the tax number
    // is formatted by its length, anything else as stored; nothing is cut short.
    QStringList details;
    // lines() returns the other bands too; the codes all begin with 0000, which picks out the
    // client rows.
    for (const QString &line : page.lines()) {
        if (line.startsWith(u"0000"_s))
            details << line;
    }
    // Empty cells leave no gap in a line: 00004 has no trade name or tax number, so its phone
    // follows the name. Fourteen digits are formatted as 11.222.333/0001-81, eleven as
    // 123.456.789-09, and 1234 stays as it is. Comparing plain character codes would put "ana"
    // after "Zélia" and "Álvaro" last.
    QCOMPARE(details,
        (QStringList {
            u"00004 | Álvaro Dias | 3232-3232 | Belém | PA | ATIVO"_s,
            u"00002 | ana Órfão | 123.456.789-09 | (21)2222-1111 | Niterói | RJ | INATIVO"_s,
            u"00003 | Bruno Élio | Bar do Bruno | 1234 | Curitiba | PR | ATIVO"_s,
            u"00001 | Zélia Transportes Ltda | Zélia Express | 11.222.333/0001-81 | "
            "(11)3333-4444 | (11)99999-8888 | ramal 12 | São Paulo | SP | ATIVO"_s,
        }));
    QCOMPARE(page.texts(Band::Totals), QStringList { u"Total de clientes: 4"_s });

    const QStringList footer = page.texts(Band::Footer);
    QCOMPARE(footer.size(), 2);
    // The time of printing changes with each run, so only its form is checked. The pattern is tied
    // to the start, and more text may follow.
    QVERIFY2(QRegularExpression(u"^Impresso em \\d\\d/\\d\\d/\\d{4} às \\d\\d:\\d\\d"_s)
                 .match(footer.at(0))
                 .hasMatch(),
        qPrintable(footer.at(0)));
    QCOMPARE(footer.at(1), u"Página 1/1"_s);
}

void tst_ClientReport::printsWithoutThePassword()
{
    addClients(clients);
    ReportControl report = clientList();
    QVERIFY(report.print());
    // Comparing the whole list also shows that no second message appeared.
    QCOMPARE(m_messages->shown(),
        QStringList { u"Relatório gravado em\n%1."_s.arg(report.lastPdfFile()) });

    const QString text = pdfText(report.lastPdfFile());
    QVERIFY2(text.contains(u"Relação de Clientes"_s), qPrintable(text));
    QVERIFY(text.contains(u"11.222.333/0001-81"_s));
    QVERIFY(text.contains(u"123.456.789-09"_s));
    QVERIFY(text.contains(u"Total de clientes: 4"_s));
    QVERIFY2(!text.contains(u"segredo"_s), qPrintable(text));
}

void tst_ClientReport::needsNoPasswordColumn()
{
    // The report never reads the site password: it still prints from a file without it.
    addClients(clients);
    {
        // Done after addClients, which itself writes C30. The block ends this connection before
        // the report opens the file. A query that named the column would now fail.
        Database db(u"B1.Mdb"_s);
        db.exec(u"ALTER TABLE B1 DROP COLUMN C30"_s);
    }
    ReportControl report = clientList();
    QVERIFY(report.print());
    // Exactly one message, the one about the saved file, means that no error was shown.
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY2(
        m_messages->last().startsWith(u"Relatório gravado em"_s), qPrintable(m_messages->last()));
    // Laid out again to make sure that all four clients are still listed.
    QCOMPARE(report.layOut().rowCount, 4);
}

QTEST_MAIN(tst_ClientReport)
#include "tst_clientreport.moc"
