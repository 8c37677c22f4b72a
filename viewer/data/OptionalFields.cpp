/*
 * Strips optional brackets and matches the name case-insensitively against the result's columns;
 * reads the field only when present, else Null.
 */
#include "data/OptionalFields.h"

QVariant FieldOrNull(const Recordset& records, const QString& name)
{
    QString bare = name.trimmed();
    if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']'))) bare = bare.mid(1, bare.size() - 2);
    for (const QString& field : records.FieldNames())
        if (field.compare(bare, Qt::CaseInsensitive) == 0) return records.Fields(name);
    return QVariant();
}
