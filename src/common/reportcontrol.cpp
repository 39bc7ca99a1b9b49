/*
 * Gathers a report's rows, lays them out and sends the pages to the preview, the printer or a PDF
 * file. The setters only store what to print; the work starts in print() or layOut(), which both
 * go through readSource() to load the report file, fetch or copy the rows, turn money into
 * centavos and collect the parameters. Rows come either from a data file or from the window, and
 * whichever of setDataFile() and setRows() was called last decides. The helpers report trouble by
 * throwing ReportError or DbError: print() turns both into a message and false, while layOut()
 * lets them reach its caller.
 */
#include "reportcontrol.h"

#include "datafiles.h"
#include "guard.h"
#include "messages.h"
#include "money.h"
#include "programfolder.h"
#include "settings.h"
#include "taxnumber.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QHash>

using namespace Qt::StringLiterals;

namespace velonix {

namespace {

// The renderer adds up centavos; text columns hold the system's money text. Every money
// field counts, a list's columns and a record layout's placed fields alike.
void moneyToCentavos(const ReportDefinition &def, ReportTable &table)
{
    for (const QString &field : def.fields()) {
        if (def.formatFor(field) != u"money"_s)
            continue;
        // Searches from the last column backwards, so of two columns whose names differ only in
        // case the later one is converted; c ends at -1 when none matches.
        qsizetype c = table.columns.size() - 1;
        while (c >= 0 && table.columns.at(c).compare(field, Qt::CaseInsensitive) != 0)
            --c;
        if (c < 0)
            continue; // the layout names the missing field
        // Cells are reached by the column's index, so each row must hold at least as many values
        // as there are columns.
        for (qsizetype r = 0; r < table.rows.size(); ++r) {
            QVariant &v = table.rows[r][c];
            if (v.isNull() || isCentavos(v))
                continue;
            const QString text = v.toString();
            // Only text is parsed. A number of another type, such as a double, gives no money and
            // ends in the error below rather than being rounded silently.
            const std::optional<Money> money
                = v.typeId() == QMetaType::QString ? Money::parse(text) : std::nullopt;
            // Blank text becomes a null value, not zero centavos, and so never counts as a bad
            // amount.
            if (text.trimmed().isEmpty())
                v = QVariant();
            else if (money)
                v = money->cents();
            else
                throw ReportError(u"O valor \"%1\" do campo %2 (linha %3 de %4) não é um valor "
                                  "em reais; o relatório %5 não foi impresso."_s
                                      .arg(text, field)
                                      .arg(r + 1)
                                      .arg(table.source, def.fileName));
        }
    }
}

QString quoted(const QString &identifier)
{
    // A double quote inside a name is doubled so that it cannot end the quoted identifier early:
    // a"b becomes "a""b".
    QString s = identifier;
    s.replace(u'"', u"\"\""_s);
    return u'"' + s + u'"';
}

QString passwordFor(const QString &fileName)
{
    for (const DataFileInfo &info : dataFiles()) {
        if (info.name.compare(fileName, Qt::CaseInsensitive) == 0)
            return databasePassword(info.password);
    }
    return QString();
}

// A report file of the program folder, its name matched ignoring case as the data
// files are; the plain path when there is none, so that the message names it.
QString reportPath(const QString &name)
{
    // Any folder in the name is dropped, so the search stays in the program folder.
    const QString plain = QFileInfo(name).fileName();
    const QString exact = programFile(plain);
    // The exact spelling wins; the folder is listed only when that file does not exist.
    if (QFileInfo::exists(exact))
        return exact;
    const QDir folder(programFolder());
    const QStringList files = folder.entryList(QDir::Files);
    for (const QString &f : files) {
        if (f.compare(plain, Qt::CaseInsensitive) == 0)
            return folder.filePath(f);
    }
    return exact;
}

QVariant bindable(const QVariant &v)
{
    // Dates are compared as ISO text, whose alphabetical order is also date order: 2024-03-05
    // sorts before 2024-10-01.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v;
}

} // namespace

ReportControl::ReportControl(QWidget *window)
    : m_window(window)
{
}

void ReportControl::setReportFile(const QString &name)
{
    m_reportFile = name;
}

void ReportControl::setDataFile(const QString &fileName)
{
    m_dataFile = fileName;
    m_rowsGiven = false;
    m_rows = ReportTable();
}

void ReportControl::setRows(const QString &source, const QStringList &columns,
                            QVector<QVector<QVariant>> rows)
{
    // readSource() looks at the data file name first, so a name left here would make it ignore the
    // rows just given.
    m_dataFile.clear();
    m_rowsGiven = true;
    m_rows = ReportTable { source, columns, std::move(rows) };
}

void ReportControl::setRows(const QString &source, const RecordSet &rows)
{
    setRows(source, rows.columns(), rows.rows());
}

void ReportControl::setParameter(const QString &name, const QString &value)
{
    // A name given again in another case replaces the value but keeps the first spelling: "Nome"
    // then "nome" leaves one entry, "Nome", with the second value.
    for (auto &p : m_parameters) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    m_parameters.push_back({ name, value });
}

void ReportControl::setParameter(int number, const QString &value)
{
    // The number becomes a name, so 1 and "1" set the same parameter.
    setParameter(QString::number(number), value);
}

void ReportControl::selectEquals(const QString &field, const QVariant &value)
{
    // Conditions add up and stay for later prints until clearSelection(). The type of the value
    // decides in readDataFile() how it is compared.
    m_selection.push_back({ field, value, QVariant(), false });
}

void ReportControl::selectBetween(const QString &field, const QDate &first, const QDate &last)
{
    m_selection.push_back({ field, first, last, true });
}

void ReportControl::clearSelection()
{
    m_selection.clear();
}

void ReportControl::setCopies(int copies)
{
    m_copies = std::max(1, copies);
}

void ReportControl::setAskPrinter(bool ask)
{
    m_askPrinter = ask;
}

ReportDestination ReportControl::destination()
{
    // Surrounding spaces and letter case do not matter, so " PDF " is accepted; blank text is
    // refused like any other unknown word.
    const QString d = Settings::reportDestination().trimmed().toLower();
    if (d == u"preview"_s)
        return ReportDestination::Preview;
    if (d == u"printer"_s)
        return ReportDestination::Printer;
    if (d == u"pdf"_s)
        return ReportDestination::Pdf;
    throw ReportError(u"A configuração report/destination do velonix.ini vale \"%1\"; use "
                      "preview, printer ou pdf."_s.arg(Settings::reportDestination()));
}

ReportTable ReportControl::readDataFile(const ReportDefinition &def) const
{
    Database db(m_dataFile, passwordFor(m_dataFile));
    if (def.table.isEmpty())
        throw ReportError(u"O relatório %1 não diz de que tabela de %2 lê os dados (\"table\")."_s
                              .arg(def.fileName, m_dataFile));
    // Fetches the table's name as the schema spells it, which the later queries use. NOCASE folds
    // only the letters A to Z, so accented letters must match exactly, and a view is not found.
    const QString table = db.scalar(
        u"SELECT name FROM sqlite_master WHERE type = 'table' AND name = :t COLLATE NOCASE"_s,
        { { u":t"_s, def.table } });
    if (table.isEmpty())
        throw ReportError(u"A tabela %1 que o relatório %2 lê não existe em %3."_s.arg(
            def.table, def.fileName, m_dataFile));

    // Only names the file's own schema holds reach the query text, and quoted.
    QHash<QString, QString> columns;
    const RecordSet info
        = db.query(u"SELECT name FROM pragma_table_info(:t)"_s, { { u":t"_s, table } });
    for (const auto &row : info.rows())
        columns.insert(row.at(0).toString().toCaseFolded(), row.at(0).toString());
    // Looks a field up ignoring case and returns the stored spelling, or throws; `user` opens the
    // message, to tell a field of the report from one of the selection.
    const auto column = [&](const QString &field, const QString &user) {
        const QString name = columns.value(field.toCaseFolded());
        if (name.isEmpty())
            throw ReportError(u"%1 usa o campo %2, que não existe na tabela %3 de %4; nada foi "
                              "impresso."_s.arg(user, field, table, m_dataFile));
        return name;
    };

    QStringList names;
    QStringList select;
    // Names and select grow together, so the column names returned with the rows match the order
    // of the values in each row.
    for (const QString &f : def.fields()) {
        names << column(f, u"O relatório %1"_s.arg(def.fileName));
        select << quoted(names.last());
    }
    QStringList where;
    Params params;
    for (qsizetype i = 0; i < m_selection.size(); ++i) {
        const Condition &c = m_selection.at(i);
        const QString field = quoted(column(c.field, u"A seleção do relatório %1"_s.arg(def.fileName)));
        // The index keeps placeholders apart when one field has several conditions: condition 0
        // binds :s0, and a range at index 1 binds :s1a and :s1b.
        const QString p = u":s%1"_s.arg(i);
        // BETWEEN takes in both ends. Text is compared with the VX collation, which
        // registerTextFunctions() adds to each connection; SQLite rejects the query on a
        // connection that lacks it. Other values are compared directly.
        if (c.range) {
            where << u"%1 BETWEEN %2a AND %2b"_s.arg(field, p);
            params.push_back({ p + u'a', bindable(c.value) });
            params.push_back({ p + u'b', bindable(c.last) });
        } else if (c.value.typeId() == QMetaType::QString) {
            where << u"%1 = %2 COLLATE VX"_s.arg(field, p);
            params.push_back({ p, c.value });
        } else {
            where << u"%1 = %2"_s.arg(field, p);
            params.push_back({ p, bindable(c.value) });
        }
    }
    // Both parts go in through one arg() call, so a percent sign in a column name is not taken for
    // a placeholder.
    QString sql = u"SELECT %1 FROM %2"_s.arg(select.join(u", "_s), quoted(table));
    if (!where.isEmpty())
        sql += u" WHERE "_s + where.join(u" AND "_s);
    // As stored: the report file decides any other order.
    sql += u" ORDER BY rowid"_s;
    RecordSet rows = db.query(sql, params);
    return ReportTable { m_dataFile, names, rows.rows() };
}

ReportControl::Source ReportControl::readSource() const
{
    if (m_reportFile.isEmpty())
        throw ReportError(u"Nenhum arquivo de relatório foi indicado para imprimir."_s);
    const ReportDefinition def = ReportDefinition::load(reportPath(m_reportFile));
    ReportTable table;
    if (!m_dataFile.isEmpty()) {
        table = readDataFile(def);
    } else if (m_rowsGiven) {
        // A selection is applied only in the SQL of readDataFile(); refusing it here keeps a
        // window from printing unfiltered rows as if they were filtered.
        if (!m_selection.isEmpty())
            throw ReportError(u"O relatório %1 recebeu as linhas prontas e uma seleção; a "
                              "seleção só vale para um arquivo de dados."_s.arg(def.fileName));
        table = m_rows;
    } else {
        throw ReportError(u"O relatório %1 não recebeu dados para imprimir."_s.arg(def.fileName));
    }
    // Works on a copy, so the rows the window handed over keep their text and can be printed
    // again.
    moneyToCentavos(def, table);

    ReportContext context;
    for (const auto &[name, value] : m_parameters)
        context.setParameter(name, value);
    // A field with this format shows 11 characters as a CPF and 14 as a CNPJ; other lengths print
    // unchanged.
    context.formats.insert(u"cpfcnpj"_s,
                           [](const QVariant &v) { return formatTaxNumber(v.toString()); });
    return Source { def, std::move(table), std::move(context) };
}

ReportDocument ReportControl::layOut() const
{
    const Source source = readSource();
    return layOutReport(source.definition, source.table, source.context);
}

QString ReportControl::nextPdfPath(const ReportDocument &doc) const
{
    QString folder = Settings::reportPdfFolder().trimmed();
    if (folder.isEmpty())
        folder = programFile(u"relatorios"_s);
    if (!QDir().mkpath(folder))
        throw ReportError(u"A pasta %1 dos relatórios em PDF não pode ser criada."_s.arg(folder));
    // Only the last suffix is removed, so rela1.rpt printed on 5 March 2024 at 14:15:02 gives
    // rela1-20240305-141502.
    const QString base = QFileInfo(doc.fileName).completeBaseName() + u'-'
        + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString path = QDir(folder).filePath(base + u".pdf"_s);
    // The time has whole seconds, so a second report within the same second gets "-2" at the end,
    // the next "-3".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(u"%1-%2.pdf"_s.arg(base).arg(n));
    return path;
}

bool ReportControl::print()
{
    // Cleared first, so after a failed or cancelled print lastPdfFile() does not name an earlier
    // file.
    m_lastPdf.clear();
    // The depth before any hourglass is set lets the handlers below undo one left on by an
    // exception.
    const int cursors = overrideCursorDepth();
    try {
        const ReportDestination where = destination();
        setHourglass();
        // The preview's callback holds this by reference, so it must live until previewReport()
        // returns.
        const Source source = readSource();
        const ReportDocument doc = layOutReport(source.definition, source.table, source.context);
        // The hourglass goes before a dialog or message can open.
        restoreHourglass();

        // The printer choice asks where the report goes, so only a report going to the
        // printer asks it: a PDF goes to its folder, and the preview asks for the
        // printer itself when the user prints from it.
        const bool ask = m_askPrinter && where == ReportDestination::Printer;
        QPrinter printer(QPrinter::HighResolution);
        if (ask) {
            if (!Printers::choose(m_window, printer))
                return false;
        } else if (where == ReportDestination::Printer && !Printers::useDefault(printer)) {
            Messages::info(m_window, Printers::noPrinterText());
            return false;
        }
        // A printer picked in the dialog just above is kept; the preset name applies only when
        // nothing was asked.
        if (!ask && !m_printerName.isEmpty() && where != ReportDestination::Pdf)
            printer.setPrinterName(m_printerName);
        switch (where) {
        case ReportDestination::Pdf: {
            const QString path = nextPdfPath(doc);
            setHourglass();
            writeReportPdf(doc, path, m_copies);
            restoreHourglass();
            // Set only once the file is written, since writeReportPdf() may throw.
            m_lastPdf = path;
            Messages::info(m_window, u"Relatório gravado em\n%1."_s.arg(path));
            break;
        }
        case ReportDestination::Printer:
            prepare(printer, doc);
            printer.setCopyCount(m_copies);
            setHourglass();
            paintReport(doc, printer);
            restoreHourglass();
            break;
        case ReportDestination::Preview:
            prepare(printer, doc);
            printer.setCopyCount(m_copies);
            // A change of paper in the preview lays the same rows out again on a copy of the
            // definition, without reading the data file again.
            previewReport(m_window, doc, printer,
                          [&source](const QPageSize &size, QPageLayout::Orientation orientation) {
                              ReportDefinition onPage = source.definition;
                              onPage.pageSize = size;
                              onPage.orientation = orientation;
                              return layOutReport(onPage, source.table, source.context);
                          });
            break;
        }
        // For the preview, true means that it was shown, not that anything was printed.
        return true;
    } catch (const ReportError &e) {
        restoreOverrideCursors(cursors);
        Messages::error(m_window, e.userText());
    } catch (const DbError &e) {
        restoreOverrideCursors(cursors);
        Messages::error(m_window, e.userText());
    }
    return false;
}

TextPrinter::Output ticketPrinterOutput()
{
    return TextPrinter::Output::fromSetting(Settings::ticketPrinter(), Settings::ticketCodePage());
}

} // namespace velonix
