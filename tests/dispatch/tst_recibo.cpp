/*
 * Checks the receipt window RECIBO together with the functions that number, store, find and delete
 * receipts in RECI.Mdb. Much of the window's work happens when a field loses the focus: leaving R1
 * calls a receipt back, leaving R2 fills in the client's data and leaving R9 writes the amount in
 * words. The tests therefore move the focus and then read the neighbouring fields. Data goes into
 * the files before open(), since the window takes the next number and the issuer when it opens.
 * Deleting goes by the row called back, and printing needs a stored receipt.
 */
#include "database.h"
#include "fieldbehaviour.h"
#include "headofficerecord.h"
#include "maskedbox.h"
#include "pagedquery.h"
#include "receiptrecord.h"
#include "numbering.h"
#include "recibo.h"
#include "registerdescription.h"
#include "registerrepository.h"
#include "reportoutput.h"
#include "settings.h"
#include "windowtest.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace velonix;

namespace {

// The number is stored as given, without padding, so a test can plant a hand-typed "7". A failed
// QCOMPARE in a helper marks the test as failed but returns only from the helper.
void storeReceipt(const QString &number, const QString &payer = u"PAGADOR"_s,
                  const QString &amount = u"10,00"_s)
{
    Receipt r;
    r.number = number;
    r.text[u"R2"_s] = payer;
    r.text[u"R4"_s] = u"20/12/2026"_s;
    r.text[u"R9"_s] = amount;
    r.text[u"R11"_s] = u"Serviços"_s;
    r.text[u"R13"_s] = u"ANA"_s;
    QCOMPARE(insertReceipt(r), ReceiptSave::Saved);
}

int receiptRows()
{
    return Database(u"RECI.Mdb"_s).scalar(u"SELECT count(*) FROM RECI"_s).toInt();
}

// Needs the pdftotext program on the search path. If it can't be started the result is empty, and
// the text checks that follow fail.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(u"pdftotext"_s, { u"-layout"_s, path, u"-"_s });
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class tst_Recibo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_fixture.finish(); }

    void numbering_data();
    void numbering();
    void opensWithIssuerAndNextNumber();
    void savesAReceiptOnce();
    void payerListOffersClientNames();
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void amountInWords_data();
    void amountInWords();
    void numberFieldCallsBackAReceipt();
    void onlyTheNumberSelectsOnEntry_data();
    void taxNumberShowsWhole_data();
    void taxNumberShowsWhole();
    void onlyTheNumberSelectsOnEntry();
    void numberTooLargeToNumberOnIsRefused_data();
    void numberTooLargeToNumberOnIsRefused();
    void deleteActsOnTheReceiptShown();
    void listHighestFirstAndPick();
    void listOfAFileFromElsewhere_data();
    void listOfAFileFromElsewhere();
    void printsOnlyAStoredReceipt();

private:
    WindowTestFixture m_fixture;
    // Many tests depend on focus changes, and focusWidget() answers only for the active window, so
    // this waits until the window is active. A timeout gives a warning and no failure; the test's
    // own checks then decide.
    std::unique_ptr<RECIBO> open()
    {
        auto w = std::make_unique<RECIBO>();
        w->show();
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the receipt window did not become active");
        return w;
    }
    // Fills the fields that save() demands from the user. The number is there from the opening,
    // and an empty date or amount is filled in by the save.
    void fillRequired(RECIBO &w)
    {
        w.R2->setEditText(u"JOÃO D'ÁVILA"_s);
        w.R11->setPlainText(u"Entregas de dezembro"_s);
        w.R13->setEditText(u"ANA"_s);
    }
};

// With the PDF destination a print needs no printer and asks no question. The test for the printer
// choice switches this over for a while.
void tst_Recibo::init()
{
    m_fixture.start();
    Settings::setValue(u"report/destination"_s, u"pdf"_s);
    Settings::setValue(u"report/pdfFolder"_s, m_fixture.folder().file(u"pdf"_s));
}

