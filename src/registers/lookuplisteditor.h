#pragma once

#include "datafiles.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velonix {

class FlexGrid;

// What one list editor works on: its data file (table A1, column A1), the window's
// caption, the label of the text box, the window's name, and the database password
// presented at every open (a file without a password accepts any).
struct LookupListDescription
{
    QString dataFile; // "B2.Mdb"
    QString caption; // "Cadastro de Grupos"
    QString label; // "NOME DO GRUPO"
    QString objectName; // "cadgrupo"
    DbPassword password = DbPassword::Common;
};

// The rows of a list file: table A1, one entry (LookupListItem) per row in its one
// column A1. Every call opens the file, works and closes it again.
class LookupListItems
{
public:
    explicit LookupListItems(const LookupListDescription &description);

    // Each name once (letter case ignored), in ascending order.
    QStringList names() const;
    // Adds the text in upper case unless an entry already equals it, letter case
    // ignored (accented letters too). True when a row was written.
    bool add(const QString &text) const;
    // Removes the first row (in the order written) equal to the text, letter case
    // ignored; a second row holding the same name stays. True when a row went.
    bool removeOne(const QString &text) const;

private:
    QString m_file;
    QString m_password;
};

// A window whose list mirrors a list file (the client window's group box). The
// editor calls reloadList after every change with the new entries, in order.
class LookupListOwner
{
public:
    virtual ~LookupListOwner() = default;
    // Refill the list with these names and keep the shown text: the box must go on
    // showing what it showed before (a group no longer listed included), so that
    // saving the owner's record afterwards keeps its value.
    virtual void reloadList(const QStringList &names) = 0;
};

// A small window over a one-column list kept in a data file of its own: a typed name
// is added in upper case unless already there, a click on the list removes an entry
// after a confirmation. The client groups and the ledgers' lists are instances.
class LookupListEditor : public QDialog
{
    Q_OBJECT

public:
    LookupListEditor(const LookupListDescription &description, LookupListOwner *owner,
        QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadList();
    void reload();
    void fillGrid(const QStringList &names);
    void addName();
    void deleteCurrent();

    LookupListItems m_items;
    LookupListOwner *m_owner;
    bool m_centred = false;

    QLabel *m_nameLabel; // the description's label over A1 ("NOME DO GRUPO")
    QLineEdit *A1; // the name to add
    QPushButton *Command10; // "< Grava": adds the name
    FlexGrid *Grid1; // the list; a click deletes the entry clicked
    QLabel *m_hint; // how to delete
};

// The client groups (B2.Mdb), opened modal by the client window's groups button;
// owner is the client window's group box C34 (may be null). The window belongs to
// parent; the caller runs exec() and may delete it afterwards.
QDialog *createCadgrupo(QWidget *parent, LookupListOwner *owner);

} // namespace velonix
