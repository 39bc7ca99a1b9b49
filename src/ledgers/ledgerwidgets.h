#pragma once

#include "picturebutton.h"

#include <QDate>
#include <QString>
#include <QStyle>

class QAction;
class QComboBox;
class QDialog;
class QMenuBar;
class QFontMetrics;
class QLabel;
class QTableView;
class QToolButton;
class QWidget;

namespace velonix {

class MaskEdBox;
class PagedModel;
class RecordSet;

// The controls the ledger windows share, built one way.

// A ledger window: its name, caption and grey background (&HE0E0E0).
void setUpLedgerWindow(QDialog *window, const QString &name, const QString &caption);
// A top-level menu item named as the window names it.
QAction *menuItem(QMenuBar *menu, const QString &name, const QString &caption);
// The small button beside a type or group field that opens its list editor.
QToolButton *listEditorButton(const QString &name, const QString &what, QWidget *parent);

// A date box: mask "##/##/####" with a blank prompt; its value is the eight digits.
MaskEdBox *dateBox(const QString &name, QWidget *parent);
void setDay(MaskEdBox *box, const QDate &day);
// The ISO day a date box holds; empty when it holds no date.
QString isoDayOf(const MaskEdBox *box);
// An ISO date as dd/mm/yyyy (other text as it is).
QString dayFirst(const QString &iso);

QComboBox *comboBox(const QString &name, bool editable, QWidget *parent);
// A boxed label showing an amount, "0,00" at first.
QLabel *amountLabel(const QString &name, QWidget *parent);
// The large title at the right of a ledger window's button row.
QLabel *titleLabel(const QString &name, const QString &text, QWidget *parent);

// A list column: its caption carries the blanks that set its width in characters.
struct GridColumn
{
    QString caption;
    int width; // characters
    bool money = false; // amounts: never narrower than the largest one a money field takes
};
// The caption's character count, scaled so that a ledger list fits its window, and never
// narrower than the caption itself (nor, for money, than 999.999.999,99).
int columnWidth(const QFontMetrics &metrics, const GridColumn &column);


// The rows a list grid shows, as its cells hold them, for a report of that list: the
// rows read for the screen are printed as they were read, never read again, so that
// paper, grid and total agree however the file changed meanwhile.
RecordSet listedRows(const PagedModel &grid);

} // namespace velonix
