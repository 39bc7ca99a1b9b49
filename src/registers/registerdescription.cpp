/*
 * Describes the client, supplier and courier registers as data: the fields on each page, the Enter
 * order, the search boxes, the grid columns and what a save writes. Small builders make single
 * fields, the shared field sets are layered on them, and one function per register adds its own
 * fields and rules. The finished descriptions are built together on the first request and then
 * handed out by reference. The registers use the same column names, C1 to C34, but a column's
 * meaning can differ between them, so a column has to be read through its own register's
 * description.
 */
#include "registerdescription.h"

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

    // The page counts from 0 and indexes the register's pages list, so page 1 is "02-Complemento";
    // the search page is held apart and is not counted. Anything not passed here, such as a length
    // limit or bold, keeps the default of FieldSpec and is set by the caller on the returned copy.
    FieldSpec field(
        const QString &column, const QString &label, FieldKind kind = FieldKind::Text, int page = 0)
    {
        FieldSpec f;
        f.column = column;
        f.label = label;
        f.kind = kind;
        f.page = page;
        return f;
    }

    // Status, client type and billing form are left without completion. A new ListSource gets none
    // either until it is added to the condition below.
    FieldSpec listField(
        const QString &column, const QString &label, ListSource source, int page = 0)
    {
        FieldSpec f = field(column, label, FieldKind::List, page);
        f.list = source;
        // Long or loaded lists complete the typed text; the short fixed ones do not.
        f.autoComplete = source == ListSource::States || source == ListSource::Staff
            || source == ListSource::Groups;
        return f;
    }

    // The required label is the short "NOME" even where the label on the window is longer, as with
    // "NOME / RAZÃO SOCIAL". A column built here should also stand in the register's
    // requiredOrder, as C5 does in all three.
    FieldSpec nameField(const QString &column, const QString &label)
    {
        FieldSpec f = field(column, label);
        f.requiredLabel = u"NOME"_s;
        f.bold = true;
        f.noApostrophes = true;
        return f;
    }

    // Takes and returns a copy, so it can wrap a field() call in the middle of a chain of appended
    // fields.
    FieldSpec noApostrophes(FieldSpec f)
    {
        f.noApostrophes = true;
        return f;
    }

    // Page -1 matches no entry of pages. The courier uses this for columns that it saves but does
    // not show, so that they still have an entry in fields.
    FieldSpec hidden(const QString &column)
    {
        return field(column, QString(), FieldKind::Hidden, -1);
    }

    // The fields every register has, with the same label and behaviour.
    QVector<FieldSpec> sharedFields()
    {
        // The tax number is spelled "c3" here and in the Enter orders but "C3" in the search boxes
        // and saved columns, so column names must be compared without regard to letter case. Its
        // label is empty because the wording differs by register and comes from taxLabel.
        return {
            listField(u"C1"_s, u"STATUS"_s, ListSource::Status),
            field(u"c3"_s, QString(), FieldKind::TaxNumber),
            field(u"C8"_s, u"TELEFONE 1"_s, FieldKind::FreeText64),
            field(u"C9"_s, u"TELEFONE 2"_s, FieldKind::FreeText64),
            field(u"C10"_s, u"TELEFONE 3"_s, FieldKind::FreeText64),
            field(u"C14"_s, u"ENDEREÇO"_s),
            field(u"C15"_s, u"BAIRRO"_s),
            field(u"C16"_s, u"CIDADE"_s),
            listField(u"C17"_s, u"ESTADO"_s, ListSource::States),
        };
    }

    // What the client and the supplier register share beyond that: a company or a person.
    QVector<FieldSpec> partyFields()
    {
        QVector<FieldSpec> f = sharedFields();
        f << field(u"C2"_s, u"DATA CADASTRO"_s, FieldKind::DateToday)
          << field(u"C4"_s, u"RG/ INSC.ESTADUAL"_s) << nameField(u"C5"_s, u"NOME / RAZÃO SOCIAL"_s)
          << noApostrophes(field(u"C6"_s, u"APELIDO / NOME FANTASIA"_s))
          << field(u"C7"_s, u"CONTATO"_s) << field(u"C11"_s, u"E-MAIL"_s)
          << field(u"C12"_s, u"SITE"_s) << field(u"C32"_s, u"Pessoa Física"_s, FieldKind::Option)
          << field(u"C33"_s, u"Pessoa Jurídica"_s, FieldKind::Option);
        return f;
    }

    // Both ends are included: columnRange(4, 22) gives the 19 names C4 to C22. A range whose start
    // lies above its end gives an empty list.
    QStringList columnRange(int from, int to)
    {
        QStringList columns;
        for (int i = from; i <= to; ++i)
            columns << u"C%1"_s.arg(i);
        return columns;
    }

    QVector<SearchBoxSpec> partySearchBoxes()
    {
        // The last column named is the searched one again, except for the tax number box, which
        // searches C3 but names C5 there.
        return {
            { u"X1"_s, u"BUSCA PELO NOME:"_s, u"C5"_s, u"C5"_s },
            { u"Text1"_s, u"BUSCA PELO NOME FANTASIA:"_s, u"C6"_s, u"C6"_s },
            { u"X2"_s, u"BUSCA PELO CNPJ/CPF:"_s, u"C3"_s, u"C5"_s },
        };
    }

    QVector<GridColumnSpec> partyGridColumns()
    {
        return {
            { u"Código"_s, u"CODIGO"_s },
            { u"Nome"_s, u"C5"_s },
            { u"Nome Fantasia"_s, u"C6"_s },
            { u"Telefone"_s, u"C8"_s },
            { u"Status"_s, u"C1"_s },
        };
    }

    // Set up with this file's globals, so registerDescription() must not be called from another
    // file's static initialiser, where this text might still be empty.
    const QString partyTaxLabel = u"CNPJ/CPF..................................."_s;

    // Which register, its file, and the words of its window.
    RegisterDescription named(RegisterKind kind, const QString &objectName, const QString &fileName,
        const QString &caption, const QString &title, const QString &taxLabel)
    {
        RegisterDescription d;
        d.kind = kind;
        d.objectName = objectName;
        d.fileName = fileName;
        d.caption = caption;
        d.title = title;
        d.taxLabel = taxLabel;
        return d;
    }

    RegisterDescription client()
    {
        RegisterDescription d = named(RegisterKind::Client, u"cliente"_s, u"B1.Mdb"_s,
            u"Cadastro de Clientes"_s, u"Clientes"_s, partyTaxLabel);
        d.pages = { u"01-Cadastro"_s, u"02-Complemento"_s };
        d.searchPage = u"03-Pesquisa"_s;
        // Built ahead of the list because field() has no parameter for the length; two characters
        // are enough for a day from 1 to 31.
        FieldSpec contractDay = field(u"C24"_s, u"DIA VENCIMENTO CONTRATO"_s, FieldKind::Text, 1);
        contractDay.maxLength = 2;
        FieldSpec groups = listField(u"C34"_s, u"REGIÃO/GRUPO"_s, ListSource::Groups, 1);
        // This label keeps a longer run of dots than the others.
        groups.shownLabel = u"REGIÃO/GRUPO................................"_s;
        // Later lines append to this set, and a lookup returns the first match, so a column
        // already in the shared fields must not be added again: the second entry would never be
        // found.
        d.fields = partyFields();
        d.fields << field(u"C13"_s, u"CEP ENDEREÇO 1"_s, FieldKind::PostalCode)
                 << field(u"C18"_s, u"CEP ENDEREÇO 2"_s, FieldKind::PostalCode)
                 << field(u"C19"_s, u"ENDEREÇO"_s) << field(u"C20"_s, u"BAIRRO"_s)
                 << field(u"C21"_s, u"CIDADE"_s)
                 << listField(u"C22"_s, u"ESTADO"_s, ListSource::States)
                 << listField(u"C23"_s, u"ATENDIDO POR"_s, ListSource::Staff, 1) << contractDay
                 << listField(u"C25"_s, u"TIPO  DE CLIENTE"_s, ListSource::ClientType, 1)
                 << listField(u"C26"_s, u"FORMA DE COBRANÇA"_s, ListSource::BillingForm, 1)
                 << field(u"C27"_s, u"CONTRATO MENSAL R$"_s, FieldKind::Money, 1)
                 << field(u"C28"_s, u"LIMITE CRÉDITO"_s, FieldKind::Money, 1)
                 << field(u"C29"_s, u"DATA NASCIMENTO"_s, FieldKind::DateCleared, 1)
                 << field(u"C30"_s, u"SENHA PARA ACESSO AO SITE"_s, FieldKind::Password, 1)
                 << field(u"C31"_s, u"OBSERVAÇÕES"_s, FieldKind::Notes, 1) << groups;
        // C1, C2, C32 and C33 have fields but no place in this order. Command18 stands between the
        // last field of the first page, C22, and the first of the second page, C23.
        d.enterOrder = QStringList { u"c3"_s } + columnRange(4, 22)
            + QStringList { u"Command18"_s, u"C23"_s, u"C24"_s, u"C27"_s, u"C28"_s, u"C34"_s,
                  u"C25"_s, u"C26"_s, u"C29"_s, u"C30"_s, u"C31"_s };
        // Names the column that follows Command18 in the Enter order, the first one on the second
        // page. Keep the two in step when fields move between pages.
        d.advanceTarget = u"C23"_s;
        d.hasGroupButton = true;
        d.reportFile = u"rela2.rpt"_s;
        d.reportDataFile = u"b1.mdb"_s;
        d.requiredOrder = { u"C5"_s };
        d.searchBoxes = partySearchBoxes();
        d.gridColumns = partyGridColumns();
        // All 34 columns have a field in this register; EMPE has none and no fixed value either.
        d.savedColumns = columnRange(1, 34) << u"EMPE"_s;
        d.keptWhenEmpty = { u"C29"_s };
        return d;
    }

    RegisterDescription supplier()
    {
        RegisterDescription d = named(RegisterKind::Supplier, u"forne"_s, u"B3.mdb"_s,
            u"Cadastro de Fornecedores"_s, u"Fornecedores"_s, partyTaxLabel);
        d.pages = { u"01-Cadastro"_s };
        d.searchPage = u"02-Pesquisa"_s;
        d.fields = partyFields();
        // C18 to C20 hold bank details here but address data for a client, so code shared by the
        // registers cannot assume what these columns mean.
        d.fields << field(u"C13"_s, u"CEP ENDEREÇO"_s, FieldKind::PostalCode)
                 << field(u"C18"_s, u"BANCO"_s, FieldKind::FreeText64)
                 << field(u"C19"_s, u"AGÊNCIA"_s) << field(u"C20"_s, u"NR. CONTA"_s)
                 << field(u"C31"_s, u"OBSERVAÇÕES"_s, FieldKind::Notes);
        d.enterOrder = QStringList { u"c3"_s } + columnRange(4, 20) + QStringList { u"C31"_s };
        d.requiredOrder = { u"C5"_s };
        d.searchBoxes = partySearchBoxes();
        d.gridColumns = partyGridColumns();
        // The supplier has no fields for C21 to C30: whatever other means put there stays.
        d.savedColumns = columnRange(1, 20) + columnRange(31, 34) << u"EMPE"_s;
        // C34 is among the saved columns but has no field in this register, so its value is given
        // here: every save writes it empty.
        d.fixedOnSave = { { u"C34"_s, QString() } };
        return d;
    }

    RegisterDescription courier()
    {
        RegisterDescription d = named(RegisterKind::Courier, u"MOTO"_s, u"M1.Mdb"_s,
            u"Cadastro de Courier (entregador/motoqueiro)"_s, u"Courier - Motoqueiro"_s,
            u"CPF.............................................."_s);
        d.pages = { u"01-Cadastro"_s, u"02-Complemento"_s };
        d.searchPage = u"03-Pesquisa"_s;
        FieldSpec nickname = field(u"C4"_s, u"APELIDO OU SOBRENOME"_s);
        nickname.requiredLabel = u"APELIDO OU SOBRENOME"_s;
        d.fields = sharedFields();
        d.fields << field(u"C2"_s, u"DATA ADMISSÃO"_s, FieldKind::DateToday) << nickname
                 << nameField(u"C5"_s, u"NOME"_s) << noApostrophes(field(u"C6"_s, u"NOME DO PAI"_s))
                 << field(u"C7"_s, u"MÃE"_s) << field(u"C11"_s, u"TÍTULO"_s)
                 << field(u"C12"_s, u"FILHOS"_s)
                 << field(u"C13"_s, u"CEP ENDEREÇO"_s, FieldKind::PostalCode)
                 << field(u"C18"_s, u"VENCE EM"_s, FieldKind::FreeText64)
                 << field(u"C19"_s, u"CARTEIRA DE TRABALHO"_s)
                 << field(u"C20"_s, u"CARTEIRA DE MOTORISTA"_s)
                 << field(u"C21"_s, u"ESTADO CIVÍL"_s)
                 << field(u"C22"_s, u"SEGURO NÚMERO"_s, FieldKind::PlainCombo)
                 << field(u"C23"_s, u"IDENTIFICAÇÃO DA MOTO"_s, FieldKind::PlainCombo)
                 << field(u"C29"_s, u"DATA NASCIMENTO"_s, FieldKind::DateCleared)
                 << field(u"C27"_s, u"SALÁRIO MENSAL R$"_s, FieldKind::Money, 1)
                 << field(u"C28"_s, u"VALOR POR ENTREGA"_s, FieldKind::Money, 1)
                 << field(u"C31"_s, u"OBSERVAÇÕES"_s, FieldKind::Notes, 1) << hidden(u"C24"_s)
                 << hidden(u"C25"_s) << hidden(u"C26"_s) << hidden(u"C30"_s) << hidden(u"C34"_s);
        // Written out name by name because the order jumps between column numbers, for example
        // from C17 back to C8, which columnRange() cannot express.
        d.enterOrder = {
            u"c3"_s,
            u"C4"_s,
            u"C5"_s,
            u"C13"_s,
            u"C14"_s,
            u"C15"_s,
            u"C16"_s,
            u"C17"_s,
            u"C8"_s,
            u"C9"_s,
            u"C10"_s,
            u"C29"_s,
            u"C21"_s,
            u"C12"_s,
            u"C6"_s,
            u"C7"_s,
            u"C19"_s,
            u"C11"_s,
            u"C20"_s,
            u"C18"_s,
            u"C22"_s,
            u"C23"_s,
            u"Command18"_s,
            u"C27"_s,
            u"C28"_s,
            u"C31"_s,
        };
        d.advanceTarget = u"C27"_s;
        d.reportFile = u"rela1.rpt"_s;
        d.reportDataFile = u"M1.mdb"_s;
        // A courier is always a person: the options are not even on the window.
        d.cpfLookupOnly = true;
        // C5 comes before C4 although Enter visits C4 first. Both fields carry a requiredLabel.
        d.requiredOrder = { u"C5"_s, u"C4"_s };
        d.searchBoxes = {
            { u"X1"_s, u"BUSCA PELO NOME:"_s, u"C5"_s, u"C5"_s },
            { u"X2"_s, u"BUSCA PELO CPF:"_s, u"C3"_s, u"C5"_s },
        };
        d.gridColumns = {
            { u"Código"_s, u"CODIGO"_s },
            { u"Nome"_s, u"C5"_s },
            { u"Telefone"_s, u"C8"_s },
            { u"Status"_s, u"C1"_s },
        };
        // C1 to C34 are covered by visible fields, by the hidden ones (C24, C25, C26, C30, C34)
        // and by the fixed values for C32 and C33. Removing a hidden field would leave its column
        // in this list without a source.
        d.savedColumns = columnRange(1, 34) << u"EMPE"_s;
        // C25 is the courier's position: a save in the register always frees the courier.
        d.fixedOnSave
            = { { u"C25"_s, u"Livre"_s }, { u"C32"_s, QString() }, { u"C33"_s, QString() } };
        d.keptWhenEmpty = { u"C29"_s };
        return d;
    }

} // namespace

