/*
 * Tests the licence agreement window through its widgets, and the agreement text by itself. One
 * test opens the window with an empty session and a program folder that does not exist, another
 * opens it twice and compares the lines listed, and a third reads agreementLines() with no window
 * at all. The window tests close what they opened, because cleanup() fails after a test that
 * leaves a top-level window visible.
 */
#include "contra1.h"
#include "session.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace velonix;

class tst_Contra1 : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void opensForUserWithoutRightsAndWithoutData();
    void sameLinesEachTimeFromTheTop();
    void agreementLayout();
};

void tst_Contra1::cleanup()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

void tst_Contra1::opensForUserWithoutRightsAndWithoutData()
{
    // No program folder at all and nobody with any right: the text still shows.
    qputenv("VELONIX_HOME", QByteArray("/nonexistent/velonix-contra1"));
    // A default-constructed session replaces whatever the process held, so nothing of an earlier
    // user can help the window open.
    Session::current() = Session {};
    std::unique_ptr<QWidget> w(createContra1(nullptr));
    auto *dialog = qobject_cast<CONTRA1 *>(w.get());
    QVERIFY(dialog);
    dialog->show();
    QCOMPARE(dialog->windowTitle(), u"Contrato"_s);
    QCOMPARE(dialog->Label1->text(), u"Contrato de licença de uso."_s);
    QVERIFY(dialog->Label1->font().bold());
    QCOMPARE(dialog->List1->count(), int(agreementLines().size()));

    QTest::mouseClick(dialog->SSCommand5, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    qunsetenv("VELONIX_HOME");
}

void tst_Contra1::sameLinesEachTimeFromTheTop()
{
    QStringList firstTime;
    for (int opening = 0; opening < 2; ++opening) {
        CONTRA1 dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.List1->verticalScrollBar()->value(), 0);
        QStringList shown;
        for (int i = 0; i < dialog.List1->count(); ++i)
            shown << dialog.List1->item(i)->text();
        // The first opening only records the lines; the second is compared with them.
        if (opening == 0)
            firstTime = shown;
        else
            QCOMPARE(shown, firstTime);
        // Reading to the end and picking a line changes nothing for the next opening.
        dialog.List1->scrollToBottom();
        dialog.List1->setCurrentRow(dialog.List1->count() - 1);
        QVERIFY(dialog.List1->item(0)->flags().testFlag(Qt::ItemIsEditable) == false);
        dialog.close();
    }
}

void tst_Contra1::agreementLayout()
{
    const QStringList &lines = agreementLines();
    QVERIFY(!lines.first().trimmed().isEmpty());
    // Thirteen clauses numbered in order, each heading at the margin, its text indented,
    // and an empty line closing each block.
    int expected = 1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m
            = QRegularExpression(u"^(\\d+)\\. \\S"_s).match(lines.at(i));
        if (!m.hasMatch())
            continue;
        // Counts up only on a heading, so a skipped or repeated number fails here and thirteen
        // headings leave 14 for the check after the loop.
        QCOMPARE(m.captured(1).toInt(), expected++);
        QVERIFY(lines.at(i - 1).isEmpty());
        QVERIFY(lines.at(i + 1).startsWith(u"     "_s));
    }
    QCOMPARE(expected, 14);
    QVERIFY(lines.at(lines.size() - 3).contains(u"CNPJ"_s));
    QVERIFY(lines.last().endsWith(u"***"_s));
    // The first asterisk must stand past index 60, which keeps the closing mark at the right of a
    // line of at most 80 characters.
    QVERIFY(lines.last().indexOf(u'*') > 60);
    for (const QString &line : lines)
        QVERIFY2(line.size() <= 80, qPrintable(line));
}

QTEST_MAIN(tst_Contra1)
#include "tst_contra1.moc"
