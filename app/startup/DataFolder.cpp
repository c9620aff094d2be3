/*
 * Enters the data folder through the platform's function of the same name and shows its failure as
 * a message.
 */
#include "DataFolder.h"

#include "platform/core/ErrorManager.h"
#include "platform/core/ProgramFolders.h"

#include <QDir>

namespace notivar::startup {

bool enterDataFolder(const QString& folder) {
    if (folder.isEmpty())
        return true;
    QString text;
    int code = 0;
    // Qualified, because the bare name finds this function first.
    if (notivar::enterDataFolder(folder, &text, &code))
        return true;
    ErrorManager::instance().show(Msg::DataFolderUnusable, QDir::toNativeSeparators(folder),
                                  ErrorInfo{text, code});
    return false;
}

} // namespace notivar::startup
