/*
 * Checks the storage rules of HelpEntries without any window: look-up by title, sorted titles,
 * saving, taking out and putting back. Titles live in topico or faq, while both share the texts in
 * conteudo, tied to them only by the title; most of the cases here come from that sharing. Tests
 * write rows straight through helpdata, call HelpEntries, then read the tables back in the order
 * written, so that row order and exact spelling count. The last test runs several threads against
 * one file.
 */
#include "helpdata.h"
#include "helpentries.h"
#include "testfolder.h"

#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using namespace velonix;
using namespace helpdata;

class tst_HelpEntries : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new folder for each test, so rows left by one test cannot reach the next.
        m_folder = std::make_unique<TestFolder>();
        m_folder->setUp();
    }
    void cleanup() { m_folder.reset(); }

    void lookUp_data();
    void lookUp();
    void titlesInOrder();
    void save();
    void saveKeepsAnExistingText();
    void takeOut();
    void takeOutOfATitleAlreadyGone();
    void putBack();
    void twoDesksSaveOneTitle();

private:
    std::unique_ptr<TestFolder> m_folder;
};

void tst_HelpEntries::lookUp_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found"); // "-" for nothing
    QTest::newRow("as stored") << u"Ordem de serviço"_s << u"texto da ordem"_s;
    QTest::newRow("capitals") << u"ORDEM DE SERVIÇO"_s << u"texto da ordem"_s;
    // This title is stored in capitals and typed in small letters, so folding must work both ways
    // and for Ã as well as for plain letters.
    QTest::newRow("accent in capitals") << u"emissão de recibo"_s << u"texto do recibo"_s;
    QTest::newRow("accent left out") << u"ORDEM DE SERVICO"_s << u"-"_s;
    QTest::newRow("apostrophe") << u"Caixa d'água"_s << u"texto do caixa"_s;
    QTest::newRow("question of the faq") << u"Como faço backup?"_s << u"texto do backup"_s;
    // No row in conteudo gives no value at all, unlike the next case, where a row exists with a
    // NULL text and the result is an empty string.
    QTest::newRow("title without text") << u"Agenda"_s << u"-"_s;
    QTest::newRow("missing text value") << u"Sem valor"_s << QString();
    QTest::newRow("empty") << QString() << u"-"_s;
    // The title is compared as a whole: with pattern matching, "Ordem%" would find "Ordem de
    // serviço".
    QTest::newRow("pattern characters") << u"Ordem%"_s << u"-"_s;
    // The clef takes two UTF-16 units, which case folding must carry through unbroken while
    // "NOTAS" still matches "Notas".
    QTest::newRow("character beyond 16 bits") << u"NOTAS 𝄞"_s << u"com clave"_s;
}

void tst_HelpEntries::lookUp()
{
    QFETCH(QString, typed);
    QFETCH(QString, found);
    addTopic(u"Ordem de serviço"_s, u"texto da ordem"_s);
    addTopic(u"EMISSÃO DE RECIBO"_s, u"texto do recibo"_s);
    addTopic(u"Caixa d'água"_s, u"texto do caixa"_s);
    addTopic(u"Notas 𝄞"_s, u"com clave"_s);
    addTitles(u"topico"_s, { u"Agenda"_s, u"Sem valor"_s });
    addTitles(u"faq"_s, { u"Como faço backup?"_s });
    addTexts({ { u"Como faço backup?"_s, u"texto do backup"_s } });
    // Leaves a1 NULL, for the "missing text value" case.
    Database(u"ajuda.mdb"_s).exec(u"INSERT INTO conteudo (ID) VALUES ('Sem valor')"_s);
    // A text with no ID in delivered data is no text of the empty title.
    Database(u"ajuda.mdb"_s).exec(u"INSERT INTO conteudo (a1) VALUES ('órfão')"_s);

    const std::optional<QString> text = HelpEntries::text(typed);
    // "-" stands in for an empty optional, so that "no text" and "an empty text" stay apart in the
    // comparison.
    QCOMPARE(text.value_or(u"-"_s), found);
}

