/*
 * Drives the help viewer and its maintenance windows with key presses and clicks, then compares
 * three things: what the fields show, what the list shows and what ajuda.mdb holds. Rows are put
 * into the file directly, mostly before the viewer opens, so that the windows find them as
 * existing data. Taking an entry out deletes it from the file and leaves it only in the fields,
 * which is why much of the checking is about putting it back or dropping it. Answers to questions
 * are set before the action that raises them.
 */
#include "viewerfixture.h"

#include <QAction>

using namespace Qt::StringLiterals;
using namespace velonix;
using namespace helpdata;

class tst_HelpEntryEditor : public QObject, public ViewerFixture
{
    Q_OBJECT

private slots:
    // QtTest calls init and cleanup around each test function and each data row, so rows written
    // by one case are gone in the next.
    void init() { startViewer(); }
    void cleanup() { finishViewer(); }

    void saveAndTakeOut();
    void saveOfATitleThatHasAText();
    void discardQuestion_data();
    void discardQuestion();
    void takeOutWithoutTextAfterOneWithText();
    void takeOutOfATitleAnotherDeskTookOut();
    void faqWindow();
    void emptyPasteIntoTheText();
};

void tst_HelpEntryEditor::saveAndTakeOut()
{
    openViewer();
    HelpEntryEditor *cada = openCada();
    QVERIFY(cada);
    QCOMPARE(listed(cada), QStringList());

    // Saving with an empty title writes nothing and keeps the text.
    enter(textOf(cada));
    type(textOf(cada), u"sem título"_s);
    save(cada);
    QCOMPARE(texts(), QStringList());
    QCOMPARE(textOf(cada)->toPlainText(), u"sem título"_s);
    textOf(cada)->clear();

    // Enter in the title moves on to the text; Enter in the text starts a new line.
    enter(titleOf(cada));
    type(titleOf(cada), u"Clientes"_s);
    key(titleOf(cada), Qt::Key_Return);
    QCOMPARE(focus(), textOf(cada));
    type(textOf(cada), u"linha 1"_s);
    key(textOf(cada), Qt::Key_Return);
    type(textOf(cada), u"linha 2"_s);
    save(cada);
    QCOMPARE(column(u"topico"_s, u"a1"_s), QStringList { u"Clientes"_s });
    QCOMPARE(texts(), QStringList { u"Clientes=linha 1\nlinha 2"_s });
    QCOMPARE(listed(cada), QStringList { u"Clientes"_s });
    QCOMPARE(titleOf(cada)->text(), QString());
    QCOMPARE(textOf(cada)->toPlainText(), QString());
    QCOMPARE(focus(), titleOf(cada));

    // Taken out: gone from the file, standing in the fields; saved under a new title,
    // the entry is renamed.
    takeOut(cada, u"Clientes"_s);
    QCOMPARE(titleOf(cada)->text(), u"Clientes"_s);
    QCOMPARE(textOf(cada)->toPlainText(), u"linha 1\nlinha 2"_s);
    QCOMPARE(column(u"topico"_s, u"a1"_s), QStringList());
    QCOMPARE(texts(), QStringList());
    QCOMPARE(listed(cada), QStringList());
    QCOMPARE(focus(), titleOf(cada));
    // End drops a selection the field may have made on entry and puts the caret last, so the typed
    // " novos" extends "Clientes" instead of replacing it.
    key(titleOf(cada), Qt::Key_End);
    type(titleOf(cada), u" novos"_s);
    save(cada);
    QCOMPARE(column(u"topico"_s, u"a1"_s), QStringList { u"Clientes novos"_s });
    QCOMPARE(texts(), QStringList { u"Clientes novos=linha 1\nlinha 2"_s });

    // Saved: closing asks nothing.
    cada->close();
    QVERIFY(m_fixture.messages().shown().isEmpty());
}