// Returns null for a column without a field, such as EMPE, so callers must check. The pointer
// refers into fields and holds only while that list is unchanged.
const FieldSpec *RegisterDescription::field(const QString &column) const
{
    for (const FieldSpec &f : fields) {
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

const RegisterDescription &registerDescription(RegisterKind kind)
{
    // The position in this array is the numeric value of RegisterKind, so the order must follow
    // the enumeration, and a new kind needs an entry here; the index is not checked.
    static const RegisterDescription descriptions[] = { client(), supplier(), courier() };
    return descriptions[int(kind)];
}

QStringList listEntries(ListSource source)
{
    switch (source) {
    case ListSource::Status:
        return { u"ATIVO"_s, u"INATIVO"_s };
    case ListSource::States: {
        // These 28 codes become 56 entries, so "SP" stands at positions 26 and 54. Compare entries
        // by text, since a position does not identify a state uniquely.
        const QStringList codes = {
            u"AC"_s,
            u"AL"_s,
            u"AM"_s,
            u"AP"_s,
            u"BA"_s,
            u"CE"_s,
            u"DF"_s,
            u"ES"_s,
            u"EX"_s,
            u"GO"_s,
            u"MA"_s,
            u"MG"_s,
            u"MS"_s,
            u"MT"_s,
            u"PA"_s,
            u"PB"_s,
            u"PE"_s,
            u"PI"_s,
            u"PR"_s,
            u"RJ"_s,
            u"RN"_s,
            u"RO"_s,
            u"RR"_s,
            u"RS"_s,
            u"SC"_s,
            u"SE"_s,
            u"SP"_s,
            u"TO"_s,
        };
        // The lists have always held the codes twice over; kept as users know them.
        return codes + codes;
    }
    case ListSource::ClientType:
        return { u"AVULSO"_s, u"CONTRATO"_s, u"OUTROS"_s };
    case ListSource::BillingForm:
        return { u"BOLETO"_s, u"RECIBO"_s, u"OUTROS"_s };
    // Staff and groups have no fixed entries, so an empty result for them does not mean that the
    // list is empty. Naming them instead of using a default lets the compiler warn about a source
    // that is not handled.
    case ListSource::Staff:
    case ListSource::Groups:
    case ListSource::None:
        break;
    }
    return {};
}

// CODIGO comes first, so column Cn stands at index n: C5 at 5, C34 at 34 and EMPE at 35, 36 names
// in all. Unlike savedColumns, the list includes CODIGO and is the same for every register.
const QStringList &registerColumns()
{
    static const QStringList columns
        = QStringList { u"CODIGO"_s } + columnRange(1, 34) + QStringList { u"EMPE"_s };
    return columns;
}

} // namespace velonix
