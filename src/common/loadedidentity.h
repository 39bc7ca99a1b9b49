#pragma once

#include <QString>
#include <QtGlobal>

namespace velonix {

// The stored record a window shows: its row identity and the code it was loaded under.
// A command on the stored record (save into it, delete it, change its status, print it)
// acts only while the window still shows that code; once the code on screen is another
// one (typed by hand, or written by a pick whose row another desk removed) the command
// does what it does for a code that is not stored. A load that finds nothing calls
// forget(), so fields left on screen from the record before never lead a command to it.
class LoadedIdentity
{
public:
    void remember(qint64 rowId, const QString &code)
    {
        m_rowId = rowId;
        m_code = code.trimmed();
    }
    void forget()
    {
        m_rowId = 0;
        m_code.clear();
    }

    // The row loaded, when `shownCode` is the code it was loaded under; 0 otherwise.
    qint64 rowFor(const QString &shownCode) const
    {
        return m_rowId != 0 && shownCode.trimmed() == m_code ? m_rowId : 0;
    }
    bool shows(const QString &shownCode) const { return rowFor(shownCode) != 0; }

    // The row loaded, whatever the window shows now: for bookkeeping after a command
    // that already checked shows().
    qint64 rowId() const { return m_rowId; }
    const QString &code() const { return m_code; }

private:
    qint64 m_rowId = 0;
    QString m_code;
};

} // namespace velonix
