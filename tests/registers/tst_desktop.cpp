/*
 * Puts real windows on an X server run by Xvfb and checks what reaches the user from outside the
 * widgets: title bar texts and clipboard pastes. Captions are checked by building one window per
 * data row from a factory, while the paste tests type a text, empty the clipboards, paste and
 * compare. init() gives each run a fresh test folder, and cleanup() drops it and fails the run if
 * a top-level widget still exists. Windows are therefore owned by the test function itself, on its
 * stack or in a unique_ptr, so that they are gone before cleanup() looks.
 */
#include "auto.h"
#include "contra1.h"
#include "empe.h"
#include "fieldbehaviour.h"
#include "funci.h"
#include "inicio.h"
#include "login.h"
#include "lookuplisteditor.h"
#include "maskedbox.h"
#include "messages.h"
#include "registerform.h"
#include "testfolder.h"
#include "translations.h"
#include "xvfbtest.h"

#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace velonix;

using WindowFactory = std::function<QWidget *()>;
// Lets a factory be a test data column: addColumn() and QFETCH identify the column's type by its
// metatype.
Q_DECLARE_METATYPE(WindowFactory)

namespace {

// The state of a desktop just logged in to: nobody offers anything to paste.
void emptyClipboards()
{
    // X11 keeps two separate buffers, one for Ctrl+V and one for the middle click. Both have to be
    // emptied, or text left by an earlier data row could arrive through the other gesture.
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    if (clipboard->supportsSelection())
        clipboard->clear(QClipboard::Selection);
    // Lets pending clipboard events be handled before the caller pastes.
    QCoreApplication::processEvents();
}

// Precondition: the editor is one of the three classes tried here. The last cast is used without a
// check, so another widget class would dereference null.
QString textOf(QWidget *editor)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
        return plain->toPlainText();
    if (auto *rich = qobject_cast<QTextEdit *>(editor))
        return rich->toPlainText();
    return qobject_cast<QLineEdit *>(editor)->text();
}

// Text editors built on a scroll area take mouse events on their viewport, so a click sent to the
// outer widget would not reach the text. A QLineEdit has no viewport and is its own target.
QWidget *mouseTarget(QWidget *editor)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(editor))
        return area->viewport();
    return editor;
}

} // namespace

// What only a real window system shows: the captions the desktop puts in the title
// bars, and pastes from its clipboard.
class tst_Desktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void captions_data();
    void captions();
    void messageBoxTitleAndPath();
    void pasteWithNothingToPaste_data();
    void pasteWithNothingToPaste();
    void pasteIntoClientNotes();

private:
    std::unique_ptr<TestFolder> m_folder;
};

void tst_Desktop::initTestCase()
{
    // As the program sets itself up: whatever it declares there reaches the captions.
    setUpApplication(*qApp, u"velonix"_s);
}

void tst_Desktop::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_folder->setUp();
}

