/*
 * Drives the service order window through its real widgets and checks three results: the message
 * boxes in the order they appeared, the rows left in the database files, and the control that
 * holds the focus. A test first stores couriers, clients or orders, then opens the window, queues
 * the answers to the boxes that will come, and presses a button. Answers and password replies have
 * to be queued beforehand, because the boxes are asked while the click is still running. Small
 * helpers find controls by object name, so those names are part of what the tests depend on.
 */
#include "atendimento.h"
#include "dispatchfixture.h"
#include "fieldbehaviour.h"
#include "flexgrid.h"
#include "guard.h"
#include "datagrid.h"
#include "maskedbox.h"
#include "pagedquery.h"
#include "orderpassword.h"
#include "registerdescription.h"
#include "registerrepository.h"
#include "serviceorder.h"
#include "session.h"
#include "settings.h"
#include "windowtest.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTimer>
#include <QTime>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;
using namespace dispatchfixture;

namespace {

// These texts are compared whole, accents and punctuation included, so a new wording in the window
// has to be repeated here. The text of confirmAlteration also serves as the cue on which another
// desk acts in one test.
const QString registered = u"Atendimento registrado."_s;
const QString altered = u"Atendimento alterado."_s;
const QString confirmAlteration = u"Confirma alteração?"_s;
const QString confirmPosting = u"Confirma movimentação financeira?"_s;
const QString askPrint = u"Imprimir atendimento?"_s;
const QString delivered = u"Este atendimento já foi entregue e não pode ser alterado."_s;
const QString deliveredWarning
    = u"Aviso: Ao gravar o atendimento na posição Entregue a mesma não poderá ser mais alterada."_s;

// Scripted boxes that let another desk act while one of them is open.
class DeskMessages : public ScriptedMessages
{
public:
    // The callback gets the text of each box and is called without a check, so it must hold a
    // function.
    explicit DeskMessages(std::function<void(const QString &)> meanwhile)
        : m_meanwhile(std::move(meanwhile))
    {
    }

protected:
    bool show(QWidget *parent, Kind kind, const QString &text, const QString &title) override
    {
        // The callback runs before the base class deals with the box. A change it makes in a
        // database is therefore in place before the window receives the operator's answer.
        m_meanwhile(text);
        return ScriptedMessages::show(parent, kind, text, title);
    }

private:
    std::function<void(const QString &)> m_meanwhile;
};

// Gives the form in which the date box returns its value: day, month and year without separators,
// so 5 March 2026 is 05032026.
QString todayDigits() { return QDate::currentDate().toString(u"ddMMyyyy"_s); }

} // namespace

// Qt Test runs init() and cleanup() around each test function and each of its data rows, so one
// row does not inherit the window, prompts or replies of another. The window is made by open() and
// not by init(), which leaves a test free to change the session or the files first.
class tst_Atendimento : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opening();
    void enterWalksTheOrderFields();
    void fieldRules();
    void wholeRoadFromTheTelephone();
    void paidAtOnceWithoutCourierValue();
    void failedPostingIsShownAndLeavesNothing();
    // Qt Test pairs a test with its rows through the _data suffix, so the two names must be
    // changed together.
    void clientHandedInByMode_data();
    void clientHandedInByMode();
    void declinedAlterationPostsTheStoredOrder();
    void deliveredOrderNeedsThePassword_data();
    void deliveredOrderNeedsThePassword();
    void savingAsDeliveredWarnsThenLocks();
    void lockSetByAnotherDeskIsRefusedAtTheWrite();
    void requiredFieldsInOrder_data();
    void requiredFieldsInOrder();
    void moneyFieldThatIsNoAmount();
    void statusChange();
    void deleteWithThePassword();
    void courierBoardAndFee();
    void newAfterLoadingAnOrder();
    void unreadableStatusFile();
    void pendingServiceIsAppliedAfterTheLoad();
    void numberNotLoadedLeavesTheLoadedOrder_data();
    void textsInSightAtEveryWidth_data();
    void textsInSightAtEveryWidth();
    void focusAfterAPick_data();
    void focusAfterAPick();
    void tabFromAButtonBesideAField_data();
    void tabFromAButtonBesideAField();
    void numberNotLoadedLeavesTheLoadedOrder();

