/*
 * Works the register windows through their buttons and menu entries and checks what comes out: the
 * messages shown, the rows stored, the PDF written and the web page asked for. For every test row
 * init() sets up the fixture and points the report and look-up settings at known values, and
 * cleanup() takes it down. An answer to a question has to be set before the click that asks it,
 * because the question is put and answered inside that click. The group editor is modal, so its
 * steps are scheduled with onModal() before the click that opens it.
 */
#include "database.h"
#include "flexgrid.h"
#include "messages.h"
#include "registerform.h"
#include "registerwindowfixture.h"
#include "settings.h"
#include "shell.h"

#include <QDir>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

const QString kDisabled = u"Desabilitado nesta versão."_s;
const QString kOnline = u"Você está conectado a internet?"_s;
const QString kCnpjPage = u"https://consulta.example.gov.br/cnpj/Solicitacao.asp"_s;
const QString kCpfPage = u"https://consulta.example.gov.br/cpf/ConsultaPublica.asp"_s;

// Extracts the text with the external pdftotext program, which has to be on the PATH; "-" sends
// its result to standard output. A failed start, a timeout or a non-zero exit code gives an empty
// string, so the caller's check for the title fails.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(u"pdftotext"_s, { u"-layout"_s, path, u"-"_s });
    if (!p.waitForFinished() || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Runs fn on the modal window named objectName once it is up (inside its exec()), and
// closes that window afterwards even when fn fails, so a failing test cannot hang.
void onModal(const QString &objectName, std::function<void(QWidget *)> fn, int tries = 100)
{
    // A zero timer fires on the next turn of whichever event loop is running, including the one
    // inside exec(). If the window is not up yet the call schedules itself again with one try
    // less, so the default of 100 gives up to 101 looks. The lambda is mutable because fn is moved
    // on to the next try.
    QTimer::singleShot(0, [objectName, fn = std::move(fn), tries]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != objectName) {
            // With the tries used up, another modal window that is in the way is closed so that
            // its exec() returns. fn has not run in that case, so a caller needs its own flag to
            // notice.
            if (tries > 0)
                onModal(objectName, std::move(fn), tries - 1);
            else if (modal)
                modal->close();
            return;
        }
        // A failing QCOMPARE or QVERIFY inside fn only returns from fn, so the close hangs on
        // leaving the scope and not on reaching the end.
        const auto closeIt = qScopeGuard([modal] { modal->close(); });
        fn(modal);
    });
}

} // namespace

// QObject comes first among the bases, as moc requires. The fixture is a private base, which puts
// helpers such as open(), click() and rows() directly in reach of the tests.
class tst_RegisterButtons : public QObject, private RegisterWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { tearDownFixture(); }

    void supplierReportIsDisabled_data();
    void supplierReportIsDisabled();
    void reportListsTheStoredRecords_data();
    void reportListsTheStoredRecords();
    void verifica_data();
    void verifica();
    void groupEditorKeepsTheClientsGroup_data();
    void groupEditorKeepsTheClientsGroup();

private:
    QString pdfFolder() const { return m_folder->file(u"pdf"_s); }
};

void tst_RegisterButtons::init()
{
    // The fixture comes first because pdfFolder() goes through its m_folder.
    setUpFixture();
    Settings::setValue(u"report/destination"_s, u"pdf"_s);
    Settings::setValue(u"report/pdfFolder"_s, pdfFolder());
    Settings::setValue(u"web/cnpjLookupUrl"_s, kCnpjPage);
    Settings::setValue(u"web/cpfLookupUrl"_s, kCpfPage);
}

void tst_RegisterButtons::supplierReportIsDisabled_data()
{
    // The command's name decides how it is given: names starting with "Command" are clicked as
    // buttons, others are triggered as menu entries.
    QTest::addColumn<QString>("command");
    QTest::newRow("button") << u"Command1"_s;
    QTest::newRow("menu") << u"ferr"_s;
}

void tst_RegisterButtons::supplierReportIsDisabled()
{
    QFETCH(QString, command);
    open(RegisterKind::Supplier);
    store({ { u"C5"_s, u"FORNECEDOR"_s } }, u"00001"_s);
    if (command.startsWith(u"Command"_s))
        click(command);
    else
        trigger(command);
    QCOMPARE(m_messages->shown(), QStringList { kDisabled });
    // Besides showing the message, the command must leave no file behind. A folder that was never
    // created counts as empty here too.
    QVERIFY(QDir(pdfFolder()).isEmpty());
}

