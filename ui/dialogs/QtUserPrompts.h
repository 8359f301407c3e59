#pragma once
#include "platform/UserPrompts.h"


// Real dialogs for IUserPrompts, made once for the whole program. Each one is owned by the window that is
// active when it opens (none for the boxes shown before the main window exists).
class CQtUserPrompts : public IUserPrompts {
public:

    void MessageBox(const QString& text) override;
    bool AskYesNo(const QString& text, bool questionIcon) override;
    QStringList ChooseOpenFiles() override;
    QString ChooseFolder(const QString& start, const QString& title) override;
    QString ChooseSaveFile(const QString& filter, const QString& defaultSuffix) override;
    QString ChooseOpenFile(const QString& filter) override;
    bool OpenUrl(const QString& url) override;
};