void tst_HelpEntryEditor::saveOfATitleThatHasAText()
{
    addTopic(u"Caixa"_s, u"antigo"_s);
    openViewer();
    HelpEntryEditor *cada = openCada();
    // The title differs from the stored "Caixa" only in case. The match ignores case, so the old
    // text must survive, no second title may appear, and the typed entry stays in the fields.
    typeEntry(cada, u"CAIXA"_s, u"novo"_s);
    save(cada);
    QCOMPARE(m_fixture.messages().shown(), QStringList { HelpEntryEditor::textExistsMessage() });
    QCOMPARE(titleOf(cada)->text(), u"CAIXA"_s);
    QCOMPARE(textOf(cada)->toPlainText(), u"novo"_s);
    QCOMPARE(texts(), QStringList { u"Caixa=antigo"_s });
    QCOMPARE(column(u"topico"_s, u"a1"_s), QStringList { u"Caixa"_s });
}

void tst_HelpEntryEditor::discardQuestion_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("discard");
    // Four ways of leaving a taken-out entry, with both answers to the question: eight rows.
    for (const QString &action : { u"second take-out"_s, u"close window"_s,
             u"close viewer"_s, u"Esc in viewer"_s }) {
        QTest::newRow(qPrintable(action + u", Sim"_s)) << action << true;
        QTest::newRow(qPrintable(action + u", Não"_s)) << action << false;
    }
}

void tst_HelpEntryEditor::discardQuestion()
{
    QFETCH(QString, action);
    QFETCH(bool, discard);
    addTopic(u"Agenda"_s, u"da agenda"_s);
    addTopic(u"Caixa"_s, u"do caixa"_s);
    openViewer();
    // The window deletes itself when closed. A QPointer turns null at that moment, which is what
    // the check further down relies on.
    QPointer<HelpEntryEditor> cada = openCada();
    takeOut(cada, u"Agenda"_s);
    // What is typed after the take-out is not what is put back.
    type(titleOf(cada), u" editada"_s);
    m_fixture.messages().answer(discard);

    if (action == u"second take-out"_s)
        takeOut(cada, u"Caixa"_s);
    else if (action == u"close window"_s)
        cada->close();
    else if (action == u"close viewer"_s)
        m_viewer->close();
    else
        key(m_viewer->A1, Qt::Key_Escape);

    QCOMPARE(m_fixture.messages().shown(), QStringList { HelpEntryEditor::discardQuestion() });
    // A reflex Enter keeps the entry.
    QVERIFY(m_fixture.messages().kinds()
        == QList<Messages::Kind> { Messages::Kind::QuestionDefaultNo });
    // With Não the entry returns as it was taken out, "Agenda" with its text, not as "Agenda
    // editada".
    const QStringList keptTexts = discard ? QStringList {} : QStringList { u"Agenda=da agenda"_s };
    // The second take-out has removed "Caixa" from the file too, so after Sim both tables are
    // empty and after Não only "Agenda" is there.
    if (action == u"second take-out"_s) {
        QCOMPARE(titleOf(cada)->text(), u"Caixa"_s);
        QCOMPARE(textOf(cada)->toPlainText(), u"do caixa"_s);
        QCOMPARE(column(u"topico"_s, u"a1"_s), discard ? QStringList() : QStringList { u"Agenda"_s });
        QCOMPARE(texts(), keptTexts);
        QCOMPARE(listed(cada), discard ? QStringList() : QStringList { u"Agenda"_s });
    } else {
        // "Agenda" was written first but is put back as a new row, so in rowid order it now
        // follows "Caixa".
        QCOMPARE(column(u"topico"_s, u"a1"_s),
            discard ? QStringList { u"Caixa"_s } : QStringList({ u"Caixa"_s, u"Agenda"_s }));
        QCOMPARE(texts(), QStringList { u"Caixa=do caixa"_s } + keptTexts);
        // A deferred delete waits for the event loop, which the test does not return to here.
        // Without this call the pointer would still be set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!cada);
        QCOMPARE(m_viewer->isVisible(), action == u"close window"_s);
    }
}

