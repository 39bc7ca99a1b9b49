/*
 * Checks which web pages lookUpTaxNumber opens for different answers and person, company and
 * courier flags, and how it treats an address it refuses. init gives each test a fresh folder
 * whose two lookup settings hold example addresses. ScriptedMessages supplies the answer and keeps
 * the messages shown, while ShellRecorder keeps the addresses opened, so both are set up before
 * the call and compared after it. The last test drops the prepared settings to look at the default
 * addresses.
 */
#include "messages.h"
#include "settings.h"
#include "shell.h"
#include "taxlookup.h"
#include "testfolder.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {
const QString kQuestion = u"Você está conectado a internet?"_s;
const QString kCnpjPage = u"https://consulta.example.gov.br/cnpj/Solicitacao.asp"_s;
const QString kCpfPage = u"https://consulta.example.gov.br/cpf/ConsultaPublica.asp"_s;
}

class tst_TaxLookup : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        m_folder->setUp();
        // Written after setUp, because a new folder starts with the default addresses.
        Settings::setValue(u"web/cnpjLookupUrl"_s, kCnpjPage);
        Settings::setValue(u"web/cpfLookupUrl"_s, kCpfPage);
    }
    void cleanup() { m_folder.reset(); }

    void pagesOpened_data();
    void pagesOpened();
    void unsafeAddressRefused_data();
    void unsafeAddressRefused();
    void defaultAddressesAreWebPages();

private:
    std::unique_ptr<TestFolder> m_folder;
};

void tst_TaxLookup::pagesOpened_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("person");
    QTest::addColumn<bool>("company");
    QTest::addColumn<bool>("courier");
    QTest::addColumn<QStringList>("opened");

    // The company flag is set, so the empty list can come only from the answer No.
    QTest::newRow("answer No opens nothing") << false << false << true << false << QStringList();
    QTest::newRow("courier, answer No") << false << false << false << true << QStringList();
    QTest::newRow("neither option") << true << false << false << false << QStringList();
    QTest::newRow("Pessoa Jurídica") << true << false << true << false << QStringList { kCnpjPage };
    QTest::newRow("Pessoa Física") << true << true << false << false << QStringList { kCpfPage };
    QTest::newRow("both: CNPJ then CPF")
        << true << true << true << false << QStringList { kCnpjPage, kCpfPage };
    // With company set and person clear, the CPF page must open and the CNPJ page must not.
    QTest::newRow("courier ignores the options")
        << true << false << true << true << QStringList { kCpfPage };
    QTest::newRow("courier with no option")
        << true << false << false << true << QStringList { kCpfPage };
}

void tst_TaxLookup::pagesOpened()
{
    QFETCH(bool, online);
    QFETCH(bool, person);
    QFETCH(bool, company);
    QFETCH(bool, courier);
    QFETCH(QStringList, opened);

    ScriptedMessages messages;
    messages.answer(online);
    ShellRecorder shell;
    lookUpTaxNumber(nullptr, person, company, courier);

    // The page opens empty: the address is the setting as it is, no number added.
    QCOMPARE(shell.opened, opened);
    // The question is expected exactly once in every row, even where neither option is set and
    // nothing opens.
    QCOMPARE(messages.shown(), QStringList { kQuestion });
    QVERIFY(shell.started.isEmpty());
}

void tst_TaxLookup::unsafeAddressRefused_data()
{
    QTest::addColumn<QString>("address");

    QTest::newRow("local file") << u"file:///bin/sh"_s;
    QTest::newRow("script") << u"javascript:alert(1)"_s;
    QTest::newRow("program name") << u"calc.exe"_s;
    // The scheme is acceptable here, so a check of the scheme alone would let this row through.
    QTest::newRow("no host") << u"https://"_s;
    QTest::newRow("empty") << QString();
}

void tst_TaxLookup::unsafeAddressRefused()
{
    QFETCH(QString, address);
    Settings::setValue(u"web/cnpjLookupUrl"_s, address);

    ScriptedMessages messages;
    messages.answer(true);
    ShellRecorder shell;
    lookUpTaxNumber(nullptr, true, true, false);

    // The bad CNPJ setting is reported and skipped; the good CPF page still opens.
    QCOMPARE(shell.opened, QStringList { kCpfPage });
    // Entry 0 is the question and entry 1 the refusal; a failed size check returns before at(1) is
    // reached.
    QCOMPARE(messages.shown().size(), 2);
    const QString refusal = messages.shown().at(1);
    QVERIFY2(refusal.startsWith(u"Endereço da página de consulta de CNPJ inválido: "_s + address),
        qPrintable(refusal));
}

void tst_TaxLookup::defaultAddressesAreWebPages()
{
    // A fresh program folder must point the button at pages it will open.
    m_folder.reset();
    // The old folder is released first, so two TestFolder objects never exist at once.
    m_folder = std::make_unique<TestFolder>();
    m_folder->setUp();
    QVERIFY(Shell::isWebAddress(Settings::cnpjLookupUrl()));
    QVERIFY(Shell::isWebAddress(Settings::cpfLookupUrl()));
    // Only the end of the address is compared, so the host is not pinned by this check.
    QVERIFY(Settings::cnpjLookupUrl().endsWith(
        u"/PessoaJuridica/CNPJ/cnpjreva/Cnpjreva_Solicitacao.asp"_s));
    QVERIFY(Settings::cpfLookupUrl().endsWith(u"/Aplicacoes/ATCTA/cpf/ConsultaPublica.asp"_s));
}

// The .moc include below is needed because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_TaxLookup)
#include "tst_taxlookup.moc"