void tst_Desktop::cleanup()
{
    // The test function's locals are already destroyed when cleanup() runs, so a widget found
    // after this is one that nobody deleted.
    m_folder.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Rows carry factories instead of windows because Qt Test calls a data function before init(),
// when the row's test folder does not exist yet. Each lambda is wrapped explicitly in
// WindowFactory, since the value's type must match the column's type.
void tst_Desktop::captions_data()
{
    QTest::addColumn<WindowFactory>("make");
    QTest::addColumn<QString>("caption");
    QTest::newRow("LOGIN") << WindowFactory([] { return new LOGIN({}); })
                           << u"Velonix - Entregas rápidas de motocicleta"_s;
    QTest::newRow("inicio") << WindowFactory([] { return new inicio({}); })
                            << u"Velonix Kestrum"_s;
    QTest::newRow("funci") << WindowFactory([] { return new funci; })
                           << u"Cadastro de Funcionários"_s;
    QTest::newRow("empe") << WindowFactory([] { return new empe; }) << u"Cadastro da Empresa"_s;
    QTest::newRow("AUTO") << WindowFactory([] { return new AUTO; }) << u"Backup Automático"_s;
    QTest::newRow("CONTRA1") << WindowFactory([] { return new CONTRA1; }) << u"Contrato"_s;
    QTest::newRow("cadgrupo") << WindowFactory([] { return createCadgrupo(nullptr, nullptr); })
                              << u"Cadastro de Grupos"_s;
    QTest::newRow("cliente") << WindowFactory([] { return createCliente(nullptr); })
                             << u"Cadastro de Clientes"_s;
    QTest::newRow("forne") << WindowFactory([] { return createForne(nullptr); })
                           << u"Cadastro de Fornecedores"_s;
    QTest::newRow("MOTO") << WindowFactory([] { return createMoto(nullptr); })
                          << u"Cadastro de Courier (entregador/motoqueiro)"_s;
}

void tst_Desktop::captions()
{
    VELONIX_REQUIRE_XVFB();
    QFETCH(WindowFactory, make);
    QFETCH(QString, caption);
    // Written before make() builds the window: the LOGIN row expects this line, without its
    // newline, as the tail of its caption.
    QFile site(m_folder->file(u"site.txt"_s));
    QVERIFY(site.open(QIODevice::WriteOnly | QIODevice::Truncate));
    site.write(u"Entregas rápidas de motocicleta\n"_s.toUtf8());
    site.close();

    const std::unique_ptr<QWidget> w(make());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Asks the window system instead of windowTitle(), because Qt can append the application's
    // display name on the way to the title bar, and windowTitle() would not show that.
    QCOMPARE(xvfbtest::windowName(w.get()), caption);
}

void tst_Desktop::messageBoxTitleAndPath()
{
    VELONIX_REQUIRE_XVFB();
    QDialog window;
    window.setWindowTitle(u"Cadastro de Clientes"_s);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A path wider than the box would be by itself stays on one line.
    const QString path = u"/home/maria.aparecida/.local/share/velonix/relatorios/rela1-20261226-170930.pdf"_s;
    QString title;
    // These start so that the final check fails if the timer never finds the box: 0 >= 1 is false.
    // The empty title fails in the same way.
    int labelWidth = 0, pathWidth = 1;
    // Messages::info() blocks in a modal loop, so the inspection is queued first and runs inside
    // that loop. It copies its findings out, because the box is no longer there to measure once
    // info() returns.
    QTimer::singleShot(0, &window, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (QTest::qWaitForWindowExposed(box)) {
            title = xvfbtest::windowName(box);
            // Qt gives the text label of a QMessageBox this object name. The path starts a line of
            // its own after the line break and is followed by a full stop, so the width needed is
            // that of the path plus one dot.
            const auto *label = box->findChild<QLabel *>(u"qt_msgbox_label"_s);
            labelWidth = label->contentsRect().width();
            pathWidth = QFontMetrics(label->font()).horizontalAdvance(path + u'.');
        }
        // Ends the modal loop. It also runs when the box was not exposed in time, as info() would
        // otherwise not return.
        box->accept();
    });
    Messages::info(&window, u"Relatório gravado em\n%1."_s.arg(path));
    QCOMPARE(title, u"Velonix"_s);
    QVERIFY2(labelWidth >= pathWidth, qPrintable(u"%1 < %2"_s.arg(labelWidth).arg(pathWidth)));
}

void tst_Desktop::pasteWithNothingToPaste_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("gesture");
    // Three editors times three gestures give nine rows, with names such as "QLineEdit,
    // Shift+Insert".
    for (const QString &editor : { u"QPlainTextEdit"_s, u"QTextEdit"_s, u"QLineEdit"_s }) {
        for (const QString &gesture : { u"Ctrl+V"_s, u"Shift+Insert"_s, u"middle click"_s })
            QTest::newRow(qPrintable(editor + u", "_s + gesture)) << editor << gesture;
    }
}

