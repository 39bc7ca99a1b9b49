#pragma once

#include "database.h"
#include "rowchanges.h"

#include <QStringList>

#include <initializer_list>
#include <utility>

namespace velonix {

// The text columns of one table, each with the record member that holds it, described
// once by the record's repository; the column lists of its statements and the values
// they bind come from that one description. Values are bound as text: an empty field
// is written as the empty text, never as Null.
template<typename Record>
class TextColumns
{
public:
    using Member = QString Record::*;

    TextColumns(std::initializer_list<std::pair<QString, Member>> columns)
        : m_columns(columns)
    {
    }

    // "x1, x2, ..."
    QString names() const { return join(u""); }
    // ":x1, :x2, ..."
    QString placeholders() const { return join(u":"); }
    // "x1 = :x1, x2 = :x2, ..."
    QString assignments() const
    {
        QStringList parts;
        for (const auto &column : m_columns)
            parts << column.first + QStringLiteral(" = :") + column.first;
        return parts.join(QStringLiteral(", "));
    }

    Params bindings(const Record &record) const
    {
        Params params;
        for (const auto &[name, member] : m_columns) {
            const QString &text = record.*member;
            params.append({ u':' + name, text.isNull() ? QStringLiteral("") : text });
        }
        return params;
    }

    // Column -> text of every described member, as a changed-columns save compares them.
    FieldValues values(const Record &record) const
    {
        FieldValues out;
        for (const auto &[name, member] : m_columns) {
            const QString &text = record.*member;
            out.insert(name, text.isNull() ? QStringLiteral("") : text);
        }
        return out;
    }

    LoadedRow loadedRow(const LoadedRecord<Record> &loaded) const
    {
        return { values(loaded.stored), values(loaded.shown) };
    }

    // Fills the described members from one row of a query that selected them.
    void read(const RecordSet &rows, int row, Record &record) const
    {
        for (const auto &[name, member] : m_columns)
            record.*member = rows.text(row, name);
    }

private:
    QString join(QStringView prefix) const
    {
        QStringList parts;
        for (const auto &column : m_columns)
            parts << prefix.toString() + column.first;
        return parts.join(QStringLiteral(", "));
    }

    QVector<std::pair<QString, Member>> m_columns;
};

} // namespace velonix