void tst_RegisterButtons::reportListsTheStoredRecords_data()
{
    QTest::addColumn<RegisterKind>("kind");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("total");

    QTest::newRow("cliente, button") << RegisterKind::Client << u"Command1"_s
                                     << u"Relação de Clientes"_s << u"Total de clientes: 2"_s;
    QTest::newRow("cliente, menu") << RegisterKind::Client << u"ferr"_s << u"Relação de Clientes"_s
                                   << u"Total de clientes: 2"_s;
    QTest::newRow("MOTO, button") << RegisterKind::Courier << u"Command1"_s
                                  << u"Relação de Entregadores"_s << u"Total de entregadores: 2"_s;
    QTest::newRow("MOTO, menu") << RegisterKind::Courier << u"ferr"_s
                                << u"Relação de Entregadores"_s << u"Total de entregadores: 2"_s;
}

void tst_RegisterButtons::reportListsTheStoredRecords()
{
    QFETCH(RegisterKind, kind);
    QFETCH(QString, command);
    QFETCH(QString, title);
    QFETCH(QString, total);

    // store() is called before open() here, so the kind is set by hand first.
    m_kind = kind;
    store({ { u"C4"_s, u"BETO"_s }, { u"C5"_s, u"ROBERTO SALVO"_s } }, u"00001"_s);
    store({ { u"C4"_s, u"LU"_s }, { u"C5"_s, u"LUCIA GRAVADA"_s } }, u"00002"_s);
    open(kind);
    // Loads record 00001, so that the edit below is made to a stored record and not to a new one.
    click(u"Command11"_s);
    QCOMPARE(a1(), u"00001"_s);
    // An edit that is still being typed when the report is asked for: not saved, so
    // not listed, and the window keeps it.
    edit(u"C5"_s)->clear();
    type(u"C5"_s, u"NOME EDITADO"_s);
    if (command.startsWith(u"Command"_s))
        click(command);
    else
        trigger(command);

    QCOMPARE(m_messages->shown().size(), 1);
    // The path is what stands between the line break and the closing full stop. The group is
    // greedy, so dots inside the path stay in it: "/x/pdf/a.pdf." yields "/x/pdf/a.pdf".
    const QRegularExpressionMatch written
        = QRegularExpression(u"^Relatório gravado em\n(.+)\\.$"_s).match(m_messages->last());
    QVERIFY2(written.hasMatch(), qPrintable(m_messages->last()));
    const QString pdf = written.captured(1);
    QCOMPARE(QFileInfo(pdf).absolutePath(), QDir(pdfFolder()).absolutePath());

    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(title), qPrintable(text));
    QVERIFY(text.contains(u"ROBERTO SALVO"_s));
    QVERIFY(text.contains(u"LUCIA GRAVADA"_s));
    // This absence alone would also hold for an empty text; the checks for the title and the two
    // names rule that out.
    QVERIFY2(!text.contains(u"EDITADO"_s), qPrintable(text));
    QVERIFY(text.contains(total));

    QCOMPARE(edit(u"C5"_s)->text(), u"NOME EDITADO"_s);
    QCOMPARE(rows().text(u"C5"_s), u"ROBERTO SALVO"_s);
}

void tst_RegisterButtons::verifica_data()
{
    QTest::addColumn<RegisterKind>("kind");
    QTest::addColumn<QString>("option"); // the person-type option clicked, if any
    QTest::addColumn<QString>("taxNumber");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QStringList>("opened");

    // The page follows the kind of register and the chosen option, not the number typed: forne
    // opens the CNPJ page with the box empty, and MOTO, whose rows choose no option, opens the CPF
    // page even for a fourteen-digit number. Answering No opens nothing.
    QTest::newRow("cliente, No") << RegisterKind::Client << u"C33"_s << QString() << false
                                 << QStringList();
    QTest::newRow("cliente, Pessoa Jurídica")
        << RegisterKind::Client << u"C33"_s << u"11222333000181"_s << true
        << QStringList { kCnpjPage };
    QTest::newRow("cliente, Pessoa Física")
        << RegisterKind::Client << u"C32"_s << QString() << true << QStringList { kCpfPage };
    QTest::newRow("forne, Pessoa Jurídica")
        << RegisterKind::Supplier << u"C33"_s << QString() << true << QStringList { kCnpjPage };
    QTest::newRow("MOTO, No") << RegisterKind::Courier << QString() << QString() << false
                              << QStringList();
    QTest::newRow("MOTO with a CNPJ, Yes")
        << RegisterKind::Courier << QString() << u"11222333000181"_s << true
        << QStringList { kCpfPage };
}