void tst_Recibo::numbering_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("next");
    QTest::newRow("empty") << QStringList() << u"00001"_s;
    QTest::newRow("after 00012") << QStringList { u"00003"_s, u"00012"_s } << u"00013"_s;
    // Five digits are the least width, so the number grows to six and is not cut.
    QTest::newRow("past five digits") << QStringList { u"99999"_s } << u"100000"_s;
    // As text "99999" is above "100000", and a maximum by text would give out 100000 again.
    QTest::newRow("numeric, not text order")
        << QStringList { u"100000"_s, u"99999"_s } << u"100001"_s;
    // Compared as text, "7" would be the largest and 00008 would come next.
    QTest::newRow("a hand-typed 7") << QStringList { u"00041"_s, u"7"_s } << u"00042"_s;
}

void tst_Recibo::numbering()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, next);
    for (const QString &n : stored)
        storeReceipt(n);
    // The function and the window that shows its result must agree, so the window is opened only
    // after the rows are in place.
    QCOMPARE(nextReceiptNumber(), next);
    auto w = open();
    QCOMPARE(w->R1->text(), next);
}

// The issuer's fields come from the head office record, with city and state joined by a blank into
// one field. The date starts as today, and the focus starts on the payer because the number is
// already filled in.
void tst_Recibo::opensWithIssuerAndNextNumber()
{
    HeadOfficeRecord office;
    office.e1 = u"Entregas Rápidas"_s;
    office.e2 = u"(31)3333-4444"_s;
    office.e3 = u"Rua A, 10"_s;
    office.e5 = u"Belo Horizonte"_s;
    office.e6 = u"MG"_s;
    office.e9 = u"11.222.333/0001-81"_s;
    office.save();
    auto w = open();
    QCOMPARE(w->windowTitle(), u"Recibo"_s);
    QCOMPARE(w->R15->text(), u"Entregas Rápidas"_s);
    QCOMPARE(w->R19->text(), u"Belo Horizonte MG"_s);
    QCOMPARE(w->R20->text(), u"11.222.333/0001-81"_s);
    QVERIFY(w->R17->text().isEmpty() && w->R21->text().isEmpty());
    QCOMPARE(w->R4->displayText(), QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    // Pins the contents of the list: EX is among the 27 entries and RO is not. The count alone
    // would not notice one entry swapped for another.
    QCOMPARE(w->R8->count(), 27);
    QVERIFY(w->R8->findText(u"EX"_s) >= 0);
    QCOMPARE(w->R8->findText(u"RO"_s), -1);
    QCOMPARE(QApplication::focusWidget(), w->R2);
}

// Follows one receipt from the payer's name to the stored row, then tries to store it twice, first
// through the window and then through insertReceipt().
void tst_Recibo::savesAReceiptOnce()
{
    RegisterRecord client;
    client.setValue(u"C5"_s, u"João D'Ávila"_s);
    client.setValue(u"C3"_s, u"12345678909"_s);
    client.setValue(u"C14"_s, u"Rua B, 20"_s);
    client.setValue(u"C15"_s, u"Centro"_s);
    client.setValue(u"C16"_s, u"Contagem"_s);
    client.setValue(u"C17"_s, u"MG"_s);
    // The client has to be in the register before the payer field is left, because that is when
    // the window looks the name up.
    RegisterRepository(registerDescription(RegisterKind::Client)).save(client, u"00001"_s, 0);

    auto w = open();
    // Leaving the payer with a client's name (another letter case, an apostrophe) fills
    // the payer's data.
    w->R2->setFocus();
    w->R2->setEditText(u"JOÃO D'ÁVILA"_s);
    // Moving the focus away from R2 is what sets off the lookup; setting the text alone would not
    // show whether leaving the field does it.
    w->R9->setFocus();
    QCOMPARE(w->R3->text(), u"12345678909"_s);
    QCOMPARE(w->R7->text(), u"Contagem"_s);
    QCOMPARE(w->R8->currentText(), u"MG"_s);
    QTest::keyClicks(w->R9, u"1234,56"_s);
    w->R11->setFocus();
    QCOMPARE(w->R10->text(),
             u"( Hum mil,duzentos e trinta e quatro reais e cinquenta e seis centavos. )."_s);
    w->R11->setPlainText(u"Entregas de dezembro"_s);
    w->R13->setEditText(u"ANA"_s);
    // The masked field takes the bare digits, day, month and year; the row stored below has them
    // as 20/12/2026.
    w->R4->setValue(u"20122026"_s);

    w->save();
    QCOMPARE(m_fixture.messages().last(), u"Inclusão realizada com sucesso."_s);
    const std::optional<Receipt> stored = findReceipt(u"00001"_s);
    QVERIFY(stored);
    QCOMPARE(stored->text.value(u"R2"_s), u"JOÃO D'ÁVILA"_s);
    QCOMPARE(stored->text.value(u"R4"_s), u"20/12/2026"_s);
    QCOMPARE(stored->text.value(u"R9"_s), u"1234,56"_s);
    QCOMPARE(stored->text.value(u"R11"_s), u"Entregas de dezembro"_s);
    QCOMPARE(w->R1->text(), u"00001"_s); // the receipt stays on screen

    // The receipt is still on screen with its number, so a second click on save is a likely slip.
    // It is refused and adds no row.
    w->save();
    QCOMPARE(m_fixture.messages().last(), u"Este recibo já foi incluido, [Verifique]."_s);
    QCOMPARE(receiptRows(), 1);
    w->close();

    // Another desk saving the same number is told, never given a second row.
    Receipt other = *stored;
    // The storing function refuses the number by itself, so the rule holds for callers that don't
    // go through the window's own check.
    QCOMPARE(insertReceipt(other), ReceiptSave::NumberTaken);
    QCOMPARE(receiptRows(), 1);
}

// The list completes names as the user types. Case doesn't matter but accents do: "ma" finds MARIA
// SILVA and "má" finds Mário Souza.
void tst_Recibo::payerListOffersClientNames()
{
    const RegisterRepository clients(registerDescription(RegisterKind::Client));
    const QStringList names { u"MARIA SILVA"_s, u"Mário Souza"_s, u"PAULO"_s };
    for (int i = 0; i < names.size(); ++i) {
        RegisterRecord c;
        c.setValue(u"C5"_s, names.at(i));
        clients.save(c, u"%1"_s.arg(i + 1, 5, 10, QLatin1Char('0')), 0);
    }
    auto w = open();
    // Nothing is read of the register until the user types.
    QCOMPARE(w->R2->count(), 0);
    w->R2->setFocus();
    QTest::keyClicks(w->R2, u"ma"_s);
    QCOMPARE(w->R2->currentText(), u"MARIA SILVA"_s);
    // The completed part stays selected, so the next key replaces it and the user can simply type
    // on.
    QCOMPARE(w->R2->lineEdit()->selectedText(), u"RIA SILVA"_s);
    // "má": the accent counts.
    w->R2->setEditText(QString());
    QTest::keyClicks(w->R2, u"m"_s);
    QCOMPARE(w->R2->currentText(), u"MARIA SILVA"_s);
    // Sent as a key event that carries the accented letter as its text. It replaces the selected
    // rest of MARIA SILVA, so the field then begins with "má".
    QTest::sendKeyEvent(QTest::Click, w->R2, Qt::Key_Aacute, u"\u00e1"_s, Qt::NoModifier);
    QCOMPARE(w->R2->currentText(), u"Mário Souza"_s);
    // Only names that fit the typed beginning are in the list; the other two clients are not.
    QCOMPARE(w->R2->count(), 1);
    // End drops the selection. Otherwise the x would replace the completed part instead of being
    // added after the name.
    QTest::keyClick(w->R2, Qt::Key_End);
    QTest::keyClicks(w->R2, u"x"_s); // no client begins so: the text stays as typed
    QCOMPARE(w->R2->currentText(), u"Mário Souzax"_s);
}

void tst_Recibo::saveChecksInOrder_data()
{
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // With three fields empty only the first complaint appears, which fixes the order: R2, then
    // R13, then R11.
    QTest::newRow("everything") << u"R2 R13 R11"_s
                                << u"O campo [Recebemos de], não pode ficar em branco."_s
                                << u"R2"_s;
    QTest::newRow("received by") << u"R13 R11"_s
                                 << u"O campo [Recebido por], não pode ficar em branco."_s
                                 << u"R13"_s;
    QTest::newRow("for") << u"R11"_s << u"O campo [Referente], não pode ficar em branco."_s
                         << u"R11"_s;
    QTest::newRow("number") << u"R1"_s << u"O campo [Número], não pode ficar em branco."_s
                            << u"R1"_s;
    // 31022026 fills the mask completely but names no day of the calendar, 31 February, so a check
    // for completeness alone would let it through.
    QTest::newRow("date") << u"date"_s << u"O campo [Data], não contém uma data válida."_s
                          << u"R4"_s;
    QTest::newRow("amount") << u"amount"_s
                            << u"O campo [A importância de], não contém um valor válido."_s
                            << u"R9"_s;
}

// Starts from a window that could be saved and empties the fields named by the row, so the message
// has a single cause or, with several, shows which check comes first.
void tst_Recibo::saveChecksInOrder()
{
    QFETCH(QString, emptied);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    auto w = open();
    fillRequired(*w);
    // Cleared in every row so that the end of the test can see whether the save put today's date
    // in.
    w->R4->setValue(QString());
    const QStringList what = emptied.split(u' ');
    if (what.contains(u"R2"_s))
        w->R2->setEditText(QString());
    if (what.contains(u"R13"_s))
        w->R13->setEditText(QString());
    if (what.contains(u"R11"_s))
        w->R11->clear();
    if (what.contains(u"R1"_s))
        w->R1->clear();
    if (what.contains(u"date"_s))
        w->R4->setValue(u"31022026"_s);
    if (what.contains(u"amount"_s))
        w->R9->setValue(u","_s);
    w->save();
    // Comparing the whole list also shows that the save stops at the first failed check and
    // doesn't go on to the next.
    QCOMPARE(m_fixture.messages().shown(), QStringList { message });
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(receiptRows(), 0);
    // The empty amount and date are filled whatever stops the save.
    if (!what.contains(u"amount"_s))
        QCOMPARE(w->R9->value(), u"0"_s);
    if (!what.contains(u"date"_s))
        QCOMPARE(w->R4->displayText(), QDate::currentDate().toString(u"dd/MM/yyyy"_s));
}

// The rows cover singular and plural, the joining of reais and centavos, and an amount below one
// real, where the reais are left out. Empty stays empty: the brackets hold no words and the value
// doesn't turn into zero.
void tst_Recibo::amountInWords_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("value");
    QTest::newRow("1") << u"1"_s << u"( Hum real. )."_s << u"1,00"_s;
    QTest::newRow("21,10") << u"21,10"_s << u"( Vinte e um reais e dez centavos. )."_s
                           << u"21,10"_s;
    QTest::newRow("101,01") << u"101,01"_s << u"( Cento e um reais e um centavo. )."_s
                            << u"101,01"_s;
    QTest::newRow("below one real") << u"0,5"_s << u"( Cinquenta centavos. )."_s << u"0,50"_s;
    QTest::newRow("empty") << QString() << u"(  )."_s << QString();
}