private:
    void open();
    // The default type lets a caller look up a control without knowing its kind and cast it later,
    // as clientHandedInByMode() does.
    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        // Object names are matched exactly, case included: a3 and a4 are lower case beside A5 and
        // A6. The warning below puts the name that was not found into the test log.
        T *w = m_window->findChild<T *>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    MaskEdBox *box(const QString &name) const { return find<MaskEdBox>(name); }
    QLineEdit *edit(const QString &name) const { return find<QLineEdit>(name); }
    QComboBox *combo(const QString &name) const { return find<QComboBox>(name); }
    QString label(const QString &name) const { return find<QLabel>(name)->text(); }
    QString focusName() const
    {
        // Without a focused widget the result is an empty string, so a comparison fails with a
        // readable value.
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // Types into a field as the operator does, then leaves it for the next one.
    void typeAndLeave(QWidget *field, const QString &text);
    void fillOrder(const QString &mode, const QString &price);
    void save(std::initializer_list<bool> answers);
    void click(const QString &button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    QStringList board() const;
    ServiceOrder storeOrder(const QString &status);

    WindowTestFixture m_fixture;
    Atendimento *m_window = nullptr;
    // Prompts are recorded as "title: prompt" for checking, while replies are used up from the
    // front.
    QStringList m_prompts;
    QStringList m_replies;
};

void tst_Atendimento::init()
{
    // The couriers and the client are stored before any window opens, because the window fills its
    // board and courier list while opening.
    m_fixture.start();
    // The window takes this name into A1 when it opens, so a test that needs another one sets it
    // before open().
    Session::current().userName = u"ANA"_s;
    // The four couriers cover the board's filter and the fee rule. The first two have the exact
    // status and are listed, one with a fee of 10 and one with none; the third is inactive, and
    // the fourth differs only in letter case and must be left out.
    addCourier(u"00001"_s, u"PEDRO"_s, u"ATIVO"_s, u"Livre"_s, u"10"_s);
    addCourier(u"00002"_s, u"ANDRÉ"_s, u"ATIVO"_s, u"Em atendimento"_s, QString());
    addCourier(u"00003"_s, u"ZECA"_s, u"INATIVO"_s, u"Livre"_s, u"9"_s);
    addCourier(u"00004"_s, u"BETO"_s, u"ativo"_s, u"Livre"_s, u"9"_s);
    // The note in the last argument makes the window show a box starting with "Obs." whenever this
    // client is brought in, which is why several tests clear the messages afterwards.
    addClient(u"00001"_s, u"1133334444"_s, u"ACME LTDA"_s, u"Portão azul."_s);
    m_prompts.clear();
    m_replies.clear();
    installPasswordPrompt([this](const QString &prompt, const QString &title) {
        m_prompts << title + u": "_s + prompt;
        // An empty queue answers with an empty string, which is how the tests express a cancelled
        // prompt. A test that queues nothing therefore gets a refusal and does not hang.
        return m_replies.isEmpty() ? QString() : m_replies.takeFirst();
    });
}

void tst_Atendimento::cleanup()
{
    // The window goes first, while the prompt and the fixture it may use are still there. Deleting
    // a null pointer does nothing, so this also holds for a test that ended before open().
    delete m_window;
    m_window = nullptr;
    // The installed function captures this object and writes to its lists, so it is taken out
    // again after each test.
    installPasswordPrompt(nullptr);
    m_fixture.finish();
}

void tst_Atendimento::open()
{
    m_window = new Atendimento;
    m_window->show();
    m_window->activateWindow();
    // Focus checks and typed keys need an active window, because QApplication::focusWidget()
    // follows the focus within it.
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // Lets events queued during opening run, so that tests find the fields and the focus settled.
    QCoreApplication::processEvents();
}

void tst_Atendimento::typeAndLeave(QWidget *field, const QString &text)
{
    field->setFocus();
    QCoreApplication::processEvents();
    // The old text is selected so that typing replaces it. With an empty text no key is sent and
    // the old content stays, which is why tests clear a field themselves before leaving it empty.
    // An editable combo box has its text in an inner line edit, hence the separate case.
    if (auto *c = qobject_cast<QComboBox *>(field); c && c->isEditable())
        c->lineEdit()->selectAll();
    else if (auto *e = qobject_cast<QLineEdit *>(field))
        e->selectAll();
    // The keys go to whatever holds the focus after setFocus(), as they would from a keyboard, and
    // not blindly to the given field.
    QTest::keyClicks(QApplication::focusWidget(), text);
    // Leaving for the notes field runs the field's exit rule.
    find<QPlainTextEdit>(u"A17"_s)->setFocus();
    // Delivers what the change of focus has queued, so the caller sees the field as its exit rule
    // left it.
    QCoreApplication::processEvents();
}

// Fills what a save needs for the stored client and the free courier. Leaving A18 also puts that
// courier's fee, 10,00, into VE, so a test that wants another value there must set it after this
// call.
void tst_Atendimento::fillOrder(const QString &mode, const QString &price)
{
    typeAndLeave(box(u"a4"_s), u"1133334444"_s);
    combo(u"ST"_s)->setEditText(u"A caminho"_s);
    // The mode has to match an entry of the list: findText() gives -1 for an unknown text, and
    // setting index -1 would clear the choice.
    combo(u"A20"_s)->setCurrentIndex(combo(u"A20"_s)->findText(mode));
    typeAndLeave(combo(u"A18"_s), u"PEDRO"_s);
    typeAndLeave(box(u"A19"_s), price);
    // Removes the client's note shown by the telephone lookup, so that the lists checked later
    // begin with the boxes of the save.
    m_fixture.messages().clear();
}

void tst_Atendimento::save(std::initializer_list<bool> answers)
{
    // Answers are used in the order of the questions, and boxes that only inform take none. For a
    // new order { true, false } means yes to the posting and no to printing; an alteration has its
    // own question ahead of these two.
    for (bool a : answers)
        m_fixture.messages().answer(a);
    click(u"Command16"_s);
}

QStringList tst_Atendimento::board() const
{
    auto *grid = find<FlexGrid>(u"Grid1"_s);
    // Starts below the fixed heading rows and gives "name=position" for each courier, in the order
    // the grid shows them.
    QStringList rows;
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        rows << grid->textMatrix(r, 0) + u'=' + grid->textMatrix(r, 1);
    return rows;
}

// Stores an order straight through the repository, so no box appears and nothing is posted to the
// other files. Orders made here have the same contents apart from the status, and the returned
// object carries the number and row id by which tests find them again.
ServiceOrder tst_Atendimento::storeOrder(const QString &status)
{
    FieldValues v;
    // Columns not set below are stored as empty text, so a later check for an empty value shows
    // that the window did not write there.
    for (const QString &c : orderFieldColumns())
        v.insert(c, QString());
    v[u"a1"_s] = u"BIA"_s;
    // The file keeps the date in ISO form; once loaded, the window's date box gives it as
    // 05032026.
    v[u"a2"_s] = u"2026-03-05"_s;
    v[u"a6"_s] = u"ACME LTDA"_s;
    v[u"a18"_s] = u"PEDRO"_s;
    v[u"a19"_s] = u"25,00"_s;
    v[u"a20"_s] = u"FATURAR"_s;
    v[u"ST"_s] = status;
    v[u"VE"_s] = u"10,00"_s;
    return ServiceOrderRepository().insert(v);
}

void tst_Atendimento::opening()
{
    // A list file delivered with a name twice lists it once.
    Database(u"sta.mdb"_s).exec(u"INSERT INTO sta (sta) VALUES ('Cancelado')"_s);
    // The wait cursor is on before the window opens. The depth of 0 checked further down shows
    // that opening takes it off again.
    setHourglass();
    open();

    QCOMPARE(m_window->windowTitle(), u"Atendimento"_s);
    QCOMPARE(combo(u"A1"_s)->currentText(), u"ANA"_s);
    QVERIFY(!combo(u"A1"_s)->isEnabled());
    QCOMPARE(box(u"A2"_s)->value(), todayDigits());
    // The time is checked for its form alone, since the minute may change between opening and
    // comparing.
    QCOMPARE(QTime::fromString(edit(u"a3"_s)->text(), u"HH:mm"_s).isValid(), true);
    QCOMPARE(combo(u"A20"_s)->currentText(), u"FATURAR"_s);
    QCOMPARE(box(u"A19"_s)->value(), u"0,00"_s);
    QCOMPARE(box(u"VE"_s)->value(), u"0,00"_s);
    QCOMPARE(label(u"CODIGO"_s), QString());
    // No order is stored here, hence 0. In newAfterLoadingAnOrder() the same label reads 1 with
    // one order in the file.
    QCOMPARE(label(u"nr"_s), u"0"_s);
    QCOMPARE(combo(u"ST"_s)->currentText(), QString());
    QStringList statuses;
    for (int i = 0; i < combo(u"ST"_s)->count(); ++i)
        statuses << combo(u"ST"_s)->itemText(i);
    // The names come sorted, and "Cancelado" appears once although its row was added a second time
    // above.
    QCOMPARE(statuses, (QStringList { u"A caminho"_s, u"Cancelado"_s, u"Entregue"_s,
                                      u"Não encontrado"_s, u"Outros"_s }));
    // Only couriers whose status is exactly "ATIVO", by name.
    QCOMPARE(board(), (QStringList { u"ANDRÉ=Em atendimento"_s, u"PEDRO=Livre"_s }));
    QCOMPARE(combo(u"A18"_s)->count(), 2);
    // Row 0 is the heading. Its leading blank and sixteen trailing blanks are part of the text and
    // are compared too.
    QCOMPARE(find<FlexGrid>(u"Grid1"_s)->textMatrix(0, 1), u" Posição"_s + QString(16, u' '));
    QCOMPARE(focusName(), u"a4"_s);
    QCOMPARE(overrideCursorDepth(), 0);
    QStringList menu;
    for (QAction *a : m_window->findChild<QMenuBar *>()->actions())
        menu << a->text();
    // The blanks around the menu texts count as well. The first entry is also triggered by its
    // position in requiredFieldsInOrder(), so moving it affects that test.
    QCOMPARE(menu, (QStringList { u"  Grava  "_s, u"Novo  "_s, u"Imprime"_s, u"Exclui "_s,
                                  u"Volta"_s }));
    QVERIFY(m_fixture.messages().shown().isEmpty());
}

void tst_Atendimento::enterWalksTheOrderFields()
{
    open();
    // The order in which Enter must lead through the window, which is not the order of the names:
    // A21 comes before A17 and A22, and A20 before A19.
    const QStringList order = { u"a4"_s,  u"A5"_s,  u"A6"_s,  u"A7"_s,  u"A8"_s,  u"A9"_s,
                                u"A10"_s, u"A11"_s, u"A12"_s, u"A13"_s, u"A14"_s, u"A15"_s,
                                u"A16"_s, u"A21"_s, u"A17"_s, u"A22"_s, u"ST"_s,  u"A18"_s,
                                u"A20"_s, u"A19"_s, u"VE"_s,  u"PZ"_s };
    QStringList visited = { focusName() };
    // One name is added per key press, so the loop ends after 21 presses even if the focus gets
    // stuck; the comparison then shows where.
    while (visited.size() < order.size()) {
        // The notes take Enter as a new line: Tab moves on from there.
        const bool notes = visited.last() == u"A17"_s;
        QTest::keyClick(QApplication::focusWidget(), notes ? Qt::Key_Tab : Qt::Key_Return);
        QCoreApplication::processEvents();
        visited << focusName();
    }
    QCOMPARE(visited, order);
    // Still empty, so the Tab that left the notes was not typed into them.
    QCOMPARE(find<QPlainTextEdit>(u"A17"_s)->toPlainText(), QString());
    // On the last field Enter stays where it is, and Tab is needed to reach the save button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(focusName(), u"PZ"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusName(), u"Command16"_s);
    find<QPlainTextEdit>(u"A17"_s)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(find<QPlainTextEdit>(u"A17"_s)->toPlainText(), u"\n"_s);
    QCOMPARE(focusName(), u"A17"_s);
}

void tst_Atendimento::fieldRules()
{
    open();
    // A date that is none becomes today's on leaving; a real one stays.
    typeAndLeave(box(u"A2"_s), u"31022026"_s);
    QCOMPARE(box(u"A2"_s)->value(), todayDigits());
    typeAndLeave(box(u"A2"_s), u"05032026"_s);
    QCOMPARE(box(u"A2"_s)->value(), u"05032026"_s);
    // Emptied directly, because typing an empty text would leave the old date in place. An empty
    // date is then replaced by today's, just like 31 February above.
    box(u"A2"_s)->setValue(QString());
    typeAndLeave(box(u"A2"_s), QString());
    QCOMPARE(box(u"A2"_s)->value(), todayDigits());

    // Money keys: a dot becomes the comma, a second comma and letters are refused.
    box(u"A19"_s)->setValue(QString());
    typeAndLeave(box(u"A19"_s), u"12.5,x0"_s);
    // Traced key by key: 1 and 2 are taken, the dot becomes a comma, 5 is taken, the second comma
    // and the x are dropped, and 0 is taken, giving 12,50.
    QCOMPARE(box(u"A19"_s)->value(), u"12,50"_s);
    QCOMPARE(box(u"A19"_s)->displayText(), u"12,50"_s);
    box(u"VE"_s)->setValue(QString());
    typeAndLeave(box(u"VE"_s), QString());
    // An empty amount is filled with 0,00 on leaving the field.
    QCOMPARE(box(u"VE"_s)->value(), u"0,00"_s);

    // Type-ahead in the status list.
    combo(u"ST"_s)->setFocus();
    combo(u"ST"_s)->setEditText(QString());
    // "Entregue" is the one status that begins with these letters; the match must also ignore
    // case.
    QTest::keyClicks(combo(u"ST"_s), u"ent"_s);
    QCOMPARE(combo(u"ST"_s)->currentText(), u"Entregue"_s);
}

// Follows one order from the telephone number to its postings, then saves it again. The numbers to
// trace are the courier's fee of 10 and a price typed as 25.5.
void tst_Atendimento::wholeRoadFromTheTelephone()
{
    open();
    typeAndLeave(box(u"a4"_s), u"1133334444"_s);
    QCOMPARE(edit(u"A5"_s)->text(), u"JOANA"_s);
    QCOMPARE(edit(u"A6"_s)->text(), u"ACME LTDA"_s);
    QCOMPARE(edit(u"A7"_s)->text(), u"RUA DAS FLORES 10"_s); // the street alone
    QCOMPARE(edit(u"A8"_s)->text(), u"CONTRATO"_s);
    QCOMPARE(edit(u"A9"_s)->text(), QString());
    QCOMPARE(m_fixture.messages().shown(), QStringList { u"Obs. Portão azul."_s });

    combo(u"ST"_s)->setEditText(u"A caminho"_s);
    typeAndLeave(combo(u"A18"_s), u"PEDRO"_s);
    // The fee is stored as 10 and arrives as 10,00 in both the field and the label beside it.
    QCOMPARE(box(u"VE"_s)->value(), u"10,00"_s);
    QCOMPARE(label(u"VM"_s), u"10,00"_s);
    typeAndLeave(box(u"A19"_s), u"25.5"_s);
    // The field turns the dot into a comma but does not pad the decimals. The posting below has
    // 25,50, so the amount is brought to two decimals on its way to the file.
    QCOMPARE(box(u"A19"_s)->value(), u"25,5"_s);
    m_fixture.messages().clear();

    save({ true, false });
    QCOMPARE(m_fixture.messages().shown(), (QStringList { registered, confirmPosting, askPrint }));
    // The file had no orders, so the first one gets this number, and the window shows it at once.
    QCOMPARE(label(u"CODIGO"_s), u"0000001"_s);
    const ServiceOrder stored = *ServiceOrderRepository().find(u"0000001"_s);
    QCOMPARE(stored.value(u"a1"_s), u"ANA"_s);
    QCOMPARE(stored.value(u"a2"_s), QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(stored.value(u"a4"_s), u"1133334444"_s);
    QCOMPARE(stored.value(u"a6"_s), u"ACME LTDA"_s);
    QCOMPARE(stored.value(u"a18"_s), u"PEDRO"_s);
    QCOMPARE(stored.value(u"ST"_s), u"A caminho"_s);
    QCOMPARE(stored.value(u"moto"_s), u"0"_s);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // The two files mirror each other. a15 takes the amount from VE with the client in c4 and the
    // courier in c6, while a16 takes the price from A19 with courier and client the other way
    // round.
    QCOMPARE(rows(u"a15.Mdb"_s, u"a1"_s, { u"c3"_s, u"c4"_s, u"c6"_s, u"c12"_s, u"c1"_s }),
             QStringList { u"c3=0000001|c4=ACME LTDA|c6=PEDRO|c12=10,00|c1="_s + today });
    QCOMPARE(rows(u"a16.Mdb"_s, u"a1"_s, { u"c3"_s, u"c4"_s, u"c6"_s, u"c12"_s }),
             QStringList { u"c3=0000001|c4=PEDRO|c6=ACME LTDA|c12=25,50"_s });
    // The mode was left at FATURAR, so the price went to a16. A row in cada is expected for A
    // VISTA, as the next test shows.
    QCOMPARE(rowCount(u"CA.MDB"_s, u"cada"_s), 0);
    // The courier's position changed together with the confirmed posting; in
    // failedPostingIsShownAndLeavesNothing() it stays "Livre".
    QCOMPARE(board(), (QStringList { u"ANDRÉ=Em atendimento"_s, u"PEDRO=A caminho"_s }));
    // The courier list keeps its two entries and its selection, so refreshing the board must
    // neither add names twice nor lose the chosen one.
    QCOMPARE(combo(u"A18"_s)->count(), 2);
    QCOMPARE(combo(u"A18"_s)->currentText(), u"PEDRO"_s);

    // The window is on the stored order now: the next save is an alteration, and each
    // confirmed movement posts again.
    m_fixture.messages().clear();
    // A yes to printing then writes a file into the test folder, and the resulting message can be
    // checked.
    Settings::setValue(u"report/destination"_s, u"pdf"_s);
    Settings::setValue(u"report/pdfFolder"_s, m_fixture.folder().file(u"pdf"_s));
    save({ true, true, true });
    QStringList shown = m_fixture.messages().shown();
    // The last box names the file, so it is tested by its beginning and removed before the others
    // are compared whole. The size is checked first, so takeLast() does not run on an empty list.
    QVERIFY(shown.size() == 5 && shown.takeLast().startsWith(u"Relatório gravado em"_s));
    QCOMPARE(shown, (QStringList { confirmAlteration, altered, confirmPosting, askPrint }));
    // One order but two rows in each posting file: saving again alters the order in place and adds
    // a second pair of postings.
    QCOMPARE(rowCount(u"atende.Mdb"_s, u"atende"_s), 1);
    QCOMPARE(rowCount(u"a15.Mdb"_s, u"a1"_s), 2);
    QCOMPARE(rowCount(u"a16.Mdb"_s, u"a1"_s), 2);
}

void tst_Atendimento::paidAtOnceWithoutCourierValue()
{
    open();
    fillOrder(u"A VISTA"_s, u"40"_s);
    // Typed after fillOrder(), because leaving the courier field there had set this value to
    // 10,00.
    typeAndLeave(box(u"VE"_s), u"0"_s);
    save({ true, false });
    // A zero value posts nothing to a15, and an order paid at once posts nothing to a16.
    QCOMPARE(rowCount(u"a15.Mdb"_s, u"a1"_s), 0);
    QCOMPARE(rowCount(u"a16.Mdb"_s, u"a1"_s), 0);
    // The 40 typed as the price comes back as 4000, so this file holds the amount without a
    // decimal comma, unlike the 25,50 style of a16.
    QCOMPARE(rows(u"CA.MDB"_s, u"cada"_s, { u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s, u"A5"_s, u"A6"_s }),
             QStringList { u"A1=%1|A2=CRÉDITO|A3=0000001|A4=PEDRO|A5=4000|A6=ACME LTDA"_s.arg(
                 QDate::currentDate().toString(Qt::ISODate)) });
    QCOMPARE(courierPosition(u"PEDRO"_s), u"A caminho"_s);
}

void tst_Atendimento::failedPostingIsShownAndLeavesNothing()
{
    // The trigger lets the window open and read the file as usual and makes the insert alone fail,
    // so the error strikes in the middle of the posting.
    Database(u"CA.MDB"_s)
        .exec(u"CREATE TRIGGER full_disk BEFORE INSERT ON cada "
              "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"_s);
    open();
    fillOrder(u"A VISTA"_s, u"40"_s);
    save({ true, true });
    const QStringList shown = m_fixture.messages().shown();
    // The third box is the error, so the question about printing is not reached and the second
    // answer stays unused.
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown.at(0), registered);
    QVERIFY2(shown.at(2).contains(u"disco cheio"_s), qPrintable(shown.at(2)));
    // The value of 10,00 from fillOrder() called for a row here too. Its absence shows that the
    // postings and the courier's position stand or fall together.
    QCOMPARE(rowCount(u"a15.Mdb"_s, u"a1"_s), 0);
    QCOMPARE(courierPosition(u"PEDRO"_s), u"Livre"_s);
    QCOMPARE(board(), (QStringList { u"ANDRÉ=Em atendimento"_s, u"PEDRO=Livre"_s }));
    // The order itself was stored before the question.
    QCOMPARE(rowCount(u"atende.Mdb"_s, u"atende"_s), 1);
}

void tst_Atendimento::clientHandedInByMode_data()
{
    // The mode travels as a plain int and is cast back to ClientPickMode in the test. Each entry
    // of the second column is "field=expected content", and "typed" marks a field the pick must
    // leave alone.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("fields");
    // A client handed in this way brings street and district, joined by two blanks, whereas the
    // telephone lookup in wholeRoadFromTheTelephone() fills in the street alone.
    const QString address = u"RUA DAS FLORES 10  CENTRO"_s;
    QTest::newRow("the order's client")
        << int(ClientPickMode::Client)
        << QStringList { u"a4=1133334444"_s, u"A5=JOANA"_s, u"A6=ACME LTDA"_s, u"A7="_s + address,
                         u"A8=CONTRATO"_s, u"A9="_s + address, u"A11=typed"_s,
                         u"A13="_s + address, u"A15=typed"_s };
    // For a single leg just the address and the telephone are filled in: A9 and A11 here, A13 and
    // A15 for the delivery. The client fields of the order keep what was typed.
    QTest::newRow("pick-up leg")
        << int(ClientPickMode::PickUp)
        << QStringList { u"a4=typed"_s, u"A5=typed"_s, u"A6=typed"_s, u"A7=typed"_s,
                         u"A8=typed"_s, u"A9="_s + address, u"A11=1133334444"_s,
                         u"A13=typed"_s, u"A15=typed"_s };
    QTest::newRow("delivery leg")
        << int(ClientPickMode::Delivery)
        << QStringList { u"a4=typed"_s, u"A5=typed"_s, u"A6=typed"_s, u"A7=typed"_s,
                         u"A8=typed"_s, u"A9=typed"_s, u"A11=typed"_s, u"A13="_s + address,
                         u"A15=1133334444"_s };
}

void tst_Atendimento::clientHandedInByMode()
{
    QFETCH(int, mode);
    QFETCH(QStringList, fields);
    open();
    QStringList names;
    // The part before the first equals sign is the control's name, so the expected list also
    // decides which controls are filled and read back.
    for (const QString &f : fields)
        names << f.section(u'=', 0, 0);
    for (const QString &name : names) {
        // A masked box is set and read through its value, other fields through their text; the
        // cast tells which kind a name stands for.
        if (auto *b = qobject_cast<MaskEdBox *>(find(name)))
            b->setValue(u"typed"_s);
        else
            edit(name)->setText(u"typed"_s);
    }
    const RegisterRepository clients(registerDescription(RegisterKind::Client));
    // Calls the window directly and so skips the search dialog, whose own path is covered by
    // focusAfterAPick().
    m_window->pickClient(ClientPickMode(mode), *clients.find(u"00001"_s));
    QStringList now;
    for (const QString &name : names) {
        auto *b = qobject_cast<MaskEdBox *>(find(name));
        now << name + u'=' + (b ? b->value() : edit(name)->text());
    }
    QCOMPARE(now, fields);
    // The client's note is shown once, whichever part of the order the client was picked for.
    QCOMPARE(m_fixture.messages().shown(), QStringList { u"Obs. Portão azul."_s });
}

void tst_Atendimento::declinedAlterationPostsTheStoredOrder()
{
    open();
    fillOrder(u"FATURAR"_s, u"25,00"_s);
    // Stores the order with 25,00 and declines both posting and printing, so a16 is still empty
    // when the second save starts.
    save({ false, false });
    typeAndLeave(box(u"A19"_s), u"99,00"_s);
    m_fixture.messages().clear();
    // No to the alteration, yes to the posting. The row must carry 25,00 from the stored order,
    // not the 99,00 still on screen.
    save({ false, true, false });
    QCOMPARE(m_fixture.messages().shown(), (QStringList { confirmAlteration, confirmPosting, askPrint }));
    QCOMPARE(rows(u"a16.Mdb"_s, u"a1"_s, { u"c12"_s }), QStringList { u"c12=25,00"_s });

    // Gone meanwhile: nothing is posted, and the operator is told.
    Database(u"atende.Mdb"_s).exec(u"DELETE FROM atende"_s);
    m_fixture.messages().clear();
    save({ false, true, false });
    // Both questions, the notice that nothing was posted, and the question about printing.
    QCOMPARE(m_fixture.messages().shown().size(), 4);
    QVERIFY(m_fixture.messages().shown().at(2).contains(u"nenhum lançamento"_s));
    // The one row is that of the earlier posting.
    QCOMPARE(rowCount(u"a16.Mdb"_s, u"a1"_s), 1);
}

void tst_Atendimento::deliveredOrderNeedsThePassword_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("cancelled or empty") << QString() << false;
    QTest::newRow("wrong") << u"SENHA"_s << false;
    // The comparison ignores case but does not trim: the same word with a blank after it is
    // refused.
    QTest::newRow("trailing blank") << u"FRUNDELK "_s << false;
    QTest::newRow("right, lower case") << u"frundelk"_s << true;
}