void tst_RegisterButtons::verifica()
{
    QFETCH(RegisterKind, kind);
    QFETCH(QString, option);
    QFETCH(QString, taxNumber);
    QFETCH(bool, online);
    QFETCH(QStringList, opened);

    ShellRecorder shell;
    open(kind);
    if (!option.isEmpty())
        QTest::mouseClick(find<QRadioButton>(option), Qt::LeftButton);
    if (!taxNumber.isEmpty())
        type(u"c3"_s, taxNumber);
    // Set ahead of the click, since the question about the connection is answered while click() is
    // still running.
    m_messages->answer(online);
    click(u"Command19"_s);

    QCOMPARE(m_messages->shown(), QStringList { kOnline });
    QCOMPARE(shell.opened, opened);
    // The look-up reads the options only: the record on screen is as it was.
    QCOMPARE(box(u"c3"_s)->value(), taxNumber);
    QVERIFY(rows().isEmpty());
}

void tst_RegisterButtons::groupEditorKeepsTheClientsGroup_data()
{
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QStringList>("listed");

    // The groups start as CENTRO, NORTE and SUL, and the editor adds LESTE. Taking SUL away leaves
    // CENTRO, LESTE, NORTE, in alphabetical order.
    QTest::newRow("another group deleted")
        << u"SUL"_s << QStringList { u"CENTRO"_s, u"LESTE"_s, u"NORTE"_s };
    // The group no longer exists, but the client still belongs to it until changed.
    QTest::newRow("the client's own group deleted")
        << u"NORTE"_s << QStringList { u"CENTRO"_s, u"LESTE"_s, u"SUL"_s };
}

void tst_RegisterButtons::groupEditorKeepsTheClientsGroup()
{
    QFETCH(QString, deleted);
    QFETCH(QStringList, listed);

    m_kind = RegisterKind::Client;
    Database(u"B2.Mdb"_s).exec(u"INSERT INTO A1 (A1) VALUES ('CENTRO'), ('NORTE'), ('SUL')"_s);
    store({ { u"C5"_s, u"ANA"_s }, { u"C34"_s, u"NORTE"_s } }, u"00001"_s);
    open(RegisterKind::Client);
    click(u"Command11"_s);
    QCOMPARE(combo(u"C34"_s)->currentText(), u"NORTE"_s);

    // Set as the last step in the editor. A check that fails inside the lambda only leaves the
    // lambda, so this flag shows whether all the steps were gone through.
    bool driven = false;
    // The lambda uses locals by reference, which works because the click on Command17 stays inside
    // the editor's exec() while the steps run.
    onModal(u"cadgrupo"_s, [&](QWidget *editor) {
        auto *name = editor->findChild<QLineEdit *>(u"A1"_s);
        QTest::keyClicks(name, u"leste"_s);
        QTest::mouseClick(editor->findChild<QPushButton *>(u"Command10"_s), Qt::LeftButton);
        QCOMPARE(combo(u"C34"_s)->currentText(), u"NORTE"_s);

        auto *grid = editor->findChild<FlexGrid *>(u"Grid1"_s);
        // Looks below the heading rows for the group's name in column 0. The loop ends at rows()
        // if it is missing, and the check after it fails before a wrong cell can be clicked.
        int row = grid->fixedRows();
        while (row < grid->rows() && grid->textMatrix(row, 0) != deleted)
            ++row;
        QVERIFY(row < grid->rows());
        // Clicking a cell asks for confirmation of the deletion, so the Yes is set first.
        m_messages->answer(true);
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        // The click goes to the viewport because that is the widget in which an item view receives
        // mouse events, and visualRect() gives its coordinates.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        driven = true;
    });
    click(u"Command17"_s);
    QVERIFY(driven);
    QVERIFY(!m_window->findChild<QDialog *>(u"cadgrupo"_s));

    QStringList items;
    for (int i = 0; i < combo(u"C34"_s)->count(); ++i)
        items << combo(u"C34"_s)->itemText(i);
    QCOMPARE(items, listed);
    QCOMPARE(combo(u"C34"_s)->currentText(), u"NORTE"_s);

    // Saving must not drop a group that is missing from the list. The first message expected below
    // comes from the deletion in the editor, the second from this save.
    click(u"Command16"_s);
    QCOMPARE(m_messages->shown(),
        (QStringList { u"Confirma exclusão?"_s, u"Operação realizada com sucesso."_s }));
    QCOMPARE(rows().recordCount(), 1);
    QCOMPARE(rows().text(u"C34"_s), u"NORTE"_s);
}

// Supplies main() with an application object. The class with Q_OBJECT is defined in this .cpp, so
// the moc output has to be included after it.
QTEST_MAIN(tst_RegisterButtons)
#include "tst_registerbuttons.moc"
