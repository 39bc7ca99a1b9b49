#pragma once

#include <QString>
#include <QStringList>

namespace velonix {

// The one folder that holds the data files, report files, site.txt, velonix.ini and
// the dated backups: $VELONIX_HOME when set, else "velonix" under the user's data
// location. Both programs call this.
QString programFolder();

// A file of the program folder by its plain name ("site.txt", "rela1.rpt").
QString programFile(const QString &name);

// First start and every start after it: creates the folder, every data file that the
// folder has not recorded yet (tables and shipped rows), the report files and
// site.txt when missing, and velonix.ini (owner-only) when missing. A data file the
// folder recorded and that has gone missing is never recreated: it throws DbError
// naming the file. Existing files are never overwritten.
void setUpProgramFolder();

// The names of the data files the folder records, as the system names them.
QStringList recordedDataFiles();

} // namespace velonix