void tst_Recibo::amountInWords()
{
    QFETCH(QString, typed);
    QFETCH(QString, words);
    QFETCH(QString, value);
    auto w = open();
    w->R9->setFocus();
    QTest::keyClicks(w->R9, typed);
    // Leaving R9 does two things at once: it writes the words into R10 and brings the number to
    // two decimals, "0,5" becoming "0,50".
    w->R10->setFocus();
    QCOMPARE(w->R10->text(), words);
    QCOMPARE(w->R9->value(), value);
}

void tst_Recibo::numberFieldCallsBackAReceipt()
{
    storeReceipt(u"00007"_s, u"CLIENTE SETE"_s, u"77,00"_s);
    auto w = open();
    // storeReceipt() leaves R15 unset, so the stored receipt has no issuer to offer. The window
    // has to go on showing its own.
    const QString issuer = w->R15->text();
    w->R1->setFocus();
    w->R1->selectAll();
    // The x is dropped while typing, and the remaining 7 is padded to 00007 on leaving the field.
    // The search then uses the padded form.
    QTest::keyClicks(w->R1, u"7x"_s); // only digits are taken
    w->R2->setFocus();
    QCOMPARE(w->R1->text(), u"00007"_s);
    QCOMPARE(w->R2->currentText(), u"CLIENTE SETE"_s);
    QCOMPARE(w->R9->value(), u"77,00"_s);
    QCOMPARE(w->R15->text(), issuer);

    // A number that is not stored changes no field.
    w->R1->setFocus();
    // Padding happens for a number that isn't stored, too, but the lookup finds nothing and the
    // other fields keep the receipt called back before. That leaves the number changed and the
    // rest as it was.
    w->R1->setText(u"12"_s);
    w->R2->setFocus();
    QCOMPARE(w->R1->text(), u"00012"_s);
    QCOMPARE(w->R2->currentText(), u"CLIENTE SETE"_s);
}

