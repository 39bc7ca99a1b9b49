/*
 * Drives the help viewer's window as a user would, by typing, Tab, Enter, clicks, F12 and Esc, and
 * compares the text it shows with rows written straight to the database. Before each test init()
 * starts the fixture and writes the same small set of titles and texts; the test then calls
 * openViewer() itself, so it can still change or ruin the file first. Look-ups run from the title
 * box A1 to the text box Text1, while the fixture records the messages shown so that silence can
 * be checked too.
 */
#include "viewerfixture.h"

#include <QFile>

using namespace Qt::StringLiterals;
using namespace velonix;
using namespace helpdata;

class tst_Ajuda : public QObject, public ViewerFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        startViewer();
        // "Agenda" gets a title but no text, and the faq question gets its text through conteudo
        // like a topic. Tests count on exactly three topics here.
        addTopic(u"Ordem de serviço"_s, u"Como abrir uma ordem."_s);
        addTopic(u"Caixa d'água"_s, u"Apóstrofo no título."_s);
        addTitles(u"topico"_s, { u"Agenda"_s });
        addTitles(u"faq"_s, { u"Como faço backup?"_s });
        addTexts({ { u"Como faço backup?"_s, u"Pelo menu Backup."_s } });
    }
    void cleanup() { finishViewer(); }

    void startsWithTheTopicsListed();
    void lookUp_data();
    void lookUp();
    void enteringTheTopicEmptiesTheText();
    void f12AndEsc();
    void unreadableHelpFile_data();
    void unreadableHelpFile();
    void emptyPasteIntoTheText();
};

void tst_Ajuda::startsWithTheTopicsListed()
{
    openViewer();
    QCOMPARE(m_viewer->windowTitle(), u"Software - Ajuda"_s);
    QStringList items;
    for (int i = 0; i < m_viewer->A1->count(); ++i)
        items << m_viewer->A1->itemText(i);
    // Written as Ordem, Caixa, Agenda but listed alphabetically, and the faq question is not
    // offered. Nothing is preselected, so both boxes start empty.
    QCOMPARE(items, QStringList({ u"Agenda"_s, u"Caixa d'água"_s, u"Ordem de serviço"_s }));
    QCOMPARE(m_viewer->A1->currentText(), QString());
    QCOMPARE(m_viewer->Text1->toPlainText(), QString());

    // The list is filled only at the start; a title added since is found all the same.
    addTopic(u"Recibos"_s, u"Novo tópico."_s);
    enter(m_viewer->A1);
    type(m_viewer->A1, u"Recibos"_s);
    key(m_viewer->A1, Qt::Key_Tab);
    QCOMPARE(m_viewer->Text1->toPlainText(), u"Novo tópico."_s);
    // Still three: the look-up went to the file and did not add the new title to the list.
    QCOMPARE(m_viewer->A1->count(), 3);
}

void tst_Ajuda::lookUp_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("shown");
    QTest::newRow("capitals, Tab") << u"ORDEM DE SERVIÇO"_s << u"tab"_s << u"Como abrir uma ordem."_s;
    // Typed titles match whatever their case, including the non-ASCII Ç against ç.
    QTest::newRow("type-ahead, Enter, Enter")
        << u"or"_s << u"enter"_s << u"Como abrir uma ordem."_s;
    QTest::newRow("apostrophe, magnifier") << u"caixa d'água"_s << u"magnifier"_s
                                           << u"Apóstrofo no título."_s;
    // The question is not in the list of A1, yet its text is found, since the look-up is by title
    // and not by list entry.
    QTest::newRow("question typed exactly") << u"Como faço backup?"_s << u"magnifier"_s
                                            << u"Pelo menu Backup."_s;
    QTest::newRow("title without text") << u"Agenda"_s << u"tab"_s << QString();
    // Case is ignored but accents are not: "servico" does not match "serviço", and the text stays
    // empty.
    QTest::newRow("accent left out") << u"ordem de servico"_s << u"tab"_s << QString();
}

