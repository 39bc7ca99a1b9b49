#pragma once

#include <QString>
#include <QVector>

namespace velonix {

enum class DbPassword { None, Common, Rights };

// One data file of the system: its name as the system spells it, the resource with
// its tables and shipped rows, and which database password guards it.
struct DataFileInfo
{
    QString name;
    QString schemaResource;
    DbPassword password;
};

// Every data file this version knows, in set-up order.
const QVector<DataFileInfo> &dataFiles();

// The password the system presents when opening a file of this kind (from the settings).
QString databasePassword(DbPassword kind);

} // namespace velonix
