#pragma once

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

class IUserPrompts;
namespace exports {
class EmailAttachmentFiles;
}
struct CFrameMembers;

// Open, Save As… and Save All… on the previewed email's attachment rows. An attachment opens as a private copy
// (a folder only this user may enter, a file no one may run) handed to the desktop's default program; a
// program file is never handed over, only saved.
class CAttachmentCommands {
public:
    // previewedEmail gives the 0-based index of the previewed email in the listed file, or -1.
    CAttachmentCommands(IUserPrompts& prompts, CFrameMembers& frame, std::function<int64_t()> previewedEmail);
    ~CAttachmentCommands();

    void Open(int row);
    void SaveAs(int row);
    void SaveAll();
    // Removes the private copies; the close sequence calls it, as the process ends without destructors.
    void RemoveCopies();

    // True for a file the desktop would run rather than show (executables, scripts, launchers).
    static bool IsProgram(const QString& name, const QByteArray& content);

private:
    bool LoadPreviewed(exports::EmailAttachmentFiles& files);
    // Loads the previewed email's attachments and checks that row names one that can be read; says why not.
    bool Attachment(int row, exports::EmailAttachmentFiles& files);

    IUserPrompts& m_prompts;
    CFrameMembers& m_frame;
    std::function<int64_t()> m_previewedEmail;
    std::vector<std::unique_ptr<QTemporaryDir>> m_copies;
};
