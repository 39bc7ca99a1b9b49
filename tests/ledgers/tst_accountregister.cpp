/*
 * Exercises the accounts window on both ledgers, payables in a15.Mdb and receivables in a16.Mdb,
 * and checks each step against the screen, the messages and the stored rows. Entries come from the
 * window's own save, from a helper that inserts them as another desk would, or from plain SQL when
 * a row must be unusual. The window keeps a loaded entry and a list apart from the file, so many
 * cases change the file behind it and then save, delete, pick or print. Answers to questions are
 * set before the command that asks, and shown messages are cleared when a later check counts them.
 */
#include "accountentry.h"
#include "accountregister.h"
#include "registerrepository.h"
#include "accountreport.h"
#include "cashentry.h"
#include "database.h"
#include "fieldbehaviour.h"
#include "maskedbox.h"
#include "messages.h"
#include "numbering.h"
#include "pagedquery.h"
#include "programfolder.h"
#include "reportoutput.h"
#include "settings.h"
#include "pdftext.h"
#include "windowtest.h"

#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

// QTest::addColumn and QFETCH carry values through Qt's meta-type system, so the enum is declared
// to it. The macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(velonix::AccountKind)

namespace {

// The closing message of a successful save. Tests compare the whole list of messages, so its
// presence, position and number all count.
const QString kSaved = u"Operação realizada."_s;

// ISO text is the form dates have in the files. The window's boxes take and show dd/MM/yyyy, so
// 2026-03-01 in a row is 01/03/2026 on screen.
QString today() { return QDate::currentDate().toString(Qt::ISODate); }

// An entry stored as the dispatch save stores one.
QString store(AccountKind kind, const QString &status, const QString &due, qint64 cents,
    const QString &party = u"CLIENTE A"_s, const QString &group = u"GRUPO"_s,
    const QString &entered = today())
{
    Database db(accountFileName(kind));
    // The insert picks the code inside the transaction and the commit follows at once, so the code
    // handed back is that of a stored row. On an empty file the codes run 00001, 00002 and so on,
    // which tests below write out literally.
    Transaction t(db);
    AccountEntryValues e;
    e.c1 = entered;
    e.c2 = status;
    e.c3 = u"DOC"_s;
    e.c4 = u"TIPO"_s;
    e.c5 = u"Descr"_s;
    e.c6 = party;
    e.c7 = group;
    // Amounts are whole centavos. Callers write them with a digit separator before the last two
    // digits: 1234'50 is the integer 123450, shown as 1.234,50.
    e.c12 = Money::fromCents(cents);
    e.c13 = due;
    const QString code = insertAccountEntry(db, QString(), kind, e);
    t.commit();
    return code;
}

// Gives an empty record set when no entry has the code, so recordCount() serves as the test for a
// deleted entry. The code is compared as text: "7" and "00007" are different entries.
RecordSet rowOf(AccountKind kind, const QString &code)
{
    return Database(accountFileName(kind))
        .query(u"SELECT * FROM a1 WHERE codigo = :c"_s, { { u":c"_s, code } });
}

int rows(const QString &file, const QString &table)
{
    // A table name cannot be a bound parameter in SQL, so it is joined into the statement. Callers
    // pass literals only.
    return Database(file).scalar(u"SELECT count(*) FROM "_s + table).toInt();
}

// Reads the codes from column 5 of the list's model, top to bottom. It shows what the window has
// listed, which may differ from what the file holds by now; comparing the two is the point of
// several tests.
QStringList listedCodes(const AccountRegister &w)
{
    QStringList codes;
    const PagedModel *m = w.Grid1->pagedModel();
    for (int r = 0; r < m->rowCount(); ++r)
        codes << m->text(r, 5);
    return codes;
}

// Sets the three fields a save insists on: a status, with index 0 being the open one, a
// description and an amount. The amount is text as a user types it, so "1.234,5" is accepted.
void fillNew(AccountRegister &w, const QString &description, const QString &amount)
{
    w.C2->setCurrentIndex(0);
    w.C5->setText(description);
    w.C12->setValue(amount);
}

} // namespace