void tst_Atendimento::deliveredOrderNeedsThePassword()
{
    QFETCH(QString, reply);
    QFETCH(bool, accepted);
    const ServiceOrder order = storeOrder(DeliveredStatus);
    open();
    m_window->showOrder(order.code());
    typeAndLeave(edit(u"A16"_s), u"ENTREGAR NA PORTARIA"_s);
    combo(u"ST"_s)->setEditText(u"Cancelado"_s);
    m_replies << reply;
    // The answers serve the accepted row: yes to the alteration, no to posting and printing. In
    // the refused rows no question is reached and they stay unused.
    save({ true, false, false });

    // Checked for all rows, so the password is asked once whatever the reply. The two blanks
    // inside the text are part of it.
    QCOMPARE(m_prompts, QStringList { u"Senha de alteração: Atendimento já foi entregue para "
                                      "alterar  digite a senha."_s });
    const ServiceOrder stored = *ServiceOrderRepository().findRow(order.rowId);
    if (accepted) {
        QCOMPARE(m_fixture.messages().shown(),
                 (QStringList { delivered, confirmAlteration, altered, confirmPosting, askPrint }));
        // An accepted reply opens the whole order, so the ordinary field and the status are both
        // written.
        QCOMPARE(stored.value(u"a16"_s), u"ENTREGAR NA PORTARIA"_s);
        QCOMPARE(stored.value(u"ST"_s), u"Cancelado"_s);
    } else {
        // The save ends silently after the lock message.
        QCOMPARE(m_fixture.messages().shown(), QStringList { delivered });
        // Compares the complete row with the one read before, so a partial write would show as
        // well.
        QCOMPARE(stored.values, order.values);
    }
}

