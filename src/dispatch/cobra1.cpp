/*
 * Edits the two amounts of one order in a small fixed window. The caller fills it with setOrder()
 * before running it, which keeps the stored texts beside the formatted ones in the fields. On
 * "Altera" both fields are parsed, compared with the stored values as amounts, and the changed
 * ones are passed to the order repository under the row ID. "Volta" closes without writing.
 */
#include "cobra1.h"

#include "command.h"
#include "fieldbehaviour.h"
#include "guard.h"
#include "maskedbox.h"
#include "messages.h"
#include "money.h"
#include "serviceorder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

// Places as the window was drawn, in twips (15 to a pixel).
QRect twips(int left, int top, int width, int height)
{
    // A field at 360, 480 sized 1035 by 315 lands at pixel 24, 32 and is 69 by 21. The division
    // drops any remainder.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// Blank text is shown as zero. Text that is no amount stays visible as it is; if it is left there,
// altera() refuses it by the same parse.
QString shown(const QString &stored)
{
    if (stored.trimmed().isEmpty())
        return u"0,00"_s;
    const std::optional<Money> amount = Money::parse(stored);
    return amount ? amount->format() : stored;
}

} // namespace

cobra1::cobra1(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"cobra1"_s);
    setWindowTitle(u"Altera valor"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(6585 / 15, 3195 / 15);

    // Places a caption 18 pixels above its field, so the field's geometry must be set before this
    // is called. The extra 40 pixels of width let a caption run past a narrow field.
    const auto label = [this](const QString &text, const QRect &field) {
        auto *l = new QLabel(text, this);
        l->setGeometry(field.left(), field.top() - 18, field.width() + 40, 16);
    };
    A1 = new QLineEdit(this);
    A1->setObjectName(u"A1"_s);
    A1->setAccessibleName(u"Controle"_s);
    A1->setEnabled(false);
    A1->setGeometry(twips(360, 480, 1035, 315));
    label(u"Controle:"_s, A1->geometry());
    A2 = new QLineEdit(this);
    A2->setObjectName(u"A2"_s);
    A2->setAccessibleName(u"Cliente"_s);
    A2->setEnabled(false);
    A2->setGeometry(twips(1560, 480, 4635, 315));
    label(u"Cliente:"_s, A2->geometry());

    const auto valueField = [this](const QString &name, const QString &what, const QRect &place) {
        auto *box = new MaskEdBox(this);
        box->setObjectName(name);
        box->setAccessibleName(what);
        box->setFormat(u"#,##0.00"_s);
        QFont big = box->font();
        big.setBold(true);
        big.setPointSize(big.pointSize() + 6);
        box->setFont(big);
        box->setAlignment(Qt::AlignRight);
        box->setGeometry(place);
        return box;
    };
    a3 = valueField(u"a3"_s, u"Valor Cliente"_s, twips(360, 1560, 2055, 555));
    label(u"Valor Cliente:"_s, a3->geometry());
    a4 = valueField(u"a4"_s, u"Valor Courier"_s, twips(2880, 1560, 2055, 555));
    label(u"Valor Courier:"_s, a4->geometry());

    // The caption also becomes the object name, so changing the text of a button changes the name
    // it is found by.
    const auto button = [this](const QString &text, const QRect &place) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(text);
        b->setGeometry(place);
        b->setAutoFillBackground(true);
        QPalette p = b->palette();
        p.setColor(QPalette::Button, vbColor(0xC0FFFF));
        b->setPalette(p);
        return b;
    };
    Altera = button(u"Altera"_s, twips(3120, 2520, 1545, 555));
    Volta = button(u"Volta"_s, twips(4800, 2520, 1545, 555));
    setTabOrder(a3, a4);
    setTabOrder(a4, Altera);
    setTabOrder(Altera, Volta);

    FieldBehaviour::install(this);
    for (MaskEdBox *box : { a3, a4 }) {
        FieldBehaviour::setMoneyField(box);
        // A field left blank turns into a written zero, so an emptied value is entered as zero.
        FieldBehaviour::onExit(box, [box] {
            if (box->value().trimmed().isEmpty())
                box->setValue(u"0,00"_s);
        });
    }
    connectCommand(this, Altera, nullptr, [this] { altera(); });
    connect(Volta, &QPushButton::clicked, this, &QDialog::reject);
    CenterForm(this);
}

// Must be called before the window is run: until then the row ID is 0 and the stored values are
// empty. The texts are kept exactly as received, since altera() decides from them what has
// changed.
void cobra1::setOrder(qint64 rowId, const QString &number, const QString &client,
                      const QString &clientValue, const QString &courierValue)
{
    m_rowId = rowId;
    m_storedClientValue = clientValue;
    m_storedCourierValue = courierValue;
    A1->setText(number);
    A2->setText(client);
    a3->setValue(shown(clientValue));
    a4->setValue(shown(courierValue));
    a3->setFocus();
}

void cobra1::altera()
{
    // Both fields are checked before anything is written, so a bad courier value also holds back a
    // good client value. The window stays open with the focus on the field to correct.
    const std::optional<Money> client = Money::parse(a3->value());
    if (!client) {
        Messages::info(this, u"O campo [Valor Cliente], não contém um valor válido."_s);
        a3->setFocus();
        return;
    }
    const std::optional<Money> courier = Money::parse(a4->value());
    if (!courier) {
        Messages::info(this, u"O campo [Valor Courier], não contém um valor válido."_s);
        a4->setFocus();
        return;
    }
    // Only a value the operator changed is written: a change the order window made to
    // the other one since billing listed the order survives.
    const FieldValues loaded { { u"a19"_s, m_storedClientValue }, { u"moto"_s, m_storedCourierValue } };
    FieldValues now;
    // Amounts are compared, not texts, so the same amount written differently is no change. A
    // stored text that parses to no amount differs from any valid entry and is therefore replaced.
    if (Money::parse(m_storedClientValue) != client)
        now.insert(u"a19"_s, client->plain());
    if (Money::parse(m_storedCourierValue) != courier)
        now.insert(u"moto"_s, courier->plain());
    // Billing's values are changed after delivery too: no order lock applies here.
    if (ServiceOrderRepository().alter(m_rowId, loaded, now, true)
        == ServiceOrderRepository::WriteResult::Written)
        Messages::info(this, u"Alterado com sucesso."_s);
    accept();
}

} // namespace velonix