void tst_HelpEntries::titlesInOrder()
{
    addTitles(u"topico"_s, { u"recibo"_s, u"Ábaco"_s, u"agenda"_s, u"Caixa"_s });
    Database(u"ajuda.mdb"_s).exec(u"INSERT INTO topico (a1) VALUES (NULL)"_s);
    addTitles(u"faq"_s, { u"Pergunta"_s });
    // Order ignores case and files Á under A. By plain character codes "Caixa" would come before
    // "agenda" and "Ábaco" last. The NULL title is kept and comes first as an empty string.
    QCOMPARE(HelpEntries::titles(HelpTable::Topics),
        QStringList({ QString(), u"Ábaco"_s, u"agenda"_s, u"Caixa"_s, u"recibo"_s }));
    QCOMPARE(HelpEntries::titles(HelpTable::Faq), QStringList { u"Pergunta"_s });
}

void tst_HelpEntries::save()
{
    QCOMPARE(HelpEntries::save(HelpTable::Topics, u"Clientes"_s, u"linha 1\nlinha 2"_s),
        HelpEntries::SaveResult::Stored);
    // An empty text is a text: a later one does not replace it.
    QCOMPARE(HelpEntries::save(HelpTable::Topics, u"Vazio"_s, QString()),
        HelpEntries::SaveResult::Stored);
    // A question with the title of a topic shares the topic's text.
    QCOMPARE(HelpEntries::save(HelpTable::Faq, u"CLIENTES"_s, u"outro"_s),
        HelpEntries::SaveResult::TextExists);
    // TextExists concerns the text alone: the question's title was still added to faq, spelled as
    // typed, while conteudo keeps one row under "Clientes".
    QCOMPARE(column(u"topico"_s, u"a1"_s), QStringList({ u"Clientes"_s, u"Vazio"_s }));
    QCOMPARE(column(u"faq"_s, u"a1"_s), QStringList { u"CLIENTES"_s });
    QCOMPARE(texts(), QStringList({ u"Clientes=linha 1\nlinha 2"_s, u"Vazio="_s }));
    QCOMPARE(HelpEntries::text(u"clientes"_s).value_or(u"-"_s), u"linha 1\nlinha 2"_s);
}

void tst_HelpEntries::saveKeepsAnExistingText()
{
    addTopic(u"Caixa"_s, u"antigo"_s);
    // "caixa" matches the stored "Caixa", so neither a second title nor a new text is written.
    QCOMPARE(HelpEntries::save(HelpTable::Topics, u"caixa"_s, u"novo"_s),
        HelpEntries::SaveResult::TextExists);
    QCOMPARE(HelpEntries::save(HelpTable::Topics, u"Vazio"_s, QString()),
        HelpEntries::SaveResult::Stored);
    QCOMPARE(HelpEntries::save(HelpTable::Topics, u"Vazio"_s, u"tarde"_s),
        HelpEntries::SaveResult::TextExists);
    QCOMPARE(column(u"topico"_s, u"a1"_s), QStringList({ u"Caixa"_s, u"Vazio"_s }));
    QCOMPARE(texts(), QStringList({ u"Caixa=antigo"_s, u"Vazio="_s }));
}

void tst_HelpEntries::takeOut()
{
    addTopic(u"Caixa d'água"_s, u"primeiro"_s);
    // Delivered data may hold a title twice: the first written goes first.
    addTopic(u"CAIXA D'ÁGUA"_s, u"segundo"_s);
    addTitles(u"topico"_s, { u"Agenda"_s });
    // A question of the same title shares its text.
    addTitles(u"faq"_s, { u"Agenda"_s });
    addTexts({ { u"Agenda"_s, u"comum"_s } });

    // The title comes back as stored, not as typed. Of the two rows that match regardless of case,
    // one goes, together with its own text; "segundo" stays for the other.
    std::optional<TakenOutEntry> out = HelpEntries::takeOut(HelpTable::Topics, u"caixa d'água"_s);
    QVERIFY(out);
    QCOMPARE(out->title, u"Caixa d'água"_s);
    QCOMPARE(out->text.value_or(u"-"_s), u"primeiro"_s);
    QCOMPARE(column(u"topico"_s, u"a1"_s), QStringList({ u"CAIXA D'ÁGUA"_s, u"Agenda"_s }));

    // The shared text leaves with the topic even though the question remains in faq.
    out = HelpEntries::takeOut(HelpTable::Topics, u"Agenda"_s);
    QVERIFY(out);
    QCOMPARE(out->text.value_or(u"-"_s), u"comum"_s);
    QCOMPARE(column(u"faq"_s, u"a1"_s), QStringList { u"Agenda"_s });
    QCOMPARE(texts(), QStringList { u"CAIXA D'ÁGUA=segundo"_s });

    // The question is still there, now without a text.
    out = HelpEntries::takeOut(HelpTable::Faq, u"Agenda"_s);
    QVERIFY(out);
    // The optional itself must be empty. An empty string would mean that a text had been stored,
    // and putting it back would create one.
    QVERIFY(!out->text);
    QCOMPARE(column(u"faq"_s, u"a1"_s), QStringList());
}