// A paste with nothing to paste changes nothing, whatever the box and however it
// is asked for; one with text still pastes.
void tst_Desktop::pasteWithNothingToPaste()
{
    VELONIX_REQUIRE_XVFB();
    QFETCH(QString, editor);
    QFETCH(QString, gesture);
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    QWidget *box = nullptr;
    if (editor == u"QPlainTextEdit"_s)
        box = new QPlainTextEdit(&window);
    else if (editor == u"QTextEdit"_s)
        box = new QTextEdit(&window);
    else
        box = new QLineEdit(&window);
    layout->addWidget(box);
    layout->addWidget(new QLineEdit(&window));
    FieldBehaviour::install(&window);
    window.show();
    window.activateWindow();
    // A widget reports hasFocus() only inside the active window, so activation has to come before
    // the focus check below.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClicks(box, u"nota do cliente"_s);

    const auto paste = [&] {
        if (gesture == u"Ctrl+V"_s)
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        else if (gesture == u"Shift+Insert"_s)
            QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        else
            QTest::mouseClick(mouseTarget(box), Qt::MiddleButton, {}, QPoint(4, 4));
        QCoreApplication::processEvents();
    };
    // Checked before the first paste, since without a selection buffer a middle click has nothing
    // to paste in either half of the test.
    if (gesture == u"middle click"_s && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("no selection clipboard");

    emptyClipboards();
    paste();
    QCOMPARE(textOf(box), u"nota do cliente"_s);

    // Something to paste: it arrives.
    const QClipboard::Mode mode
        = gesture == u"middle click"_s ? QClipboard::Selection : QClipboard::Clipboard;
    QGuiApplication::clipboard()->setText(u" colado"_s, mode);
    // Keyboard pastes go in at the cursor. With it at the end, "nota do cliente" and " colado"
    // join into the one string compared below.
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->end(false);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        plain->moveCursor(QTextCursor::End);
    else
        qobject_cast<QTextEdit *>(box)->moveCursor(QTextCursor::End);
    if (gesture == u"middle click"_s) {
        // A middle click pastes where it lands: at the end of the text.
        const QRect r = box->rect();
        // Eight pixels from the right edge lies beyond the short text, so the nearest cursor
        // position is its end. A line edit 200 wide and 24 high is clicked at (192, 12); the
        // multi-line editors are clicked 6 pixels down, on their first line.
        QTest::mouseClick(mouseTarget(box), Qt::MiddleButton, {},
                          QPoint(r.width() - 8, qobject_cast<QLineEdit *>(box) ? r.height() / 2 : 6));
        QCoreApplication::processEvents();
    } else {
        paste();
    }
    QCOMPARE(textOf(box), u"nota do cliente colado"_s);
    emptyClipboards();
}

// The case met on the client window: a note on page "02-Complemento", then Ctrl+V
// on a desktop just logged in to. The window stays, with the note as typed.
void tst_Desktop::pasteIntoClientNotes()
{
    VELONIX_REQUIRE_XVFB();
    ScriptedMessages messages;
    const std::unique_ptr<QWidget> w(createCliente(nullptr));
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    auto *tabs = w->findChild<QTabWidget *>(u"SSTab1"_s);
    // Pages count from zero, so this is the second one. It must be current before setFocus(),
    // because a field on a hidden page cannot hold the focus.
    tabs->setCurrentIndex(1);
    auto *notes = w->findChild<QPlainTextEdit *>(u"C31"_s);
    QVERIFY(notes);
    notes->setFocus();
    QTRY_VERIFY(notes->hasFocus());
    QTest::keyClicks(notes, u"Entregar pela manha"_s);
    emptyClipboards();
    QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(notes->toPlainText(), u"Entregar pela manha"_s);
    QVERIFY(w->isVisible());
}

VELONIX_XVFB_TEST_MAIN(tst_Desktop)

#include "tst_desktop.moc"
