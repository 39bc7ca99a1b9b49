#include "ledgerwidgets.h"

#include "maskedbox.h"
#include "money.h"
#include "textfunctions.h"

#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace velonix {

MaskEdBox *dateBox(const QString &name, QWidget *parent)
{
    auto *box = new MaskEdBox(parent);
    box->setObjectName(name);
    box->setPromptChar(u' ');
    box->setMask(u"##/##/####"_s);
    return box;
}

void setDay(MaskEdBox *box, const QDate &day) { box->setValue(day.toString(u"dd/MM/yyyy"_s)); }

QString isoDayOf(const MaskEdBox *box) { return sqlDateToIso(DateToSql(box->value())); }

QString dayFirst(const QString &iso)
{
    const QDate d = QDate::fromString(iso, Qt::ISODate);
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : iso;
}

QToolButton *pictureButton(const QString &name, const QString &what, QStyle::StandardPixmap icon,
    QWidget *parent, int size)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(what);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(size, size));
    return button;
}

QComboBox *comboBox(const QString &name, bool editable, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(editable);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

QLabel *amountLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(Money().format(), parent);
    label->setObjectName(name);
    label->setMinimumWidth(110);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

QLabel *titleLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont big = label->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 6);
    label->setFont(big);
    return label;
}

int columnWidth(const QFontMetrics &metrics, const GridColumn &column)
{
    const int unit = qMax(4, metrics.averageCharWidth() * 3 / 4);
    return qMax(column.width * unit, metrics.horizontalAdvance(column.caption) + 16);
}

} // namespace velonix
