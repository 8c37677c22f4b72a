/*
 * Lists the names of the folders directly inside a folder, in the order the directory listing
 * returns them, leaving out "." and ".."; a folder that cannot be opened gives an empty list.
 */
#include "catalogue/Subfolders.h"

#include <QFile>
#include <dirent.h>
#include <sys/stat.h>

QStringList ListSubfolders(const QString& folder)
{
    QStringList names;
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = opendir(path.constData());
    if (!dir) return names;
    QByteArray base = path;
    if (!base.endsWith('/')) base += '/';
    while (dirent* entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..") continue;
        // The entry's type from the listing where the file system gives it; a link is followed.
        bool folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st;
            // stat follows the link, so a link to a folder is listed and a broken link is not.
            folder = stat((base + name).constData(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (folder) names << QFile::decodeName(name);
    }
    closedir(dir);
    return names;
}