void tst_Atendimento::savingAsDeliveredWarnsThenLocks()
{
    open();
    fillOrder(u"FATURAR"_s, u"25,00"_s);
    combo(u"ST"_s)->setEditText(DeliveredStatus);
    // The warning about delivery takes no answer, so these two go to the posting and the printing.
    save({ false, false });
    QCOMPARE(m_fixture.messages().shown(),
             (QStringList { deliveredWarning, registered, confirmPosting, askPrint }));
    QCOMPARE(ServiceOrderRepository().find(u"0000001"_s)->value(u"ST"_s), DeliveredStatus);

    m_fixture.messages().clear();
    // The window now stands on a delivered order. No reply is queued, so the prompt counts as
    // cancelled and the save stops after the lock message.
    save({});
    QCOMPARE(m_fixture.messages().shown(), QStringList { delivered });
    // One prompt in total: the save that set the status asked for no password, the one after it
    // did.
    QCOMPARE(m_prompts.size(), 1);
}

void tst_Atendimento::lockSetByAnotherDeskIsRefusedAtTheWrite()
{
    const ServiceOrder order = storeOrder(u"A caminho"_s);
    open();
    m_window->showOrder(order.code());
    // The value editor gives a new price meanwhile: an alteration of another field keeps it.
    Database(u"atende.Mdb"_s).exec(u"UPDATE atende SET a19 = '30,00'"_s);
    // The screen still holds the old price of 25,00 at this point. The save may write the field
    // that was edited here, but must not put that old price back over the new one.
    typeAndLeave(edit(u"A14"_s), u"SR. LUIS"_s);
    save({ true, false, false });
    QCOMPARE(m_fixture.messages().shown(),
             (QStringList { confirmAlteration, altered, confirmPosting, askPrint }));
    QCOMPARE(ServiceOrderRepository().findRow(order.rowId)->value(u"a14"_s), u"SR. LUIS"_s);
    QCOMPARE(ServiceOrderRepository().findRow(order.rowId)->value(u"a19"_s), u"30,00"_s);

    // Another desk delivers the order while this operator reads "Confirma alteração?".
    DeskMessages desk([](const QString &text) {
        // The order is still open when the window asks and is locked before the yes arrives. A
        // check made before the question cannot notice this, so the refusal has to come from the
        // write itself.
        if (text == confirmAlteration)
            Database(u"atende.Mdb"_s).exec(u"UPDATE atende SET ST = 'Entregue'"_s);
    });
    typeAndLeave(edit(u"A14"_s), u"DONA MARIA"_s);
    // The answers go to the box set that is now in use: yes to the alteration, then no to posting
    // and printing, which are still asked after the refusal.
    desk.answer(true);
    desk.answer(false);
    desk.answer(false);
    click(u"Command16"_s);
    QCOMPARE(desk.shown(), (QStringList { confirmAlteration, delivered, confirmPosting, askPrint }));
    // The lock came to light too late for a password to be asked.
    QVERIFY(m_prompts.isEmpty());
    QCOMPARE(ServiceOrderRepository().findRow(order.rowId)->value(u"a14"_s), u"SR. LUIS"_s);
}

