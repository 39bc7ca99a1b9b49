#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace velonix {

// The three registers kept in one column scheme (table B1 of a file of their own).
enum class RegisterKind { Client, Supplier, Courier };

// How an entry field behaves on entry, on each key and on exit.
enum class FieldKind {
    Text, // one-line text box
    Notes, // several lines; Enter is a line break
    Password, // shows "*" only, stored as typed, never copied out
    TaxNumber, // the CPF/CNPJ box c3
    DateToday, // "##/##/####"; an invalid date becomes today's on exit
    DateCleared, // "##/##/####"; an invalid date is emptied on exit
    PostalCode, // "#####-###", stored as its digits
    FreeText64, // masked box without mask, at most 64 characters
    Money, // "0,00" when left empty, shown as "#,##0.00" without the focus
    List, // combo box with entries; any typed text is kept
    PlainCombo, // combo box without entries: in effect a one-line text field
    Option, // one of the person-type option buttons, stored "True"/"False"
    Hidden, // never shown: holds what the loader put there, for the save to write back
};

// Where a list field takes its entries from.
enum class ListSource { None, Status, States, ClientType, BillingForm, Staff, Groups };

struct FieldSpec
{
    QString column; // the column, and the control's name ("c3" for C3)
    QString label; // the words of the label, without the run of dots
    QString shownLabel; // the label as shown, where its run of dots is a fixed length
    FieldKind kind = FieldKind::Text;
    int page = 0; // index of the tab page; -1 for hidden fields
    QString requiredLabel; // the name a missing-field message gives; required fields show red
    bool bold = false;
    bool noApostrophes = false;
    int maxLength = 0; // 0: no limit
    ListSource list = ListSource::None;
    bool autoComplete = false;
};

// One box of the search page: what it matches and in which order the grid lists.
struct SearchBoxSpec
{
    QString name; // X1, Text1, X2
    QString label;
    QString column; // the column the typed pattern is matched against
    QString orderColumn; // the grid's order while this box filters
};

struct GridColumnSpec
{
    QString caption;
    QString column;
};

// Everything by which the three register windows differ. The window, the record
// and the repository are written once and read their register from here.
struct RegisterDescription
{
    RegisterKind kind;
    QString objectName; // cliente, forne, MOTO
    QString fileName; // the register's data file as the system names it
    QString caption; // the window's caption
    QString title; // the title label of the top row
    QString taxLabel; // the label of c3, dots included
    QStringList pages; // the entry pages, in order (the search page follows)
    QString searchPage;
    QVector<FieldSpec> fields; // every field, hidden ones included
    QStringList enterOrder; // fields and Command18 from c3 on, as Enter visits them
    QString advanceTarget; // where "Avança >" puts the focus; empty: no such button
    bool hasGroupButton = false; // Command17 beside C34
    // The register's printed list: a report file over a data file, named as the report
    // button names them. No report file: the button only says it is not available.
    QString reportFile;
    QString reportDataFile;
    // "< Verifica" opens the CPF page whatever the person-type options say.
    bool cpfLookupOnly = false;
    QStringList requiredOrder; // the required fields in the order the save tests them
    QVector<SearchBoxSpec> searchBoxes; // left to right
    QVector<GridColumnSpec> gridColumns;

    // The save: the columns it writes, the values it writes whatever the fields
    // hold, and the columns it leaves alone when their field is empty.
    QStringList savedColumns;
    QVector<std::pair<QString, QString>> fixedOnSave;
    QStringList keptWhenEmpty;

    const FieldSpec *field(const QString &column) const;
    bool hasField(const QString &column) const { return field(column) != nullptr; }
};

const RegisterDescription &registerDescription(RegisterKind kind);

// The entries of the fixed lists, in the order the windows hold them.
QStringList listEntries(ListSource source);

// The columns of every register table B1, in order: CODIGO, C1 to C34, EMPE.
const QStringList &registerColumns();

} // namespace velonix
