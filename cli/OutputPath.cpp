/*
 * Tells whether an output path names one of the input files, comparing device and inode from stat.
 * Different paths or links to the same file therefore match.
 */
#include "cli/OutputPath.h"

#include <QFile>
#include <sys/stat.h>

namespace cli {

bool IsOneOfTheInputs(const QString& out, const QStringList& inputs)
{
    struct stat target {};
    // An output that does not exist yet cannot be an input.
    if (::stat(QFile::encodeName(out).constData(), &target) != 0)
        return false;
    for (const QString& input : inputs) {
        struct stat st {};
        // Inputs that stat cannot read are skipped.
        if (::stat(QFile::encodeName(input).constData(), &st) == 0 && st.st_dev == target.st_dev
            && st.st_ino == target.st_ino)
            return true;
    }
    return false;
}

} // namespace cli