void tst_Recibo::taxNumberShowsWhole_data()
{
    QTest::addColumn<QString>("number");
    QTest::newRow("CNPJ written out") << u"12.345.678/0001-90"_s;
    QTest::newRow("CPF written out") << u"123.456.789-09"_s;
    QTest::newRow("CNPJ digits") << u"12345678000190"_s;
}

// Measures the text against the field's inner width, because a line edit that is too narrow cuts
// off the number without any sign.
void tst_Recibo::taxNumberShowsWhole()
{
    QFETCH(QString, number);
    auto w = open();
    // As opened, and at the smallest the window's layout allows.
    for (const QSize &size : { w->size(), w->minimumSizeHint() }) {
        w->resize(size);
        // Lets the layout carry the new window size through to R3 before its width is read.
        QCoreApplication::processEvents();
        w->R3->setText(number);
        const int room = w->R3->contentsRect().width() - w->R3->textMargins().left()
            - w->R3->textMargins().right() - 4;
        QVERIFY2(w->R3->fontMetrics().horizontalAdvance(number) <= room,
                 qPrintable(u"%1 px for %2"_s.arg(room).arg(number)));
    }
}

// The typed column tells what one key does on entry. "%1X" means the text before stays and the key
// is added at its end, so nothing was selected; a bare "7" means the whole number was selected and
// replaced.
void tst_Recibo::onlyTheNumberSelectsOnEntry_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed"); // what the field then holds; %1 its text before
    QTest::newRow("R10 after Enter from R9") << u"R9"_s << u"R10"_s << int(Qt::Key_Return)
                                            << u"%1X"_s;
    QTest::newRow("R3 after Tab from R2") << u"R2"_s << u"R3"_s << int(Qt::Key_Tab) << u"%1X"_s;
    QTest::newRow("R12 after Tab from R11")
        << u"R11"_s << u"R12"_s << int(Qt::Key_Tab) << u"%1X"_s;
    QTest::newRow("R13 after Tab from R12") << u"R12"_s << u"R13"_s << int(Qt::Key_Tab)
                                           << u"%1X"_s;
    QTest::newRow("R1 selects: a key replaces it")
        << u"R4"_s << u"R1"_s << int(Qt::Key_Backtab) << u"7"_s;
}