void tst_HelpEntryEditor::takeOutWithoutTextAfterOneWithText()
{
    addTopic(u"Caixa"_s, u"do caixa"_s);
    addTitles(u"topico"_s, { u"Agenda"_s });
    openViewer();
    HelpEntryEditor *cada = openCada();
    takeOut(cada, u"Caixa"_s);
    QCOMPARE(textOf(cada)->toPlainText(), u"do caixa"_s);
    m_fixture.messages().answer(false);
    takeOut(cada, u"Agenda"_s);
    QCOMPARE(titleOf(cada)->text(), u"Agenda"_s);
    QCOMPARE(textOf(cada)->toPlainText(), QString());
    // Saved as it stands, "Agenda" gets an empty text, never the one of "Caixa".
    save(cada);
    // "Caixa" comes first because the answer Não put it back before "Agenda" was loaded and saved.
    QCOMPARE(texts(), QStringList({ u"Caixa=do caixa"_s, u"Agenda="_s }));
}

void tst_HelpEntryEditor::takeOutOfATitleAnotherDeskTookOut()
{
    addTopic(u"Caixa"_s, u"do caixa"_s);
    addTopic(u"Agenda"_s, u"da agenda"_s);
    openViewer();
    HelpEntryEditor *cada = openCada();
    typeEntry(cada, u"rascunho"_s, u"texto de antes"_s);
    {
        // The rows go after the window has filled its list, so "Caixa" can still be double-clicked
        // there although the file no longer has it.
        Database db(u"ajuda.mdb"_s);
        db.exec(u"DELETE FROM topico WHERE a1 = 'Caixa'"_s);
        db.exec(u"DELETE FROM conteudo WHERE ID = 'Caixa'"_s);
    }
    // The failed take-out empties the fields, draft included, and the list is read again without
    // "Caixa".
    takeOut(cada, u"Caixa"_s);
    QCOMPARE(titleOf(cada)->text(), QString());
    QCOMPARE(textOf(cada)->toPlainText(), QString());
    QCOMPARE(listed(cada), QStringList { u"Agenda"_s });
    QCOMPARE(texts(), QStringList { u"Agenda=da agenda"_s });
    // Nothing was taken out, so nothing is asked.
    cada->close();
    QVERIFY(m_fixture.messages().shown().isEmpty());
}

void tst_HelpEntryEditor::faqWindow()
{
    addTopic(u"Caixa"_s, u"do caixa"_s);
    addTitles(u"faq"_s, { u"Como faço backup?"_s });
    openViewer();
    QPointer<HelpEntryEditor> cada = openCada();
    QCOMPARE(child<QPushButton>(cada, u"Command13"_s)->toolTip(),
        u"Busca registro pelo campo ao lado."_s);
    child<QAction>(cada, u"Faq"_s)->trigger();
    QPointer<HelpEntryEditor> faq = m_viewer->faq();
    QVERIFY(faq && faq->isVisible());
    QCOMPARE(faq->windowTitle(), u"Cadastro FAQ"_s);
    QCOMPARE(listed(faq), QStringList { u"Como faço backup?"_s });

    // A question of a topic's title shares the topic's text.
    typeEntry(faq, u"caixa"_s, u"outro"_s);
    save(faq);
    QCOMPARE(m_fixture.messages().shown(), QStringList { HelpEntryEditor::textExistsMessage() });
    // The new question enters faq although its text is refused: conteudo already has a text for
    // "Caixa", matched without regard to case, and that one stays.
    QCOMPARE(column(u"faq"_s, u"a1"_s), QStringList({ u"Como faço backup?"_s, u"caixa"_s }));
    QCOMPARE(listed(cada), QStringList { u"Caixa"_s });

    // The menu of faq does nothing; closing cada leaves faq open.
    child<QAction>(faq, u"Faq"_s)->trigger();
    // The same pointer as before shows that no second window was opened.
    QCOMPARE(m_viewer->faq(), faq.data());
    cada->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!cada);
    QVERIFY(faq && faq->isVisible());
}

void tst_HelpEntryEditor::emptyPasteIntoTheText()
{
    openViewer();
    HelpEntryEditor *cada = openCada();
    textOf(cada)->setPlainText(u"escrito"_s);
    // The caret stands at the end with nothing selected, so a paste of nothing has no reason to
    // change the text.
    pasteNothing(textOf(cada));
    QCOMPARE(textOf(cada)->toPlainText(), u"escrito"_s);
}

// The class is declared in a .cpp file, so its moc output has to be included below for the slots
// to be found.
QTEST_MAIN(tst_HelpEntryEditor)
#include "tst_helpentryeditor.moc"
