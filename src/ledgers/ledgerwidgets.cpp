#include "ledgerwidgets.h"

#include "fieldbehaviour.h"
#include "maskedbox.h"
#include "money.h"
#include "pagedquery.h"
#include "textfunctions.h"

#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace velonix {

void setUpLedgerWindow(QDialog *window, const QString &name, const QString &caption)
{
    window->setObjectName(name);
    window->setWindowTitle(caption);
    window->setAutoFillBackground(true);
    // A changed copy must be set back on the window, since palette() gives no way to alter the
    // palette in place.
    QPalette grey = window->palette();
    grey.setColor(QPalette::Window, vbColor(0xE0E0E0));
    window->setPalette(grey);
}

QAction *menuItem(QMenuBar *menu, const QString &name, const QString &caption)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

QToolButton *listEditorButton(const QString &name, const QString &what, QWidget *parent)
{
    QToolButton *button = pictureButton(name, what, QStyle::SP_FileDialogDetailedView, parent, 16);
    button->setToolTip(u"Incluir / Excluir "_s);
    // Reached with the mouse: Enter goes on from field to field.
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

MaskEdBox *dateBox(const QString &name, QWidget *parent)
{
    auto *box = new MaskEdBox(parent);
    box->setObjectName(name);
    box->setPromptChar(u' ');
    box->setMask(u"##/##/####"_s);
    return box;
}

void setDay(MaskEdBox *box, const QDate &day) { box->setValue(day.toString(u"dd/MM/yyyy"_s)); }

QString isoDayOf(const MaskEdBox *box)
{
    // An empty box is no day (DateToSql would read it as today).
    if (box->value().isEmpty())
        return QString();
    // The box value first becomes an SQL date through DateToSql, and that text is then reduced to
    // the ISO day.
    return sqlDateToIso(DateToSql(box->value()));
}

QString dayFirst(const QString &iso)
{
    const QDate d = QDate::fromString(iso, Qt::ISODate);
    // Text that does not parse as a date is shown unchanged rather than blanked: "2024-03-09"
    // becomes "09/03/2024", while "abc" stays "abc".
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : iso;
}

QComboBox *comboBox(const QString &name, bool editable, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(editable);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Qt's own inline completion would put a list entry into the box where the clerk
    // typed part of it, and a search would look for that entry; the fields that complete
    // do it through the field behaviour's type-ahead.
    if (editable)
        combo->setCompleter(nullptr);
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
    const int width = qMax(column.width * unit, metrics.horizontalAdvance(column.caption) + 16);
    // The cell's own margins and the grid line beside the widest amount.
    return column.money ? qMax(width, metrics.horizontalAdvance(u"999.999.999,99"_s) + 16) : width;
}

} // namespace velonix

namespace velonix {

RecordSet listedRows(const PagedModel &grid)
{
    QVector<QVector<QVariant>> rows;
    const int count = grid.totalRows();
    const int columns = grid.columnCount();
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        QVector<QVariant> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << grid.value(r, c);
        rows << std::move(row);
    }
    return RecordSet(grid.query().columns, std::move(rows));
}

} // namespace velonix