// Walks into the field with a real key press, since setting the focus by code could select
// differently. Then it types one character and compares the text before and after.
void tst_Recibo::onlyTheNumberSelectsOnEntry()
{
    QFETCH(QString, from);
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(QString, typed);
    auto w = open();
    // The fields need some text, as an empty one can't show whether a key replaces or adds. R10
    // gets its text from the amount in R9 when that field is left.
    w->R2->setEditText(u"FULANO"_s);
    w->R3->setText(u"123"_s);
    w->R9->setValue(u"1"_s);
    w->R12->setText(u"ITAÚ 0001"_s);
    w->R13->setEditText(u"OUTRO"_s);
    auto *source = w->findChild<QWidget *>(from);
    source->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                    key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QCoreApplication::processEvents();
    QWidget *entered = QApplication::focusWidget();
    auto *target = w->findChild<QWidget *>(field);
    // In a combo box the focus may sit on the line edit inside it, so a descendant of the wanted
    // field is accepted as well.
    QVERIFY2(entered == target || target->isAncestorOf(entered),
             qPrintable(entered ? entered->objectName() : u"nothing"_s));
    auto *edit = qobject_cast<QLineEdit *>(entered);
    if (auto *combo = qobject_cast<QComboBox *>(entered))
        edit = combo->lineEdit();
    QVERIFY(edit);
    const QString before = edit->text();
    QVERIFY(!before.isEmpty());
    // R1 takes digits only, so it is given a 7; an X would be dropped and prove nothing.
    QTest::keyClicks(edit, field == u"R1"_s ? u"7"_s : u"X"_s);
    QCOMPARE(edit->text(), typed.contains(u"%1"_s) ? typed.arg(before) : typed);
}