void tst_Ajuda::lookUp()
{
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QString, shown);
    openViewer();
    QComboBox *edit = m_viewer->A1;
    enter(m_viewer->A1);
    type(edit, typed);
    if (how == u"tab"_s) {
        key(edit, Qt::Key_Tab);
    } else if (how == u"enter"_s) {
        // Enter moves on to the magnifier, and Enter there presses it.
        key(edit, Qt::Key_Return);
        QCOMPARE(focus(), m_viewer->Command1);
        key(m_viewer->Command1, Qt::Key_Return);
    } else {
        QTest::mouseClick(m_viewer->Command1, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QCOMPARE(m_viewer->Text1->toPlainText(), shown);
    // A title without a text or without a match is no error: the box is empty and no message
    // appears.
    QVERIFY(m_fixture.messages().shown().isEmpty());
}

void tst_Ajuda::enteringTheTopicEmptiesTheText()
{
    openViewer();
    enter(m_viewer->A1);
    type(m_viewer->A1, u"Ordem de serviço"_s);
    // Moving the focus out of A1 is enough to look the title up; no button is pressed.
    enter(m_viewer->Text1);
    QCOMPARE(m_viewer->Text1->toPlainText(), u"Como abrir uma ordem."_s);
    type(m_viewer->Text1, u" rabisco"_s);
    enter(m_viewer->A1);
    QCOMPARE(m_viewer->Text1->toPlainText(), QString());
    // The scribble was only on screen. The stored text is unchanged, so the viewer writes nothing
    // back.
    QCOMPARE(HelpEntries::text(u"Ordem de serviço"_s).value_or(QString()),
        u"Como abrir uma ordem."_s);
}

void tst_Ajuda::f12AndEsc()
{
    openViewer();
    // A QPointer turns null when the window is destroyed, which the check after Esc relies on.
    QPointer<HelpEntryEditor> cada = openCada();
    QVERIFY(cada);
    QVERIFY(cada->isVisible());
    QCOMPARE(cada->windowTitle(), u"Cadastro - Ajuda"_s);
    // Modeless: the viewer takes input beside it.
    QVERIFY(!QApplication::activeModalWidget());
    // F12 again shows the same window, Esc there closes nothing.
    QCOMPARE(openCada(), cada.data());
    key(titleOf(cada), Qt::Key_Escape);
    QVERIFY(cada->isVisible());
    // Esc in the viewer ends the program with its maintenance windows; what was
    // typed there and not saved is not asked about.
    typeEntry(cada, u"Rascunho"_s, u"não gravado"_s);
    key(m_viewer->Text1, Qt::Key_Escape);
    QVERIFY(!m_viewer->isVisible());
    // Deferred deletions are otherwise carried out only by a running event loop, so they are
    // forced here before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!cada);
    QVERIFY(m_fixture.messages().shown().isEmpty());
    // The three topics of init() and no "Rascunho": the draft was dropped, not saved.
    QCOMPARE(column(u"topico"_s, u"a1"_s).size(), 3);
}

void tst_Ajuda::unreadableHelpFile_data()
{
    QTest::addColumn<bool>("missing");
    QTest::newRow("missing") << true;
    QTest::newRow("damaged") << false;
}

void tst_Ajuda::unreadableHelpFile()
{
    QFETCH(bool, missing);
    const QString path = m_fixture.folder().file(u"ajuda.db"_s);
    // On disk the file is ajuda.db, although code and messages call it ajuda.mdb. It must exist at
    // this point, or the test would prove nothing.
    QVERIFY(QFile::remove(path));
    if (!missing) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A file that can be opened but holds no database, to tell damage from absence.
        f.write(QByteArray(4096, 'x'));
    }
    openViewer();
    QCOMPARE(m_fixture.messages().shown().size(), 1);
    QVERIFY2(m_fixture.messages().last().contains(u"ajuda.mdb"_s), qPrintable(m_fixture.messages().last()));

    // The window stays usable: a look-up says so again, and so does maintenance.
    enter(m_viewer->A1);
    type(m_viewer->A1, u"Agenda"_s);
    QTest::mouseClick(m_viewer->Command1, Qt::LeftButton);
    QCoreApplication::processEvents();
    // A lower bound, because the click also takes the focus from A1 and either step may report the
    // failure.
    QVERIFY(m_fixture.messages().shown().size() >= 2);
    HelpEntryEditor *cada = openCada();
    QVERIFY(cada && cada->isVisible());
    QVERIFY(m_fixture.messages().last().contains(u"ajuda.mdb"_s));
    QVERIFY(m_viewer->isVisible());
}

void tst_Ajuda::emptyPasteIntoTheText()
{
    openViewer();
    m_viewer->Text1->setPlainText(u"escrito"_s);
    // A paste that brings nothing must not wipe or replace what stands in the box.
    pasteNothing(m_viewer->Text1);
    QCOMPARE(m_viewer->Text1->toPlainText(), u"escrito"_s);
}

QTEST_MAIN(tst_Ajuda)
#include "tst_ajuda.moc"