void tst_Atendimento::requiredFieldsInOrder_data()
{
    QTest::addColumn<QString>("taker");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // With two fields missing just the first is reported. A13 is where the test puts the focus
    // beforehand, so naming it means that the focus did not move.
    QTest::newRow("taker and client empty: the taker only, focus stays")
        << QString() << QString() << u"Outros"_s << u"O campo [ATENDIDO POR], não pode ficar em branco."_s
        << u"A13"_s;
    QTest::newRow("client") << u"ANA"_s << QString() << u"Outros"_s
                            << u"O campo [CLIENTE], não pode ficar em branco."_s << u"A6"_s;
    QTest::newRow("status") << u"ANA"_s << u"ACME"_s << QString()
                            << u"O campo [STATUS], não pode ficar em branco."_s << u"ST"_s;
    // Blanks are not treated as empty, so this order is stored. The empty focus name tells the
    // test to skip the checks that belong to a refusal.
    QTest::newRow("a client of blanks passes") << u"ANA"_s << u"  "_s << u"Outros"_s << registered
                                               << QString();
}

void tst_Atendimento::requiredFieldsInOrder()
{
    QFETCH(QString, taker);
    QFETCH(QString, client);
    QFETCH(QString, status);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // Has to precede open(), since the field for the taker is filled from the session and is
    // disabled for the operator.
    Session::current().userName = taker;
    open();
    edit(u"A6"_s)->setText(client);
    combo(u"ST"_s)->setEditText(status);
    edit(u"A13"_s)->setFocus();
    QCoreApplication::processEvents();
    // Through the menu item, which takes no focus of its own.
    m_fixture.messages().answer(false);
    m_fixture.messages().answer(false);
    // Entry 0 is the save. The two answers queued above are used in the row that passes, for the
    // posting and for printing.
    m_window->findChild<QMenuBar *>()->actions().at(0)->trigger();
    // value(0) gives an empty string when no box was shown, so the comparison fails instead of
    // reading past the list.
    QCOMPARE(m_fixture.messages().shown().value(0), message);
    if (!focus.isEmpty()) {
        QCOMPARE(m_fixture.messages().shown().size(), 1);
        QCOMPARE(focusName(), focus);
        QCOMPARE(rowCount(u"atende.Mdb"_s, u"atende"_s), 0);
    }
}

void tst_Atendimento::moneyFieldThatIsNoAmount()
{
    open();
    fillOrder(u"FATURAR"_s, u"25"_s);
    // A lone comma: the key filter lets it into an empty field.
    box(u"A19"_s)->setValue(QString());
    typeAndLeave(box(u"A19"_s), u","_s);
    // The comma survives leaving the field, and the messages are cleared right after, so the
    // refusal checked below belongs to the save.
    QCOMPARE(box(u"A19"_s)->value(), u","_s);
    m_fixture.messages().clear();
    find<QPushButton>(u"Command16"_s)->setFocus();
    save({ true, true });
    // The money field itself refuses what is no amount, before the window's own check.
    QVERIFY2(m_fixture.messages().shown().contains(FieldBehaviour::moneyHelpText()),
             qPrintable(m_fixture.messages().shown().join(u" / ")));
    QVERIFY(!m_fixture.messages().shown().contains(confirmPosting));
    // The operator is put back on the amount, and nothing has been stored.
    QCOMPARE(focusName(), u"A19"_s);
    QCOMPARE(rowCount(u"atende.Mdb"_s, u"atende"_s), 0);
}

