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

// First start and every start after it: creates the folder (the default folder
// owner-only), every data file that the folder has not recorded yet (tables and
// shipped rows), the report files and site.txt when missing, and velonix.ini
// (owner-only) when missing. The first-start set-up runs only on a folder without
// any data file; one that holds data files but no usable datafiles.lst throws DbError
// naming that list, and a recorded data file that has gone missing throws DbError
// naming the file: neither is ever recreated empty. Existing files are never
// overwritten. Desks starting together on one folder set it up one at a time.
void setUpProgramFolder();

// The names of the data files the folder records, as the system names them.
QStringList recordedDataFiles();

} // namespace velonix
