#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace velonix {

// A backup that could not be completed. The text says what failed, in words for
// the message box; the day's earlier backup, if any, is still as it was.
class BackupError : public std::runtime_error
{
public:
    explicit BackupError(const QString &text);
    const QString &userText() const { return m_text; }

private:
    QString m_text;
};

// "Backup dd.mm.yyyy": the name of the day's backup folder in the program folder.
QString backupFolderName(const QDate &day);

struct BackupResult
{
    QString folder; // full path of the day's backup folder
    int files = 0; // data files and report files copied
    QStringList copiedAsIs; // *.db files SQLite could not read, copied byte for byte
};

// Copies every data file (*.db, through SQLite's online backup, so a copy is
// consistent even while another desk writes) and then every report file (*.rpt)
// of the program folder itself into the backup folder of `day`. Names match
// without regard to letter case; hidden files, sub-folders and other kinds of file
// are left out. A *.db file that SQLite cannot read (damaged, or another program's)
// is copied byte for byte and named in the result. The copy is built in a hidden
// folder beside the backup folder and takes its place only when complete; when the
// day's folder already exists, its data and report files are replaced by the new
// ones and anything else in it is kept. One backup of a folder runs at a time, and
// each removes the hidden folders left by backups that were stopped half-way.
// `progress` is called after each file with the number copied so far. Throws
// BackupError, after removing the unfinished copy.
BackupResult makeBackup(const QDate &day, const std::function<void(int)> &progress = {});

} // namespace velonix