// Nineteen nines are more than a signed 64-bit number can hold, whose largest value is
// 9223372036854775807. Eighteen nines fit, and so does the number after them, so those are
// accepted.
void tst_Recibo::numberTooLargeToNumberOnIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("kept"); // empty: refused
    QTest::newRow("19 nines typed") << u"9999999999999999999"_s << false << QString();
    QTest::newRow("20 digits pasted with a separator")
        << u"1234567890-1234567890"_s << true << QString();
    QTest::newRow("18 digits go on numbering")
        << u"999999999999999999"_s << false << u"999999999999999999"_s;
}

void tst_Recibo::numberTooLargeToNumberOnIsRefused()
{
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, kept);
    auto w = open();
    fillRequired(*w);
    w->R1->setFocus();
    w->R1->clear();
    // setText() puts the whole string in at once, as a paste does, without passing each character
    // through the key handling. The limit must therefore be checked on leaving the field as well.
    if (pasted)
        w->R1->setText(typed);
    else
        QTest::keyClicks(w->R1, typed);
    QTest::keyClick(w->R1, Qt::Key_Tab);
    QCoreApplication::processEvents();
    // The accepted row ends here, after checking that no message came and the number stayed as
    // typed.
    if (!kept.isEmpty()) {
        QVERIFY(m_fixture.messages().shown().isEmpty());
        QCOMPARE(w->R1->text(), kept);
        return;
    }
    QCOMPARE(m_fixture.messages().shown(), QStringList { numberingLimitMessage() });
    // The focus comes back to the number, so the user can't move on with one that no successor
    // could follow.
    QCOMPARE(QApplication::focusWidget(), w->R1);

    // The save with the number still in the box says it once more and stores nothing.
    m_fixture.messages().clear();
    w->Command16->click();
    // One message and not two, although both the leaving of the field and the save look at the
    // number.
    QCOMPARE(m_fixture.messages().shown(), QStringList { numberingLimitMessage() });
    QCOMPARE(Database(u"RECI.Mdb"_s).scalar(u"SELECT count(*) FROM RECI"_s), u"0"_s);
    QCOMPARE(nextReceiptNumber(), u"00001"_s);
}