void tst_Atendimento::statusChange()
{
    open();
    // Nothing chosen.
    combo(u"ST"_s)->setEditText(QString());
    click(u"Command6"_s);
    // The missing status is reported before any question, even though no order is loaded either.
    QCOMPARE(m_fixture.messages().shown(), QStringList { u"Primeiro defina o novo status."_s });
    QCOMPARE(focusName(), u"ST"_s);

    // No order loaded: the question is asked and Yes writes nothing.
    m_fixture.messages().clear();
    combo(u"ST"_s)->setEditText(u"Cancelado"_s);
    m_fixture.messages().answer(true);
    click(u"Command6"_s);
    // The question stands alone: without an order there is no message of success after the yes.
    QCOMPARE(m_fixture.messages().shown(), QStringList { confirmAlteration });

    // The status alone is written; other edits on screen are not.
    const ServiceOrder order = storeOrder(u"A caminho"_s);
    m_window->showOrder(order.code());
    typeAndLeave(edit(u"A16"_s), u"NÃO GRAVAR"_s);
    combo(u"ST"_s)->setEditText(u"Em rota"_s);
    m_fixture.messages().clear();
    m_fixture.messages().answer(true);
    click(u"Command6"_s);
    QCOMPARE(m_fixture.messages().shown(),
             (QStringList { confirmAlteration, u"Status alterado com sucesso."_s }));
    ServiceOrder stored = *ServiceOrderRepository().findRow(order.rowId);
    // "Em rota" is not in the status list, so a freely typed status is accepted and stored as it
    // is.
    QCOMPARE(stored.value(u"ST"_s), u"Em rota"_s);
    QCOMPARE(stored.value(u"a16"_s), QString());

    // To "Entregue": the warning, the question, then the order is locked for good.
    combo(u"ST"_s)->setEditText(DeliveredStatus);
    m_fixture.messages().clear();
    m_fixture.messages().answer(true);
    click(u"Command6"_s);
    QCOMPARE(m_fixture.messages().shown(),
             (QStringList { deliveredWarning, confirmAlteration, u"Status alterado com sucesso."_s }));
    m_fixture.messages().clear();
    click(u"Command6"_s);
    // The lock is checked first: this time neither the warning nor the question appears, although
    // the field still reads as delivered.
    QCOMPARE(m_fixture.messages().shown(), QStringList { delivered });

    // Gone meanwhile: nothing changes and the operator is told.
    const ServiceOrder other = storeOrder(u"A caminho"_s);
    m_window->showOrder(other.code());
    // Removes the row behind the window's back, after the window has loaded it.
    ServiceOrderRepository().remove(other.rowId);
    combo(u"ST"_s)->setEditText(u"Outros"_s);
    m_fixture.messages().clear();
    m_fixture.messages().answer(true);
    click(u"Command6"_s);
    // The question, then the notice that the order no longer exists in place of the message of
    // success.
    QCOMPARE(m_fixture.messages().shown().size(), 2);
    QVERIFY(m_fixture.messages().shown().at(1).contains(u"não existe mais"_s));
}

void tst_Atendimento::deleteWithThePassword()
{
    open();
    // The password comes first, even with no order loaded.
    m_replies << u"frundelk"_s;
    click(u"Command11"_s);
    QCOMPARE(m_prompts, QStringList { u"Senha: Digite a senha de exclusão."_s });
    QCOMPARE(m_fixture.messages().shown(), QStringList { u"Primeiro faça a busca do atendimento."_s });

    // A delivered order is used on purpose: the lock against alteration does not stop a deletion
    // made with the password.
    const ServiceOrder order = storeOrder(DeliveredStatus);
    // storeOrder() posts nothing, so a posting for this order is added by hand to show that
    // deleting the order leaves it alone.
    Database(u"a16.Mdb"_s)
        .exec(u"INSERT INTO a1 (codigo, c3, c12) VALUES ('00001', :c, '25,00')"_s,
              { { u":c"_s, order.code() } });
    m_window->showOrder(order.code());
    for (const QString &wrong : { QString(), u"ERRADA"_s }) {
        m_fixture.messages().clear();
        m_replies << wrong;
        click(u"Command11"_s);
        // An empty or wrong reply ends the command without any box, and the order stays loaded.
        QVERIFY(m_fixture.messages().shown().isEmpty());
        QCOMPARE(label(u"CODIGO"_s), order.code());
    }

    m_replies << u"FRUNDELK"_s;
    m_fixture.messages().answer(true);
    click(u"Command11"_s);
    QCOMPARE(m_fixture.messages().shown(), QStringList { u"Confirma exclusão?"_s });
    QCOMPARE(rowCount(u"atende.Mdb"_s, u"atende"_s), 0);
    QCOMPARE(rowCount(u"a16.Mdb"_s, u"a1"_s), 1); // its postings stay
    // After the deletion the window is empty and ready for a new order, with the focus back on the
    // telephone field.
    QCOMPARE(label(u"CODIGO"_s), QString());
    QCOMPARE(edit(u"A6"_s)->text(), QString());
    QCOMPARE(focusName(), u"a4"_s);
}

void tst_Atendimento::courierBoardAndFee()
{
    open();
    auto *grid = find<FlexGrid>(u"Grid1"_s);
    auto doubleClickRow = [grid](int row) {
        // The cell's position is relative to the viewport, so the double click is sent there and
        // not to the grid itself.
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    };

    // No: nothing at all, even with no position chosen.
    doubleClickRow(2);
    // Row 2 is the second courier by name, since row 0 is the heading. No answer was queued and no
    // second box follows, so the question counts as declined.
    QCOMPARE(m_fixture.messages().shown(), QStringList { u"Deseja mudar a posição do motoqueiro: PEDRO"_s });
    m_fixture.messages().clear();
    m_fixture.messages().answer(true);
    doubleClickRow(2);
    QCOMPARE(m_fixture.messages().shown().value(1),
             u"Primeiro defina a nova posição no campo nova posição."_s);
    // The operator is taken to the field that is missing, and the courier's position is unchanged.
    QCOMPARE(focusName(), u"PZ"_s);
    QCOMPARE(courierPosition(u"PEDRO"_s), u"Livre"_s);

    combo(u"PZ"_s)->setEditText(u"Almoço"_s);
    m_fixture.messages().answer(true);
    doubleClickRow(2);
    QCOMPARE(courierPosition(u"PEDRO"_s), u"Almoço"_s);
    QCOMPARE(board(), (QStringList { u"ANDRÉ=Em atendimento"_s, u"PEDRO=Almoço"_s }));

    // The fee: 10 proposed as 10,00; a typed value is replaced on each departure; an empty
    // fee gives an empty value; an empty courier leaves the value alone.
    typeAndLeave(box(u"VE"_s), u"7"_s);
    // Leaving the courier field overwrites the 7 typed before, so a different value has to be
    // entered after the courier.
    typeAndLeave(combo(u"A18"_s), u"PEDRO"_s);
    QCOMPARE(box(u"VE"_s)->value(), u"10,00"_s);
    typeAndLeave(combo(u"A18"_s), u"ANDRÉ"_s);
    // This courier is stored without a fee, which clears the field and the label; neither falls
    // back to 0,00.
    QCOMPARE(box(u"VE"_s)->value(), QString());
    QCOMPARE(label(u"VM"_s), QString());
    typeAndLeave(box(u"VE"_s), u"3"_s);
    // Emptied here because typeAndLeave() types nothing for an empty text and would keep the old
    // name.
    combo(u"A18"_s)->setEditText(QString());
    typeAndLeave(combo(u"A18"_s), QString());
    // With no courier the label goes to 0,00 while the field keeps the 3 typed by the operator.
    QCOMPARE(label(u"VM"_s), u"0,00"_s);
    QCOMPARE(box(u"VE"_s)->value(), u"3"_s);
}

