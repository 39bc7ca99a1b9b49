/*
 * Ties the account groups and account types, each in its own data file, to the shared list code:
 * one description per list serves both the reading of names and the editor window.
 */
#include "ledgerlists.h"

#include "fieldbehaviour.h"

#include <QLayout>
#include <QPalette>

using namespace Qt::StringLiterals;

namespace velonix {

const LookupListDescription &accountGroupList()
{
    // Static because callers get a reference, which must outlive the call; built once, at the
    // first call.
    static const LookupListDescription d { u"CB6.Mdb"_s, u"Cadastro de Grupo"_s, u"NOME"_s,
        u"cadcontas"_s, DbPassword::Common };
    return d;
}

const LookupListDescription &accountTypeList()
{
    static const LookupListDescription d { u"BB6.Mdb"_s, u"Cadastro de Tipos "_s, u"NOME"_s,
        u"cadtipo"_s, DbPassword::Common };
    return d;
}

QStringList listNames(const LookupListDescription &list) { return LookupListItems(list).names(); }

static QDialog *editor(const LookupListDescription &list, QWidget *parent)
{
    auto *dialog = new LookupListEditor(list, nullptr, parent);
    dialog->setModal(true);
    // A small window of fixed size on the ledgers' grey.
    dialog->setAutoFillBackground(true);
    // A changed copy, so only this dialog and its children turn grey.
    QPalette grey = dialog->palette();
    grey.setColor(QPalette::Window, vbColor(0xE0E0E0));
    dialog->setPalette(grey);
    dialog->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // The layout holds the dialog at its size hint; the window flag alone only changes the frame
    // on Windows.
    dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
    return dialog;
}

QDialog *createCadcontas(QWidget *parent) { return editor(accountGroupList(), parent); }

QDialog *createCadtipo(QWidget *parent) { return editor(accountTypeList(), parent); }

} // namespace velonix