// The window remembers the row it called back, not its number. A receipt that someone else stored
// under the same number must survive the deletion.
void tst_Recibo::deleteActsOnTheReceiptShown()
{
    storeReceipt(u"00004"_s);
    storeReceipt(u"00005"_s, u"QUINTO"_s);
    auto w = open();
    w->R1->setFocus();
    w->R1->setText(u"5"_s);
    w->R2->setFocus();
    QCOMPARE(w->R2->currentText(), u"QUINTO"_s);

    // Another desk deletes receipt 00005 and stores a new one under the same number.
    QVERIFY(deleteReceipt(findReceipt(u"00005"_s)->rowId));
    storeReceipt(u"00005"_s, u"OUTRO DESK"_s);
    // Prepares a yes for the question, so that the deletion is stopped by the missing row and not
    // by the answer.
    m_fixture.messages().answer(true);
    w->remove();
    QCOMPARE(m_fixture.messages().last(), u"Recibo não localizado."_s);
    QCOMPARE(findReceipt(u"00005"_s)->text.value(u"R2"_s), u"OUTRO DESK"_s);

    // Called back again, it is deleted, and its number is the next one again.
    w->R1->setFocus();
    // Leaving R1 once more reads the stored receipt anew, and from then on the deletion is meant
    // for the row that exists now.
    w->R1->setText(u"00005"_s);
    w->R2->setFocus();
    m_fixture.messages().answer(true);
    w->remove();
    QCOMPARE(m_fixture.messages().last(), u"Exclusão realizada com sucesso."_s);
    QVERIFY(!findReceipt(u"00005"_s));
    // 00004 is the highest number left, so the cleared window offers 00005 again.
    QCOMPARE(w->R1->text(), u"00005"_s);
    QVERIFY(w->R2->currentText().isEmpty());

    // No on the question, or nothing called back, deletes nothing.
    m_fixture.messages().clear();
    w->remove();
    QCOMPARE(m_fixture.messages().last(), u"Realize a consulta, para depois apagar."_s);
    // Typing a payer is not the same as calling a receipt back. Even with a yes waiting, remove()
    // must leave the remaining row 00004 alone.
    w->R2->setEditText(u"NOVO"_s);
    m_fixture.messages().answer(true);
    w->remove();
    QCOMPARE(receiptRows(), 1);
}

void tst_Recibo::listHighestFirstAndPick()
{
    storeReceipt(u"00002"_s, u"DOIS"_s, u"1234,5"_s);
    storeReceipt(u"100000"_s, u"CEM MIL"_s);
    storeReceipt(u"00010"_s, u"DEZ"_s);
    auto w = open();
    w->SSTab1->setCurrentIndex(1);
    w->showList();
    PagedModel *m = w->Grid1->pagedModel();
    QCOMPARE(m->totalRows(), 3);
    QCOMPARE(m->text(0, 0), u"100000"_s);
    QCOMPARE(m->text(1, 0), u"00010"_s);
    QCOMPARE(m->text(2, 0), u"00002"_s);
    // Stored as "1234,5" and shown grouped with two decimals: the list formats the amount for
    // display, and the stored text may differ.
    QCOMPARE(m->text(2, 2), u"1.234,50"_s);
    QCOMPARE(m->text(2, 3), u"DOIS"_s);
    QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), u"Nome"_s);

    // Stands in for the user picking the second row. The window goes back to the first tab and
    // loads that receipt.
    emit w->Grid1->rowActivated(1);
    QCOMPARE(w->SSTab1->currentIndex(), 0);
    QCOMPARE(w->R1->text(), u"00010"_s);
    QCOMPARE(w->R2->currentText(), u"DEZ"_s);
}

// The three rows differ in the state of column N: missing altogether, present in a table written
// to by plain SQL, or emptied after the rows were written.
void tst_Recibo::listOfAFileFromElsewhere_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("set up by an earlier version") << u"earlier"_s;
    QTest::newRow("rows written by another tool") << u"tool"_s;
    QTest::newRow("numbers a tool emptied") << u"emptied"_s;
}