void tst_Atendimento::newAfterLoadingAnOrder()
{
    const ServiceOrder order = storeOrder(u"A caminho"_s);
    open();
    m_window->showOrder(order.code());
    QCOMPARE(combo(u"A1"_s)->currentText(), u"BIA"_s);
    // The stored 2026-03-05 as the date box gives it.
    QCOMPARE(box(u"A2"_s)->value(), u"05032026"_s);
    QCOMPARE(combo(u"A18"_s)->currentText(), u"PEDRO"_s);
    // An order number that is not stored changes nothing.
    m_window->showOrder(u"0000099"_s);
    // The fields stay as they were, though the number shown does change;
    // numberNotLoadedLeavesTheLoadedOrder() covers what may follow from that.
    QCOMPARE(edit(u"A6"_s)->text(), u"ACME LTDA"_s);

    click(u"Command4"_s);
    QCOMPARE(label(u"CODIGO"_s), QString());
    QCOMPARE(edit(u"A6"_s)->text(), QString());
    QCOMPARE(combo(u"ST"_s)->currentText(), QString());
    QCOMPARE(combo(u"A18"_s)->currentText(), QString());
    QCOMPARE(combo(u"A1"_s)->currentText(), u"BIA"_s); // the taker stays
    // Today's date and not that of the order just left, so a new order does not inherit an old
    // date.
    QCOMPARE(box(u"A2"_s)->value(), todayDigits());
    QCOMPARE(box(u"VE"_s)->value(), u"0,00"_s);
    QCOMPARE(label(u"nr"_s), u"1"_s);
    QCOMPARE(focusName(), u"a4"_s);
}

void tst_Atendimento::unreadableStatusFile()
{
    // The window speaks of sta.mdb, but the file on disk is sta.db, and that is the one to damage.
    QFile sta(m_fixture.folder().file(u"sta.db"_s));
    QVERIFY(sta.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A file that begins like this lacks the SQLite header, so reading it as a database fails.
    sta.write(QByteArray(4096, 'x'));
    sta.close();
    open();
    QCOMPARE(m_fixture.messages().shown().size(), 1);
    QVERIFY(m_fixture.messages().shown().at(0).contains(u"sta.mdb"_s));
    // The failure costs the status list alone: the board is filled and the window stays open.
    QCOMPARE(combo(u"ST"_s)->count(), 0);
    QCOMPARE(board().size(), 2);
    QVERIFY(m_window->isVisible());
}

void tst_Atendimento::pendingServiceIsAppliedAfterTheLoad()
{
    // Set before the window exists, so it has to wait until the window has put its own defaults,
    // such as 0,00, into the fields.
    setPendingService({ u"ENTREGA EXPRESSA"_s, u"18,00"_s });
    open();
    QCOMPARE(edit(u"A21"_s)->text(), u"ENTREGA EXPRESSA"_s);
    QCOMPARE(box(u"A19"_s)->value(), u"18,00"_s);
    // Nothing is left to take, so the service is used once and does not turn up again in the next
    // order.
    QVERIFY(!takePendingService());
}

// The window shows a number under the fields of the order loaded before it, either
// because no row has it or because another desk deleted the listed row meanwhile.
// Whatever command follows, the order loaded before stays as stored.
void tst_Atendimento::numberNotLoadedLeavesTheLoadedOrder_data()
{
    QTest::addColumn<bool>("fromTheList");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("shown");

    const QString notPosted = u"Este atendimento não existe mais: nenhum lançamento foi feito."_s;
    const QStringList deleted { u"Confirma exclusão?"_s };
    // After the yes to the alteration there is no message that it was made, and the yes to the
    // posting leads to the notice. The printing question still follows.
    const QStringList saved { confirmAlteration, confirmPosting, notPosted, askPrint };
    // The question alone: neither success nor an error is reported.
    const QStringList status { confirmAlteration };
    for (bool fromTheList : { false, true }) {
        const char *how = fromTheList ? "listed row deleted meanwhile" : "number no row has";
        // Builds the row name in printf style from the way and the command, so the six
        // combinations can be told apart in the log.
        QTest::addRow("%s: delete", how) << fromTheList << u"Command11"_s << deleted;
        QTest::addRow("%s: save", how) << fromTheList << u"Command16"_s << saved;
        QTest::addRow("%s: status", how) << fromTheList << u"Command6"_s << status;
    }
}

void tst_Atendimento::numberNotLoadedLeavesTheLoadedOrder()
{
    QFETCH(bool, fromTheList);
    QFETCH(QString, command);
    QFETCH(QStringList, shown);

    // All three have the same fields, so what differs below comes from the number the window
    // shows.
    const ServiceOrder first = storeOrder(u"A caminho"_s);
    storeOrder(u"A caminho"_s);
    const ServiceOrder third = storeOrder(u"A caminho"_s);
    open();
    const QStringList columns { u"CODIGO"_s, u"a6"_s, u"a16"_s, u"ST"_s, u"VE"_s };
    const QStringList before = rows(u"atende.Mdb"_s, u"atende"_s, columns);

    // Loads the first order, whose fields stay on screen while the number changes underneath them.
    click(u"Command1"_s);
    QCOMPARE(label(u"CODIGO"_s), first.code());
    if (fromTheList) {
        auto *tabs = find<QTabWidget>(u"SSTab1"_s);
        tabs->setCurrentIndex(1);
        click(u"Command15"_s);
        auto *grid = find<PagedGrid>(u"DBGrid1"_s);
        // Rows count from 0, so row 2 is the third order. The check makes sure the right one is
        // about to be deleted.
        QCOMPARE(grid->pagedModel()->text(2, 0), third.code());
        // Another desk deletes the listed order before it is picked.
        Database(u"atende.Mdb"_s)
            .exec(u"DELETE FROM atende WHERE CODIGO = :c"_s, { { u":c"_s, third.code() } });
        grid->setFocus();
        grid->setCurrentRow(2);
        // Enter picks the row from the list as it was read before the deletion: the window returns
        // to the first tab and shows the number, though the row is gone.
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(label(u"CODIGO"_s), third.code());
    } else {
        m_window->showOrder(u"0000099"_s);
        QCOMPARE(label(u"CODIGO"_s), u"0000099"_s);
    }
    // Taken after the other desk's deletion and before the command, so any difference found later
    // was made by the command.
    const QStringList stored = rows(u"atende.Mdb"_s, u"atende"_s, columns);

    // The loaded order's fields are still on screen, changed by the clerk.
    QCOMPARE(edit(u"A6"_s)->text(), u"ACME LTDA"_s);
    typeAndLeave(edit(u"A16"_s), u"ENTREGAR NA PORTARIA"_s);
    combo(u"ST"_s)->setEditText(u"Cancelado"_s);
    m_fixture.messages().clear();
    // Queued for all three commands, each using what it asks for: the deletion needs the password
    // and one yes, the status change one yes, and the save two yeses and a no to printing.
    m_replies << u"FRUNDELK"_s;
    for (bool yes : { true, true, false })
        m_fixture.messages().answer(yes);
    click(command);

    QCOMPARE(m_fixture.messages().shown(), shown);
    QCOMPARE(rows(u"atende.Mdb"_s, u"atende"_s, columns), stored);
    // Two orders remain if the listed one was deleted, otherwise all three.
    QCOMPARE(stored.size(), fromTheList ? before.size() - 1 : before.size());
    // The first order supplied the fields on screen, so it is the one a write aimed at the wrong
    // row would hit.
    QCOMPARE(stored.first(), before.first());
    QCOMPARE(rowCount(u"a15.Mdb"_s, u"a1"_s), 0);
    QCOMPARE(rowCount(u"a16.Mdb"_s, u"a1"_s), 0);
    QCOMPARE(rowCount(u"CA.MDB"_s, u"cada"_s), 0);
    // A delete clears the window all the same; the other commands leave it as it was.
    if (command == u"Command11"_s) {
        QCOMPARE(label(u"CODIGO"_s), QString());
        QCOMPARE(edit(u"A6"_s)->text(), QString());
    } else {
        QCOMPARE(edit(u"A16"_s)->text(), u"ENTREGAR NA PORTARIA"_s);
    }
}

void tst_Atendimento::textsInSightAtEveryWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("the window's least width") << 0;
    QTest::newRow("a 1024 screen") << 1010;
    QTest::newRow("wide") << 1400;
}