void tst_HelpEntries::takeOutOfATitleAlreadyGone()
{
    // Another desk took "Caixa" out and a question of that title was saved since:
    // the stale take-out must not delete the question's text.
    addTitles(u"faq"_s, { u"Caixa"_s });
    addTexts({ { u"Caixa"_s, u"da pergunta"_s } });
    // The text may be deleted only if the title was really found in the given table; here topico
    // has none, so nothing is returned and nothing changes.
    QVERIFY(!HelpEntries::takeOut(HelpTable::Topics, u"Caixa"_s));
    QCOMPARE(texts(), QStringList { u"Caixa=da pergunta"_s });
    QCOMPARE(column(u"faq"_s, u"a1"_s), QStringList { u"Caixa"_s });
}

void tst_HelpEntries::putBack()
{
    addTopic(u"Caixa"_s, u"texto"_s);
    addTitles(u"topico"_s, { u"Agenda"_s });
    const std::optional<TakenOutEntry> withText = HelpEntries::takeOut(HelpTable::Topics, u"Caixa"_s);
    const std::optional<TakenOutEntry> without = HelpEntries::takeOut(HelpTable::Topics, u"Agenda"_s);
    QVERIFY(withText && without);
    // Meanwhile another desk gave "Agenda" a text: putting back keeps it.
    addTexts({ { u"Agenda"_s, u"de outra mesa"_s } });
    // Only the entry is passed, without a table, and the titles still return to topico, so the
    // entry itself tells where it came from.
    HelpEntries::putBack(*withText);
    HelpEntries::putBack(*without);
    QCOMPARE(column(u"topico"_s, u"a1"_s), QStringList({ u"Caixa"_s, u"Agenda"_s }));
    // "Caixa" comes second because its text was written again after the other desk's row.
    QCOMPARE(texts(), QStringList({ u"Agenda=de outra mesa"_s, u"Caixa=texto"_s }));
    // Stored again meanwhile: nothing doubles.
    HelpEntries::putBack(*withText);
    QCOMPARE(column(u"topico"_s, u"a1"_s).size(), 2);
    QCOMPARE(texts().size(), 2);
}

void tst_HelpEntries::twoDesksSaveOneTitle()
{
    // Several desks save the same new titles at the same moment: each title is stored
    // once, and exactly one desk is told it stored it.
    constexpr int desks = 4;
    constexpr int titles = 25;
    std::atomic<int> stored = 0;
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int d = 0; d < desks; ++d) {
        // d is copied because the loop changes it while the threads run. The counters are shared
        // by reference and outlive the threads, which are joined below.
        threads.emplace_back([&, d] {
            for (int t = 0; t < titles; ++t) {
                // An exception leaving a thread would end the whole program, so a database error,
                // such as a locked file, is counted here and checked after the join.
                try {
                    // Each desk writes a different text, so a desk that comes second finds a text
                    // that is not its own.
                    const auto result = HelpEntries::save(
                        HelpTable::Topics, u"Tópico %1"_s.arg(t), u"mesa %1"_s.arg(d));
                    if (result == HelpEntries::SaveResult::Stored)
                        ++stored;
                } catch (const DbError &) {
                    ++failures;
                }
            }
        });
    }
    // The counters and tables are final only once every thread has ended.
    for (std::thread &t : threads)
        t.join();
    QCOMPARE(failures.load(), 0);
    QCOMPARE(stored.load(), titles);
    QCOMPARE(column(u"topico"_s, u"a1"_s).size(), titles);
    QCOMPARE(texts().size(), titles);
}

// No widgets are used, so the test needs no display.
QTEST_GUILESS_MAIN(tst_HelpEntries)
#include "tst_helpentries.moc"