void tst_Recibo::listOfAFileFromElsewhere()
{
    QFETCH(QString, file);
    {
        // The inner block closes this connection before the window opens the same file.
        Database db(u"RECI.Mdb"_s);
        // The order counts: SQLite won't drop a column that an index or a trigger still uses, so
        // the triggers and the index go first.
        if (file == u"earlier"_s) {
            for (const QString &sql : { u"DROP TRIGGER RECI_N_IN"_s, u"DROP TRIGGER RECI_N_UP"_s,
                                        u"DROP INDEX RECI_N"_s,
                                        u"ALTER TABLE RECI DROP COLUMN N"_s })
                db.exec(sql);
        }
        for (const QString &n : { u"00002"_s, u"100000"_s, u"00010"_s })
            db.exec(u"INSERT INTO RECI (CODIGO, R2) VALUES (:c, 'X')"_s, { { u":c"_s, n } });
        if (file == u"emptied"_s)
            db.exec(u"UPDATE RECI SET N = NULL"_s);
    }
    auto w = open();
    w->SSTab1->setCurrentIndex(1);
    w->Command2->click();
    QVERIFY(m_fixture.messages().shown().isEmpty());
    PagedModel *m = w->Grid1->pagedModel();
    // All three rows must be listed whatever the state of N was, so opening the list has to cope
    // with rows that lack it.
    QCOMPARE(m->totalRows(), 3);
    QCOMPARE(m->text(0, 0), u"100000"_s);
    QCOMPARE(m->text(2, 0), u"00002"_s);
    // From now on the file keeps the numbers itself, whoever writes it.
    Database(u"RECI.Mdb"_s).exec(u"INSERT INTO RECI (CODIGO, R2) VALUES ('200000', 'Y')"_s);
    w->Command2->click();
    // m still points to the model of the first listing, so the second click has to refill that
    // model and not put another in its place.
    QCOMPARE(m->text(0, 0), u"200000"_s);
    QCOMPARE(Database(u"RECI.Mdb"_s).scalar(u"SELECT count(*) FROM RECI WHERE N IS NULL"_s),
             u"0"_s);
}

// Goes through four cases in turn: a receipt not yet stored, a cancelled printer choice, a PDF
// without any question, and a missing report file.
void tst_Recibo::printsOnlyAStoredReceipt()
{
    auto w = open();
    fillRequired(*w);
    w->print();
    QCOMPARE(m_fixture.messages().last(), u"Recibo não localizado."_s);

    // No field is left by a focus change here, so the words are set by hand and not derived from
    // the amount.
    w->R9->setValue(u"1234,56"_s);
    w->R10->setText(u"( Hum mil,duzentos e trinta e quatro reais e cinquenta e seis "
                    "centavos. )."_s);
    w->save();
    {
        // Cancel in the printer choice prints nothing.
        Settings::setValue(u"report/destination"_s, u"printer"_s);
        // Limited to this block, so that its waiting answer and its count of questions don't run
        // into the second fake below.
        FakePrinters printers;
        printers.names = { u"Escritório"_s };
        printers.answers = { false };
        m_fixture.messages().clear();
        w->print();
        QCOMPARE(printers.asked, 1);
        QVERIFY(m_fixture.messages().shown().isEmpty());
        QVERIFY(QDir(m_fixture.folder().file(u"pdf"_s)).isEmpty());
        Settings::setValue(u"report/destination"_s, u"pdf"_s);
    }
    // A receipt going to a PDF is not asked about.
    FakePrinters printers;
    // A printer is on offer, so a count of zero questions comes from the PDF destination and not
    // from a lack of printers.
    printers.names = { u"Escritório"_s };
    w->print();
    QCOMPARE(printers.asked, 0);
    const QStringList pdfs = QDir(m_fixture.folder().file(u"pdf"_s)).entryList({ u"*.pdf"_s });
    QCOMPARE(pdfs.size(), 1);
    const QString text = pdfText(m_fixture.folder().file(u"pdf/"_s + pdfs.first()));
    QVERIFY2(text.contains(u"RECIBO Nº 00001"_s), qPrintable(text));
    QVERIFY(text.contains(u"R$ 1.234,56"_s));
    QVERIFY(text.contains(u"JOÃO D'ÁVILA"_s));
    QVERIFY(text.contains(u"cinquenta e seis"_s));

    // The report file is read for each print, so removing it after a successful one still has to
    // give a message, and that message names the file.
    QFile::remove(m_fixture.folder().file(u"RECI.rpt"_s));
    m_fixture.messages().clear();
    printers.answers = { true };
    w->print();
    QVERIFY(m_fixture.messages().last().contains(u"RECI.rpt"_s));
}

QTEST_MAIN(tst_Recibo)
#include "tst_recibo.moc"
