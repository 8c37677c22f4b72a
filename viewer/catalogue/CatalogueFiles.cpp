/*
 * Resolves a file name inside a catalogue folder, preferring the exact name and falling back to a
 * case-insensitive match.
 */
#include "catalogue/CatalogueFiles.h"

#include <QDir>
#include <QFileInfo>

namespace CatalogueFiles {

QString Find(const QString& folder, const QString& name)
{
    const QString exact = folder + name;
    if (QFileInfo::exists(exact)) return exact;
    // The listing includes hidden and system files and is sorted by name, so when several names
    // match, the first in that order wins.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return folder + entry;
    return exact;
}

SearchIndex::FileState DatabaseState(const QString& folder, QString& file)
{
    file = folder + Database;
    SearchIndex::FileState state = SearchIndex::StateOf(file);
    if (state.isFile) return state;
    file = Find(folder, Database);
    return SearchIndex::StateOf(file);
}

} // namespace CatalogueFiles