void tst_Atendimento::textsInSightAtEveryWidth()
{
    QFETCH(int, width);
    open();
    // Asking for less than the layout needs would not show its real minimum, so the larger of the
    // two is used; a width of 0 therefore means that minimum.
    m_window->resize(qMax(width, m_window->minimumSizeHint().width()), 700);
    QCoreApplication::processEvents();
    // Also bounds the minimum itself: for the row with 0 the window may be at most 956 pixels
    // wide.
    QVERIFY(m_window->width() <= qMax(width, 956));
    for (const QString &name : { u"A12"_s, u"A16"_s }) {
        QLineEdit *task = edit(name);
        task->setText(u"Entregar em mãos"_s);
        QStyleOptionFrame frame;
        frame.initFrom(task);
        // The style reports the area it leaves for text inside the frame, which is narrower than
        // the widget.
        const QRect room = task->style()->subElementRect(QStyle::SE_LineEditContents, &frame, task);
        // The text with its margins and the caret after it: nothing scrolls out of sight.
        QVERIFY2(task->fontMetrics().horizontalAdvance(task->text()) + 5 <= room.width(),
                 qPrintable(u"%1: %2 px"_s.arg(name).arg(room.width())));
    }
    auto *board = find<FlexGrid>(u"Grid1"_s);
    const int columns = board->columnWidth(0) + board->columnWidth(1);
    // The two columns fill the visible area exactly, with neither a gap at the right nor a part
    // that must be scrolled to.
    QCOMPARE(columns, board->viewport()->width());
}

// The picker is closed with a pick or without one; the clerk then types on.
void tst_Atendimento::focusAfterAPick_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("pick");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("tabTo");
    // After a pick the focus moves on to the next field to fill in, and Tab continues from there.
    // Without a pick it stays on the button, and Tab leads to the field after it.
    QTest::newRow("service picked") << u"Command19"_s << true << u"A17"_s << u"A22"_s;
    QTest::newRow("price table closed") << u"Command19"_s << false << u"Command19"_s << u"A17"_s;
    QTest::newRow("client picked") << u"Command5"_s << true << u"A7"_s << u"A8"_s;
    QTest::newRow("pick-up picked") << u"Command21"_s << true << u"A10"_s << u"A11"_s;
    QTest::newRow("delivery picked") << u"Command22"_s << true << u"A14"_s << u"A15"_s;
    QTest::newRow("client search closed") << u"Command22"_s << false << u"Command22"_s << u"A14"_s;
}

void tst_Atendimento::focusAfterAPick()
{
    QFETCH(QString, button);
    QFETCH(bool, pick);
    QFETCH(QString, focus);
    QFETCH(QString, tabTo);
    // Gives the price table a row that can be picked.
    Database(u"SERVI.mdb"_s)
        .exec(u"INSERT INTO SERVI (cod, A1, A2, K1) VALUES ('000001', 'MOTO', '25,00', 'moto')"_s);
    open();
    const QStringList statuses = rows(u"sta.mdb"_s, u"sta"_s, { u"sta"_s });
    // The picker runs its own event loop inside the key press below, and the code after that line
    // waits until it closes. This timer is set beforehand so that it fires within that loop and
    // can work the picker.
    QTimer::singleShot(0, [pick] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        if (!pick) {
            QTest::keyClick(modal, Qt::Key_Escape);
            // Covers a picker that Escape alone does not close.
            modal->close();
        } else if (auto *table = modal->findChild<FlexGrid *>(u"Grid1"_s)) {
            // A FlexGrid named Grid1 marks the price table. Its double click is raised directly
            // with the first data row, while the client search is worked through its grid with
            // Enter.
            table->dataRowDoubleClicked(1);
        } else {
            auto *grid = modal->findChild<DataGrid *>(u"DBGrid1"_s);
            grid->setFocus();
            grid->setCurrentRow(0);
            QTest::keyClick(grid, Qt::Key_Return);
        }
    });
    find<QPushButton>(button)->setFocus();
    // Space presses the focused button, so the picker opens from the keyboard with the focus on
    // that button.
    QTest::keyClick(find<QPushButton>(button), Qt::Key_Space);
    // The key press returns once the picker has ended, so no dialog may be left at this point.
    QVERIFY(!QApplication::activeModalWidget());
    // What a desktop does once the picker is gone; offscreen, nothing else would.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QCOMPARE(focusName(), focus);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusName(), tabTo);
    // A note typed next goes into a field, never into the status list.
    QTest::keyClicks(QApplication::focusWidget(), u"paga"_s);
    // Compared with the list read before the picker opened, to show that the typed word has not
    // become a new status.
    QCOMPARE(rows(u"sta.mdb"_s, u"sta"_s, { u"sta"_s }), statuses);
}

void tst_Atendimento::tabFromAButtonBesideAField_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("previous");
    QTest::newRow("client search") << u"Command5"_s << u"A7"_s << u"A6"_s;
    QTest::newRow("pick-up search") << u"Command21"_s << u"A10"_s << u"A9"_s;
    QTest::newRow("delivery search") << u"Command22"_s << u"A14"_s << u"A13"_s;
    QTest::newRow("price table") << u"Command19"_s << u"A17"_s << u"A21"_s;
    // Both buttons beside the status field lead on to A18 and back to ST, so Tab from one of them
    // does not stop at the other.
    QTest::newRow("status list") << u"Command23"_s << u"A18"_s << u"ST"_s;
    QTest::newRow("status change") << u"Command6"_s << u"A18"_s << u"ST"_s;
    // PZ is the last field, so going back from the first toolbar button returns there. From the
    // last button, in the next row, Tab starts over at a3.
    QTest::newRow("toolbar, save") << u"Command16"_s << u"Command4"_s << u"PZ"_s;
    QTest::newRow("toolbar, last") << u"Command12"_s << u"a3"_s << u"Command14"_s;
}

void tst_Atendimento::tabFromAButtonBesideAField()
{
    QFETCH(QString, button);
    QFETCH(QString, next);
    QFETCH(QString, previous);
    open();
    find<QPushButton>(button)->setFocus();
    QTest::keyClick(find<QPushButton>(button), Qt::Key_Tab);
    QCOMPARE(focusName(), next);
    // The first Tab has moved the focus away, so it is put back before the other direction is
    // tried.
    find<QPushButton>(button)->setFocus();
    // Qt reports Shift+Tab as the key Backtab with the shift modifier, so both are sent.
    QTest::keyClick(find<QPushButton>(button), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusName(), previous);
}

// Supplies main() with a QApplication, which the widgets need. The class with Q_OBJECT is declared
// in this source file and not in a header, so its generated moc code has to be included after it.
QTEST_MAIN(tst_Atendimento)
#include "tst_atendimento.moc"
