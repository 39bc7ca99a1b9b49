#pragma once

#include <QDate>
#include <QString>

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
};

// Copies every data file (*.db, through SQLite's online backup, so a copy is
// consistent even while another desk writes) and then every report file (*.rpt)
// of the program folder itself into the backup folder of `day`. Names match
// without regard to letter case; hidden files, sub-folders and other kinds of file
// are left out. The copy is built in a hidden folder beside the backup folder and
// takes its place only when complete, so the day's earlier backup is replaced
// whole or not at all. `progress` is called after each file with the number
// copied so far. Throws BackupError, after removing the unfinished copy.
BackupResult makeBackup(const QDate &day, const std::function<void(int)> &progress = {});

} // namespace velonix