class tst_AccountRegister : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. The codes expected below start at 00001
    // because the files are new each time.
    void init() { m_fixture.start(); }
    void cleanup() { m_fixture.finish(); }

    // Shared by the _data slots of tests that must hold for both ledgers. QtTest pairs a test with
    // its data by name, hence the small forwarding slots.
    void bothLedgers_data()
    {
        QTest::addColumn<AccountKind>("kind");
        QTest::newRow("Pagar") << AccountKind::Payable;
        QTest::newRow("receber") << AccountKind::Receivable;
    }

    // At load: today's open entries by entry date, their sum, the count of every entry.
    void load_data() { bothLedgers_data(); }
    void load()
    {
        QFETCH(AccountKind, kind);
        const AccountLedger &l = accountLedger(kind);
        const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        // Due in 2030 but entered today. It is listed, which shows that the opening list goes by
        // the entry date and not by the due date.
        const QString a = store(kind, l.openWord, u"2030-01-31"_s, 1234'50); // due next month
        store(kind, l.openWord, today(), 7'00, u"X"_s, u"G"_s, yesterday); // made yesterday
        store(kind, l.settledWord, today(), 5'00); // settled
        const QString b = store(kind, l.openWord, today(), 10'00);
        AccountRegister w(l);
        QCOMPARE(w.objectName(), l.objectName);
        QCOMPARE(w.windowTitle(), l.caption);
        QCOMPARE(listedCodes(w), (QStringList { a, b }));
        // The first column is the entry date. The row's due date is in 2030, so showing today here
        // tells the two apart, and the stored ISO text appears as dd/MM/yyyy.
        QCOMPARE(w.Grid1->pagedModel()->data(w.Grid1->pagedModel()->index(0, 0)).toString(),
            QDate::currentDate().toString(u"dd/MM/yyyy"_s));
        // 1.234,50 + 10,00 = 1.244,50: the sum covers the two listed entries only. The counter
        // below includes yesterday's and the settled one, hence 4.
        QCOMPARE(w.t1->text(), u"1.244,50"_s);
        QCOMPARE(w.nr->text(), u"4"_s);
        // No status is preselected, so a save without a choice is refused by the status check.
        QCOMPARE(w.C2->currentIndex(), -1);
        QCOMPARE(w.C2->itemText(1), l.settledWord);
        QCOMPARE(w.Option1->text(), l.openOption);
    }

    // The five checks, in their order, each with its message and its field.
    void saveChecks_data()
    {
        QTest::addColumn<AccountKind>("kind");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<QString>("settlementDate");
        QTest::addColumn<QString>("settledAmount");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("noStatus");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        for (AccountKind kind : { AccountKind::Payable, AccountKind::Receivable }) {
            const AccountLedger &l = accountLedger(kind);
            const QByteArray n = l.objectName.toUtf8();
            // Two faults at once, a settled entry without its date and an empty description. Only
            // the message about the date may come, which fixes the order of the checks.
            QTest::newRow(n + " no settlement date before no description")
                << kind << true << QString() << u"10"_s << QString() << false << u"5"_s
                << l.missingDateText << u"C15"_s;
            QTest::newRow(n + " zero settled")
                << kind << true << u"01/02/2026"_s << u"0,00"_s << u"d"_s << false << u"5"_s
                << l.missingAmountText << u"C16"_s;
            // The entry is open, yet a settled amount of a lone comma is refused because it cannot
            // be read as a number. The rows below pass the same check with "0,00", so zero is
            // refused only when the entry is settled.
            QTest::newRow(n + " settled not an amount")
                << kind << false << QString() << u","_s << u"d"_s << false << u"5"_s
                << l.missingAmountText << u"C16"_s;
            QTest::newRow(n + " description")
                << kind << false << QString() << u"0,00"_s << QString() << false << u"5"_s
                << u"O campo [Descritivo], não pode ficar em branco."_s << u"C5"_s;
            QTest::newRow(n + " status")
                << kind << false << QString() << u"0,00"_s << u"d"_s << true << u"5"_s
                << u"O campo [Status], não pode ficar em branco."_s << u"C2"_s;
            QTest::newRow(n + " zero amount")
                << kind << false << QString() << u"0,00"_s << u"d"_s << false << u"0,00"_s
                << u"O campo [Valor], não pode ficar em branco."_s << u"C12"_s;
            // A comma without digits is no amount and gets the same message as zero, instead of
            // being stored as it stands.
            QTest::newRow(n + " lone comma")
                << kind << false << QString() << u"0,00"_s << u"d"_s << false << u","_s
                << u"O campo [Valor], não pode ficar em branco."_s << u"C12"_s;
        }
    }
    void saveChecks()
    {
        QFETCH(AccountKind, kind);
        QFETCH(bool, settled);
        QFETCH(QString, settlementDate);
        QFETCH(QString, settledAmount);
        QFETCH(QString, description);
        QFETCH(bool, noStatus);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        AccountRegister w(accountLedger(kind));
        // Keyboard focus exists only in a window on screen, and the check below asks which field
        // has it after the refusal.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A missing status takes precedence over the settled flag. Otherwise index 1 is the
        // settled word and index 0 the open one.
        w.C2->setCurrentIndex(noStatus ? -1 : (settled ? 1 : 0));
        w.C15->setValue(settlementDate);
        w.C16->setValue(settledAmount);
        w.C5->setText(description);
        w.C12->setValue(amount);
        w.save();
        QCOMPARE(m_fixture.messages().shown(), QStringList { message });
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // The refusal has to come before the insert: no row may be left behind, not even one
        // without a message of success.
        QCOMPARE(rows(accountFileName(kind), u"a1"_s), 0);
        w.close();
    }

    // New, save (numbered), save again (the same row), the cash question and its posting.
    void saveAndSettle_data() { bothLedgers_data(); }
    void saveAndSettle()
    {
        QFETCH(AccountKind, kind);
        const AccountLedger &l = accountLedger(kind);
        AccountRegister w(l);
        fillNew(w, u"Aluguel"_s, u"1.234,5"_s);
        w.C6->setEditText(u"IMOBILIÁRIA"_s);
        w.save();
        QCOMPARE(m_fixture.messages().shown(), QStringList { kSaved });
        // The first save writes the new code into the box. The second save finds the entry by it
        // and updates the row, so the count stays at 1.
        QCOMPARE(w.CODIGO->text(), u"00001"_s);
        w.save();
        QCOMPARE(rows(accountFileName(kind), u"a1"_s), 1);
        RecordSet r = rowOf(kind, u"00001"_s);
        // Typed as "1.234,5", stored as "1234,50": without the thousands point and with two
        // decimals. The entry date was not typed and becomes today, while a settlement date left
        // blank is stored as empty text.
        QCOMPARE(r.text(u"c12"_s), u"1234,50"_s);
        QCOMPARE(r.text(u"c1"_s), today());
        QCOMPARE(r.text(u"c15"_s), QString());

        // Settled: the question each time, each Yes one more cash entry dated today.
        m_fixture.messages().clear();
        w.C2->setCurrentIndex(1);
        w.C15->setValue(u"01/03/2026"_s);
        w.C16->setValue(u"1234,50"_s);
        // The answer is set before the save because the question comes up inside it. The test has
        // no chance to reply once the command runs.
        m_fixture.messages().answer(true);
        w.asd->trigger();
        QCOMPARE(m_fixture.messages().shown(), (QStringList { l.cashQuestion, kSaved }));
        m_fixture.messages().answer(false);
        w.save();
        m_fixture.messages().answer(true);
        w.save();
        // Three saves of the settled entry were answered Yes, No and Yes. Only a Yes posts to the
        // cash file, so there are two rows.
        QCOMPARE(rows(cashFileName(), u"cada"_s), 2);
        const RecordSet cash
            = Database(cashFileName()).query(u"SELECT * FROM cada ORDER BY codigo"_s);
        QCOMPARE(cash.text(0, u"A1"_s), today());
        QCOMPARE(cash.text(0, u"A2"_s), l.cashOperation);
        // The cash file keeps the amount as an integer of centavos: 1234,50 becomes 123450. Its
        // codes have seven digits where the ledger's have five.
        QCOMPARE(cash.value(u"A5"_s).toLongLong(), 123450);
        QCOMPARE(cash.text(1, u"codigo"_s), u"0000002"_s);
        r = rowOf(kind, u"00001"_s);
        QCOMPARE(r.text(u"c2"_s), l.settledWord);
        QCOMPARE(r.text(u"c15"_s), u"2026-03-01"_s);

        // An emptied settlement date keeps the stored one.
        w.C2->setCurrentIndex(0);
        w.C15->clearValue();
        w.save();
        QCOMPARE(rowOf(kind, u"00001"_s).text(u"c15"_s), u"2026-03-01"_s);
        QCOMPARE(rowOf(kind, u"00001"_s).text(u"c2"_s), l.openWord);

        // A hand-typed code no entry has is stored as typed.
        w.newEntry();
        fillNew(w, u"x"_s, u"1"_s);
        w.CODIGO->setText(u"7"_s);
        w.save();
        // The typed "7" is not padded to "00007". Looking it up as text proves which form was
        // stored.
        QCOMPARE(rowOf(kind, u"7"_s).recordCount(), 1);
        QCOMPARE(w.nr->text(), u"1"_s); // the count as of the last New
        w.newEntry();
        QCOMPARE(w.nr->text(), u"2"_s);
    }

    // A failed posting is said in place of the closing message; the entry stays stored.
    void failedPosting()
    {
        AccountRegister w(accountLedger(AccountKind::Payable));
        fillNew(w, u"Luz"_s, u"80"_s);
        w.C2->setCurrentIndex(1);
        w.C15->setValue(u"01/03/2026"_s);
        w.C16->setValue(u"80"_s);
        // The trigger makes inserts into the cash table fail while the ledger file works normally.
        // It isolates the one failure that can follow an entry already stored.
        Database(cashFileName())
            .exec(u"CREATE TRIGGER refuse BEFORE INSERT ON cada BEGIN "
                  "SELECT RAISE(ABORT, 'gravação recusada'); END"_s);
        m_fixture.messages().answer(true);
        w.save();
        // Two messages: the cash question, then the error naming the cash file. The closing
        // message would have been a third.
        QCOMPARE(m_fixture.messages().shown().size(), 2);
        QVERIFY(m_fixture.messages().last().contains(cashFileName()));
        QCOMPARE(rows(u"a15.Mdb"_s, u"a1"_s), 1);
    }

    // Two desks on one entry: each keeps the other's fields; billing's settlement
    // survives a later save that did not touch it.
    void twoDesks()
    {
        const AccountLedger &l = accountLedger(AccountKind::Receivable);
        const QString code = store(AccountKind::Receivable, l.openWord, today(), 50'00);
        AccountRegister w(l);
        w.CODIGO->setText(code);
        // Loads the entry whose code is in the box. What is loaded here is what the later save
        // compares with, so it has to happen before the other desk writes.
        w.busca();
        QCOMPARE(w.C5->text(), u"Descr"_s);
        {
            // Plays the other desk: it settles the entry and sets c8 after the window has loaded
            // older values. The commit comes before the window saves, so the window's copies of
            // c2, c15, c16 and c8 are out of date by then.
            Database db(u"a16.Mdb"_s);
            Transaction t(db);
            QVERIFY(
                settleReceivable(db, QString(), code, u"2026-05-05"_s, Money::fromCents(50'00)));
            db.exec(u"UPDATE a1 SET c8 = 'AG 1' WHERE codigo = :c"_s, { { u":c"_s, code } });
            t.commit();
        }
        // The only field changed on this window. Writing every field back would reopen the entry
        // and blank c8; the save has to write what was edited and leave the rest of the row alone.
        w.C14->setPlainText(u"ligar antes"_s);
        w.save();
        RecordSet r = rowOf(AccountKind::Receivable, code);
        QCOMPARE(r.text(u"c2"_s), u"Recebida"_s);
        QCOMPARE(r.text(u"c15"_s), u"2026-05-05"_s);
        QCOMPARE(r.text(u"c16"_s), u"50,00"_s);
        QCOMPARE(r.text(u"c8"_s), u"AG 1"_s);
        QCOMPARE(r.text(u"c14"_s), u"ligar antes"_s);

        // The entry goes and another desk's takes its code: the save renumbers.
        Database(u"a16.Mdb"_s).exec(u"DELETE FROM a1 WHERE codigo = :c"_s, { { u":c"_s, code } });
        // The delete left the ledger empty, so the numbering hands out 00001 again. The window
        // still shows 00001 for an entry that is gone, while the row under that code belongs to
        // "OUTRO".
        QCOMPARE(store(AccountKind::Receivable, l.openWord, today(), 1'00, u"OUTRO"_s), code);
        m_fixture.messages().clear();
        // Updating by code alone would overwrite the other desk's row. The window's entry is
        // inserted as 00002 instead, the box follows, and the user is told of both codes.
        w.save();
        QCOMPARE(w.CODIGO->text(), u"00002"_s);
        QCOMPARE(m_fixture.messages().shown().first(),
            u"O código 00001 foi usado em outro computador enquanto este registro era "
            "digitado.\nO registro foi gravado com o código 00002."_s);
        QCOMPARE(rowOf(AccountKind::Receivable, code).text(u"c6"_s), u"OUTRO"_s);

        // A delete after that removes the window's entry only; deleting it again says so.
        m_fixture.messages().clear();
        m_fixture.messages().answer(true);
        // The window now stands for 00002, so that row goes and 00001 stays. Afterwards the code
        // box is empty, and a further delete finds nothing to remove.
        w.deleteEntry();
        QCOMPARE(rowOf(AccountKind::Receivable, code).recordCount(), 1);
        QCOMPARE(rowOf(AccountKind::Receivable, u"00002"_s).recordCount(), 0);
        QCOMPARE(w.CODIGO->text(), QString());
        // With nothing loaded nothing is deleted and a new entry starts.
        m_fixture.messages().answer(true);
        w.deleteEntry();
        QCOMPARE(rows(u"a16.Mdb"_s, u"a1"_s), 1);
    }

    // A load that finds nothing, or a pick of an entry another desk deleted, leaves the
    // fields of the entry shown before on screen: no command reaches that entry then.
    void staleFields_data()
    {
        QTest::addColumn<bool>("picked");
        QTest::addColumn<bool>("saving");
        QTest::newRow("typed code no entry has, delete") << false << false;
        QTest::newRow("typed code no entry has, save") << false << true;
        QTest::newRow("picked entry another desk deleted, delete") << true << false;
        QTest::newRow("picked entry another desk deleted, save") << true << true;
    }
    void staleFields()
    {
        QFETCH(bool, picked);
        QFETCH(bool, saving);
        const AccountLedger &l = accountLedger(AccountKind::Payable);
        AccountRegister w(l);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Makes two entries through the buttons, as a user would: Command18 starts a new one and
        // Command16 saves it. "ALUGUEL" gets 00001 and "LUZ" 00002.
        for (const QString &name : { u"ALUGUEL"_s, u"LUZ"_s }) {
            w.Command18->click();
            fillNew(w, name, u"100"_s);
            m_fixture.messages().clear();
            w.Command16->click();
            QCOMPARE(m_fixture.messages().shown(), QStringList { kSaved });
        }
        w.SSTab2->setCurrentIndex(1);
        w.Command17->click(); // today's open entries, both listed
        QCOMPARE(listedCodes(w), (QStringList { u"00001"_s, u"00002"_s }));

        // Selecting all first makes the keys replace the code shown. Return leaves the box, which
        // is what triggers the load, and the events are processed so that the load is over before
        // the fields are checked.
        auto typeCode = [&w](const QString &code) {
            w.SSTab2->setCurrentIndex(0);
            w.CODIGO->setFocus();
            w.CODIGO->selectAll();
            QTest::keyClicks(w.CODIGO, code);
            QTest::keyClick(w.CODIGO, Qt::Key_Return);
            QCoreApplication::processEvents();
        };
        typeCode(u"00001"_s);
        QCOMPARE(w.C5->text(), u"ALUGUEL"_s);
        QString shown = u"00009"_s;
        if (picked) {
            // The row is deleted after it was listed, so the list still offers it as its second
            // line and the pick finds nothing in the file.
            Database(u"a15.Mdb"_s).exec(u"DELETE FROM a1 WHERE codigo = '00002'"_s);
            w.pick(1);
            shown = u"00002"_s;
        } else {
            typeCode(shown);
        }
        // The code box shows the code asked for while the other fields still belong to 00001. A
        // command that went by the fields' origin would hit the wrong entry.
        QCOMPARE(w.CODIGO->text(), shown);
        QCOMPARE(w.C5->text(), u"ALUGUEL"_s); // nothing loaded: the fields stay

        m_fixture.messages().clear();
        if (saving) {
            // A new amount makes a wrong target visible: had the save gone to 00001, its 100,00
            // would read 999,00 below.
            w.C12->setValue(u"999"_s);
            w.Command16->click();
            QCOMPARE(m_fixture.messages().shown(), QStringList { kSaved });
            // Stored under the code shown, as a code no entry has is stored.
            QCOMPARE(rowOf(AccountKind::Payable, shown).text(u"c12"_s), u"999,00"_s);
            QCOMPARE(w.CODIGO->text(), shown);
        } else {
            m_fixture.messages().answer(true);
            w.Command19->click();
            QCOMPARE(m_fixture.messages().shown(), QStringList { u"Confirma exclusão?"_s });
            QCOMPARE(w.CODIGO->text(), QString()); // a new entry starts
        }
        const RecordSet aluguel = rowOf(AccountKind::Payable, u"00001"_s);
        QCOMPARE(aluguel.recordCount(), 1);
        QCOMPARE(aluguel.text(u"c12"_s), u"100,00"_s);
        // Two entries were made and the picked case lost one to the other desk. A save adds one
        // under the code shown and a delete removes none, giving 2 or 3 for the typed code and 1
        // or 2 for the picked one.
        QCOMPARE(rows(u"a15.Mdb"_s, u"a1"_s), (picked ? 1 : 2) + (saving ? 1 : 0));
        w.close();
    }

    // The report prints the list on screen, with its total: never a fresh reading of the
    // file, whatever other desks or this window stored since it was listed.
    void reportPrintsTheList()
    {
        // Sends the report to a printer, which the fake below replaces with a PDF file. The text
        // of that file is then what the test reads.
        Settings::setValue(u"report/destination"_s, u"printer"_s);
        FakePrinters printers;
        printers.names = { u"Escritório"_s };
        printers.outputFile = m_fixture.folder().file(u"contas.pdf"_s);
        const AccountLedger &l = accountLedger(AccountKind::Receivable);
        AccountRegister w(l);
        for (int i = 0; i < 2; ++i) {
            w.Command18->click();
            fillNew(w, u"Frete"_s, u"10"_s);
            w.Command16->click();
        }
        // Both entries are stored but the window has not searched again since it opened. The
        // report must therefore say 0 contas and show neither 10,00.
        QCOMPARE(rows(u"a16.Mdb"_s, u"a1"_s), 2);
        QCOMPARE(listedCodes(w), QStringList()); // the list at load was empty
        QCOMPARE(w.t1->text(), u"0,00"_s);
        w.Command14->click();
        QString paper = pdfText(printers.outputFile);
        QVERIFY2(paper.contains(u"Total: 0 contas"_s), qPrintable(paper));
        QVERIFY2(!paper.contains(u"10,00"_s), qPrintable(paper));

        Database(u"a16.Mdb"_s).exec(u"DELETE FROM a1"_s);
        QStringList codes;
        for (int i = 0; i < 3; ++i)
            codes << store(AccountKind::Receivable, l.openWord, u"2026-02-10"_s, 50'00, u"Ana"_s);
        // The three entries are due on 10 February and lie within the period, so the list totals 3
        // x 50,00 = 150,00.
        w.k1->setValue(u"01/02/2026"_s);
        w.k2->setValue(u"28/02/2026"_s);
        w.Option1->setChecked(true);
        w.Command17->click();
        QCOMPARE(w.t1->text(), u"150,00"_s);
        {
            // Another desk settles one listed entry, changes another's amount and adds one.
            Database db(u"a16.Mdb"_s);
            Transaction t(db);
            QVERIFY(settleReceivable(
                db, QString(), codes[0], u"2026-02-11"_s, Money::fromCents(50'00)));
            // An amount is stored twice, as text in c12 and as centavos in V12. Both are changed,
            // so a fresh reading of either one would show up on paper.
            db.exec(u"UPDATE a1 SET c12 = '70,00', V12 = 7000 WHERE codigo = :c"_s,
                { { u":c"_s, codes[1] } });
            t.commit();
        }
        store(AccountKind::Receivable, l.openWord, u"2026-02-12"_s, 1000'00, u"Ana"_s);
        // Without the removal, a print that failed to run would leave the first report in place
        // and its old text would be read.
        QFile::remove(printers.outputFile);
        w.ffd->trigger();
        paper = pdfText(printers.outputFile);
        // The file now holds two open entries of the three listed, one at 70,00, plus a new one of
        // 1.000,00. Three accounts and 150,00 can come only from the list on screen.
        QVERIFY2(paper.contains(u"Total: 3 contas"_s), qPrintable(paper));
        QVERIFY2(paper.contains(u"150,00"_s), qPrintable(paper));
        QVERIFY2(!paper.contains(u"70,00"_s) && !paper.contains(u"1.000,00"_s), qPrintable(paper));
        // The two messages are from the two saves at the start. Printing adds no closing message
        // of its own.
        QCOMPARE(m_fixture.messages().shown().count(kSaved), 2);
    }

    // Rows another tool wrote with an amount text but no centavos are listed and summed
    // once the list has read the file; an open one without a settled amount saves as it
    // is. The same on a file made before the program kept such rows indexed.
    void rowsOfAnotherTool_data()
    {
        QTest::addColumn<bool>("older");
        QTest::newRow("file of this version") << false;
        QTest::newRow("file made before") << true;
    }
    void rowsOfAnotherTool()
    {
        QFETCH(bool, older);
        const AccountLedger &l = accountLedger(AccountKind::Receivable);
        Database db(u"a16.Mdb"_s);
        if (older)
            db.exec(u"DROP INDEX a1_V12_missing"_s);
        // One readable amount without a settled amount, one with a thousands point and a settled
        // "0", and one that is a word and cannot be turned into centavos.
        const struct
        {
            const char16_t *code;
            const char16_t *amount;
            const char16_t *settled;
        } written[] = { { u"00001", u"12,50", u"" }, { u"00002", u"1.234,50", u"0" },
            { u"00003", u"doze", u"" } };
        // V12 is left out of the insert and so is NULL in all three rows. The list has to fill it
        // from the text in c12 before it can sum.
        for (const auto &row : written)
            db.exec(u"INSERT INTO a1 (codigo, c2, c5, c12, c13, c16) "
                    "VALUES (:c, :s, 'Frete', :a, '2026-02-10', :p)"_s,
                { { u":c"_s, QString::fromUtf16(row.code) }, { u":s"_s, l.openWord },
                    { u":a"_s, QString::fromUtf16(row.amount) },
                    { u":p"_s, QString::fromUtf16(row.settled) } });
        AccountRegister w(l);
        w.k1->setValue(u"01/02/2026"_s);
        w.k2->setValue(u"28/02/2026"_s);
        w.Command17->click();
        QCOMPARE(listedCodes(w), (QStringList { u"00001"_s, u"00002"_s }));
        // 12,50 + 1.234,50 = 1.247,00. The row with "doze" is neither listed nor counted as zero.
        QCOMPARE(w.t1->text(), u"1.247,00"_s);
        QCOMPARE(w.Grid1->pagedModel()->text(1, 4), u"0,00"_s);
        // The search wrote the centavos of the two readable rows back to the file. The one NULL
        // left is "doze", which stays as the other tool wrote it.
        QCOMPARE(db.scalar(u"SELECT count(*) FROM a1 WHERE V12 IS NULL"_s).toInt(), 1);
        QVERIFY(!db.scalar(u"SELECT 1 FROM sqlite_master WHERE name = 'a1_V12_missing'"_s)
                     .isEmpty());

        // Loaded without a list first: an unchanged save gives it its centavos as well.
        db.exec(u"UPDATE a1 SET V12 = NULL WHERE codigo = '00001'"_s);
        w.CODIGO->setText(u"00001"_s);
        w.busca();
        QCOMPARE(w.C16->value(), QString());
        w.Command16->click();
        QCOMPARE(m_fixture.messages().shown(), QStringList { kSaved });
        // 12,50 is 1250 centavos. The blank settled amount remains blank: it is neither refused
        // like a lone comma nor turned into 0,00.
        QCOMPARE(rowOf(AccountKind::Receivable, u"00001"_s).value(u"V12"_s).toLongLong(), 12'50);
        QCOMPARE(rowOf(AccountKind::Receivable, u"00001"_s).text(u"c16"_s), QString());
    }

    // A list whose total no integer could hold says so; the list and total shown before
    // stay, never a wrapped figure.
    void totalThatWouldNotFit()
    {
        const AccountLedger &l = accountLedger(AccountKind::Payable);
        // An ordinary entry first, so that a list and a total of 10,00 are on screen for the
        // failed search to leave in place.
        store(AccountKind::Payable, l.openWord, u"2026-02-10"_s, 10'00);
        AccountRegister w(l);
        w.k1->setValue(u"01/02/2026"_s);
        w.k2->setValue(u"28/02/2026"_s);
        w.Command17->click();
        QCOMPARE(w.t1->text(), u"10,00"_s);
        // Each value fits a signed 64-bit integer, whose largest is 9223372036854775807, but their
        // sum of 10000000000000000000 does not. The overflow therefore arises only in adding up
        // the list.
        Database(u"a15.Mdb"_s)
            .exec(u"INSERT INTO a1 (codigo, c2, c12, c13, V12) VALUES "
                  "('00002', :s, 'x', '2026-02-11', 5000000000000000000), "
                  "('00003', :s, 'x', '2026-02-12', 5000000000000000000)"_s,
                { { u":s"_s, l.openWord } });
        w.Command17->click();
        QCOMPARE(m_fixture.messages().shown().size(), 1);
        QVERIFY(m_fixture.messages().last().contains(u"a15.Mdb"_s));
        QCOMPARE(w.t1->text(), u"10,00"_s);
        QCOMPARE(listedCodes(w), QStringList { u"00001"_s });
    }

    void searches_data()
    {
        QTest::addColumn<AccountKind>("kind");
        QTest::addColumn<int>("search");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("total");
        for (AccountKind kind : { AccountKind::Payable, AccountKind::Receivable }) {
            const QByteArray n = accountLedger(kind).objectName.toUtf8();
            // The codes come in order of due date: 1, 10 and 28 February. Entries due on the two
            // end dates are included, and 100,00 + 10,00 + 1,00 = 111,00.
            QTest::newRow(n + " period, ends included")
                << kind << int(AccountSearch::Period) << false << QString()
                << QStringList { u"00001"_s, u"00003"_s, u"00002"_s } << u"111,00"_s;
            // The settled entry has an amount of 150,00 and a settled amount of 90,00. The total
            // takes the first, whichever of the two statuses is searched.
            QTest::newRow(n + " settled sums the amounts")
                << kind << int(AccountSearch::Period) << true << QString()
                << QStringList { u"00005"_s } << u"150,00"_s;
            QTest::newRow(n + " name exact")
                << kind << int(AccountSearch::Name) << false << u"Ana"_s
                << QStringList { u"00001"_s } << u"100,00"_s;
            QTest::newRow(n + " name other case") << kind << int(AccountSearch::Name) << false
                                                  << u"ANA"_s << QStringList() << u"0,00"_s;
            QTest::newRow(n + " group exact")
                << kind << int(AccountSearch::Group) << false << u"Luz"_s
                << QStringList { u"00003"_s } << u"10,00"_s;
            // An empty box is a condition like another and not "all groups": only the entry stored
            // without a group matches.
            QTest::newRow(n + " empty group lists empty groups")
                << kind << int(AccountSearch::Group) << false << QString()
                << QStringList { u"00002"_s } << u"1,00"_s;
        }
    }
    void searches()
    {
        QFETCH(AccountKind, kind);
        QFETCH(int, search);
        QFETCH(bool, settled);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        QFETCH(QString, total);
        const AccountLedger &l = accountLedger(kind);
        // The entries get the codes 00001 to 00006 in the order stored here, and the rows above
        // name them by those codes.
        store(kind, l.openWord, u"2026-02-01"_s, 100'00, u"Ana"_s, u"Aluguel"_s);
        store(kind, l.openWord, u"2026-02-28"_s, 1'00, u"Bia"_s, QString());
        store(kind, l.openWord, u"2026-02-10"_s, 10'00, u"Bia"_s, u"Luz"_s);
        // Due within the period and worth 99,00, so it would show in both list and total if the
        // status were trimmed or matched by its beginning.
        store(kind, l.openWord + u" "_s, u"2026-02-11"_s, 99'00); // not the word exactly
        const QString settledCode = store(kind, l.openWord, u"2026-02-12"_s, 150'00);
        store(kind, l.openWord, u"2026-03-01"_s, 5'00); // after the period
        // Settles the fifth entry straight in the file, with the text and the centavos of the
        // settled amount in step and different from its amount.
        Database(accountFileName(kind))
            .exec(u"UPDATE a1 SET c2 = :s, c16 = '90,00', V16 = 9000 WHERE codigo = :c"_s,
                { { u":s"_s, l.settledWord }, { u":c"_s, settledCode } });
        AccountRegister w(l);
        w.k1->setValue(u"01/02/2026"_s);
        w.k2->setValue(u"28/02/2026"_s);
        (settled ? w.Option2 : w.Option1)->setChecked(true);
        // Both boxes receive the text and the kind of search decides which one counts. A name
        // search that looked at the group as well would find nothing for "Ana".
        w.K3->setEditText(text);
        w.K4->setEditText(text);
        w.search(AccountSearch::Kind(search));
        QCOMPARE(listedCodes(w), codes);
        QCOMPARE(w.t1->text(), total);
    }

    void pickAndReport_data() { bothLedgers_data(); }
    void pickAndReport()
    {
        QFETCH(AccountKind, kind);
        const AccountLedger &l = accountLedger(kind);
        store(kind, l.openWord, u"2026-02-01"_s, 100'00);
        const QString entered = store(kind, l.openWord, u"2026-02-02"_s, 23'45, u"Bia"_s);
        // Entered by another tool, without a settled amount.
        Database(accountFileName(kind))
            .exec(u"UPDATE a1 SET c16 = '', V16 = NULL WHERE codigo = :c"_s,
                { { u":c"_s, entered } });
        AccountRegister w(l);
        w.k1->setValue(u"01/02/2026"_s);
        w.k2->setValue(u"28/02/2026"_s);
        w.SSTab2->setCurrentIndex(1);
        w.search(AccountSearch::Period);
        // Row numbers start at 0, so this is the second line, "Bia". Picking loads the entry and
        // brings the first tab to the front.
        w.pick(1);
        QCOMPARE(w.SSTab2->currentIndex(), 0);
        QCOMPARE(w.CODIGO->text(), u"00002"_s);
        QCOMPARE(w.C6->currentText(), u"Bia"_s);
        QCOMPARE(w.C12->value(), u"23,45"_s);

        // Hands the report the rows of the list's own query. Laying it out gives the pages as
        // lines of text, so no printer or file is involved.
        const RecordSet listed = AccountRecord(l).rows(w.Grid1->pagedModel()->query());
        const ReportDocument doc
            = accountsReport(&w, l, listed, u"01/02/2026"_s, u"28/02/2026"_s).layOut();
        QCOMPARE(doc.rowCount, 2);
        const QString page = doc.pages.first().lines().join(u'\n');
        QVERIFY2(page.contains(l.reportTitle), qPrintable(page));
        QVERIFY2(page.contains(u"Período: 01/02/2026 a 28/02/2026"_s), qPrintable(page));
        // 100,00 + 23,45 = 123,45, a figure no single entry has, so finding it on the page means
        // the total was printed.
        QVERIFY2(page.contains(u"123,45"_s), qPrintable(page));
        // The payables list shows an open entry's settled amount as 0; the receivables
        // list leaves it empty.
        const QStringList lines = doc.pages.first().lines();
        // The line for "Bia" has to be looked at alone: the other entry's 100,00 also contains
        // "0,00" and would satisfy a search of the whole page.
        const auto bia = std::find_if(lines.cbegin(), lines.cend(),
            [](const QString &line) { return line.contains(u"Bia"_s); });
        QVERIFY(bia != lines.cend());
        QCOMPARE(bia->contains(u"0,00"_s), l.zeroEmptySettled);
    }

    void printing()
    {
        Settings::setValue(u"report/destination"_s, u"printer"_s);
        AccountRegister w(accountLedger(AccountKind::Payable));
        {
            // A fake without names stands for a computer with no printer. The block ends its life
            // before the next fake is set up.
            FakePrinters none;
            w.ffd->trigger();
            QCOMPARE(m_fixture.messages().shown(), QStringList { Printers::noPrinterText() });
        }
        m_fixture.messages().clear();
        // With a printer available again, the missing contas.rpt is the only obstacle, and the one
        // message has to name it.
        QVERIFY(QFile::remove(programFile(u"contas.rpt"_s)));
        FakePrinters printers;
        printers.names = { u"Escritório"_s };
        w.Command14->click();
        QCOMPARE(m_fixture.messages().shown().size(), 1);
        QVERIFY(m_fixture.messages().last().contains(u"contas.rpt"_s, Qt::CaseInsensitive));
    }

    // Stepping in numeric code order; nowhere to go changes nothing; a broken file is said.
    void stepping()
    {
        const AccountLedger &l = accountLedger(AccountKind::Payable);
        AccountRegister w(l);
        // On an empty ledger both steps leave the code box blank and show no message.
        w.first();
        w.next();
        QCOMPARE(w.CODIGO->text(), QString());
        Database db(u"a15.Mdb"_s);
        // Inserted out of order, with codes of different length. As text "100000" sorts before
        // "99999"; as numbers it comes after, and the steps below tell the two apart.
        for (const QString &code : { u"99999"_s, u"00004"_s, u"100000"_s, u"00001"_s })
            db.exec(u"INSERT INTO a1 (codigo, c5, c12, V12) VALUES (:c, :c, '1', 100)"_s,
                { { u":c"_s, code } });
        w.first();
        QCOMPARE(w.CODIGO->text(), u"00001"_s);
        QCOMPARE(w.C5->text(), u"00001"_s);
        w.previous();
        QCOMPARE(w.CODIGO->text(), u"00001"_s);
        QStringList visited;
        for (int i = 0; i < 4; ++i) {
            w.next();
            visited << w.CODIGO->text();
        }
        // Starting from 00001, the third step reaches the last entry. The fourth has nowhere to go
        // and stays on 100000.
        QCOMPARE(visited, (QStringList { u"00004"_s, u"99999"_s, u"100000"_s, u"100000"_s }));
        w.last();
        w.previous();
        QCOMPARE(w.C5->text(), u"99999"_s);
        w.CODIGO->setText(u"4"_s); // not a stored code
        // The box holds "4" while the file has "00004". The code is matched as text, so there is
        // no entry to step from and the box is left as it is.
        w.next();
        QCOMPARE(w.CODIGO->text(), u"4"_s);

        // Overwrites the ledger with plain text while the window is open. The next read fails, and
        // the message count of 1 also shows that the earlier steps said nothing.
        QFile f(dataFilePath(u"a15.Mdb"_s));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("no longer a database, just some text in its place");
        f.close();
        w.first();
        QCOMPARE(m_fixture.messages().shown().size(), 1);
        QVERIFY(m_fixture.messages().last().contains(u"a15.Mdb"_s));
    }

    // The code box takes digits only and shows an entry on leaving; Enter goes to C1.
    void codeBox()
    {
        store(AccountKind::Payable, u"A pagar"_s, today(), 12'00);
        AccountRegister w(accountLedger(AccountKind::Payable));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.CODIGO->setFocus();
        // Letters, the hyphen, the comma and the spaces are dropped as they are typed. The digits
        // 0, 0, 0, 0 and 1 remain, giving 00001.
        QTest::keyClicks(w.CODIGO, u"0a-0, 0 01"_s);
        QCOMPARE(w.CODIGO->text(), u"00001"_s);
        // The move to C1 and the load on leaving are both checked after events are processed.
        // 12,00 in C12 shows that the entry was read from the file.
        QTest::keyClick(w.CODIGO, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.C1));
        QCOMPARE(w.C12->value(), u"12,00"_s);
        w.close();
    }

    // A typed or pasted code the numbering could not go on from is refused at the box and
    // by the save; a long code it can go on from is stored as typed.
    void longCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<bool>("refused");
        QTest::newRow("18 digits") << u"123456789012345678"_s << false << false;
        // The next code is 9223372036854775807, which is still the largest signed 64-bit integer.
        // One higher and its successor would not fit, as the row two below has it.
        QTest::newRow("largest that goes on") << u"9223372036854775806"_s << false << false;
        QTest::newRow("19 nines") << u"9999999999999999999"_s << false << true;
        QTest::newRow("one past") << u"9223372036854775807"_s << false << true;
        // A paste puts the whole text in at once and passes by the key presses, so the limit has
        // to hold for it too.
        QTest::newRow("30 digits pasted") << QString(30, u'1') << true << true;
    }
    void longCodes()
    {
        QFETCH(QString, code);
        QFETCH(bool, pasted);
        QFETCH(bool, refused);
        AccountRegister w(accountLedger(AccountKind::Receivable));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        fillNew(w, u"Frete"_s, u"10"_s);
        w.CODIGO->setFocus();
        if (pasted) {
            QApplication::clipboard()->setText(code);
            w.CODIGO->paste();
        } else {
            QTest::keyClicks(w.CODIGO, code);
        }
        // Tab leaves the box and so runs the check. A refused code brings its message and keeps
        // the focus in the box; an accepted one lets the focus move on.
        QTest::keyClick(w.CODIGO, Qt::Key_Tab);
        QCoreApplication::processEvents();
        const QStringList message { numberingLimitMessage() };
        QCOMPARE(m_fixture.messages().shown(), refused ? message : QStringList());
        QCOMPARE(QApplication::focusWidget() == w.CODIGO, refused);
        // Clears the message from leaving the box. The save must raise its own, since a user can
        // reach it without correcting the code.
        m_fixture.messages().clear();
        w.Command16->click();
        QCOMPARE(m_fixture.messages().shown(), refused ? message : QStringList { kSaved });
        QCOMPARE(rows(u"a16.Mdb"_s, u"a1"_s), refused ? 0 : 1);
        // The typed code stays in the box in both cases: refused, so that it can be corrected, or
        // stored without change.
        QCOMPARE(w.CODIGO->text(), code);
        if (!refused) {
            // Numbering goes on after it.
            w.Command18->click();
            fillNew(w, u"Outro"_s, u"1"_s);
            w.Command16->click();
            // The following code is one higher and so at least as long: 9223372036854775806 is
            // followed by 9223372036854775807.
            QVERIFY(w.CODIGO->text().size() >= code.size());
            QCOMPARE(rows(u"a16.Mdb"_s, u"a1"_s), 2);
        }
        w.close();
    }

    // The search boxes take the text as typed, never an entry of their list that begins
    // with it, and the search looks for what was typed.
    void searchBoxesTypeOnly_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("search");
        QTest::newRow("K3") << u"K3"_s << int(AccountSearch::Name);
        QTest::newRow("K4") << u"K4"_s << int(AccountSearch::Group);
    }
    void searchBoxesTypeOnly()
    {
        QFETCH(QString, box);
        QFETCH(int, search);
        // Gives both boxes a name to offer, K3 from the register in B3.mdb and K4 from the table
        // in CB6.Mdb. K5 holds the search key made from the name, so a row inserted by hand has to
        // supply it.
        Database(u"B3.mdb"_s)
            .exec(u"INSERT INTO B1 (CODIGO, C5, K5) VALUES ('00001', 'VENDAS', :k)"_s,
                { { u":k"_s, registerSearchKey(u"VENDAS"_s) } });
        Database(u"CB6.Mdb"_s, Settings::commonDbPassword())
            .exec(u"INSERT INTO A1 (A1) VALUES ('VENDAS')"_s);
        const AccountLedger &l = accountLedger(AccountKind::Payable);
        store(AccountKind::Payable, l.openWord, today(), 5'00, u"VENDAS"_s, u"VENDAS"_s);
        AccountRegister w(l);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.SSTab2->setCurrentIndex(1);
        auto *combo = w.findChild<QComboBox *>(box);
        combo->setFocus();
        // "vend" begins the stored "VENDAS". A box that completed the text would turn it into that
        // name, and the search would then find the entry instead of nothing.
        QTest::keyClicks(combo, u"vend"_s);
        QCOMPARE(combo->currentText(), u"vend"_s);
        w.search(AccountSearch::Kind(search));
        QCOMPARE(listedCodes(w), QStringList());
        // With everything selected the new keys replace "vend". The full name in its stored case
        // then finds the entry, so the empty result before was due to the text alone.
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo, u"VENDAS"_s);
        w.search(AccountSearch::Kind(search));
        QCOMPARE(listedCodes(w), QStringList { u"00001"_s });
        w.close();
    }

    // Tab from the code box, the last field, goes round to the first, as Enter does.
    void codeBoxWrapsToFirstField()
    {
        AccountRegister w(accountLedger(AccountKind::Receivable));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.CODIGO->setFocus();
        // Plain Tab order would leave the fields here, so the wrap is the window's own doing. It
        // also has to stay on the first tab.
        QTest::keyClick(w.CODIGO, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(w.SSTab2->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.C1));
        // Backwards from the first field stays the window's own order.
        QTest::keyClick(w.C16, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(w.SSTab2->currentIndex(), 0);
        w.close();
    }

    // The menu sets the hourglass before it opens the window; the first field takes it back.
    void hourglass()
    {
        setHourglass();
        AccountRegister w(accountLedger(AccountKind::Receivable));
        // Building the window neither adds an override cursor nor removes the one the caller set.
        // The depth stays at 1 until the first field gets the focus.
        QCOMPARE(overrideCursorDepth(), 1);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The focus arrives with a later event, so the check is repeated until the depth is 0 or
        // the time runs out.
        QTRY_COMPARE(overrideCursorDepth(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.C1));
        w.close();
    }

    // The name boxes offer the names of the ledger's register that begin with what is
    // typed, read at each key; the reload starts both boxes anew.
    void names()
    {
        // Supplier names go into B3.mdb, for the payables window, and the client into B1.Mdb, for
        // the receivables one. The first letters differ, so a window reading the wrong register
        // would not complete the name.
        Database(u"B3.mdb"_s)
            .exec(u"INSERT INTO B1 (CODIGO, C5, K5) VALUES ('00001', 'ZETA', :z), "
                  "('00002', 'ALFA', :a)"_s,
                  { { u":z"_s, registerSearchKey(u"ZETA"_s) }, { u":a"_s, registerSearchKey(u"ALFA"_s) } });
        Database(u"B1.Mdb"_s)
            .exec(u"INSERT INTO B1 (CODIGO, C5, K5) VALUES ('00001', 'CLIENTE', :k)"_s,
                  { { u":k"_s, registerSearchKey(u"CLIENTE"_s) } });
        AccountRegister pay(accountLedger(AccountKind::Payable));
        pay.show();
        QVERIFY(QTest::qWaitForWindowActive(&pay));
        QCOMPARE(pay.C6->count(), 0); // nothing is read at opening
        pay.C6->setFocus();
        // The entry's name box completes: "a" becomes "ALFA". Its list holds that one name, since
        // "ZETA" does not begin with the letter.
        QTest::keyClicks(pay.C6, u"a"_s);
        QCOMPARE(pay.C6->currentText(), u"ALFA"_s);
        QCOMPARE(pay.C6->count(), 1);
        // The search box offers the names in its list but types only what is typed.
        pay.K3->setFocus();
        QTest::keyClicks(pay.K3, u"z"_s);
        QCOMPARE(pay.K3->currentText(), u"z"_s);
        QCOMPARE(pay.K3->count(), 1);
        QCOMPARE(pay.K3->itemText(0), u"ZETA"_s);
        pay.close();
        AccountRegister rec(accountLedger(AccountKind::Receivable));
        rec.show();
        QVERIFY(QTest::qWaitForWindowActive(&rec));
        rec.C6->setFocus();
        QTest::keyClicks(rec.C6, u"c"_s);
        QCOMPARE(rec.C6->currentText(), u"CLIENTE"_s); // the client register, not suppliers
        // The reload clears the typed text in C6 as well as the names K3 offers. They are read
        // again at the next key.
        rec.reloadNames();
        QCOMPARE(rec.C6->currentText(), QString());
        QCOMPARE(rec.K3->count(), 0);
        rec.close();
    }

private:
    WindowTestFixture m_fixture;
};

// Generates main() with a QApplication, which the windows need. The moc output is included after
// it because the test class is defined in this .cpp file.
QTEST_MAIN(tst_AccountRegister)
#include "tst_accountregister.moc"
