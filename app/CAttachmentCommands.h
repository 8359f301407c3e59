#pragma once
#include "display/EmailAttachments.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IUserPrompts;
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
    std::vector<display::EmailAttachment> PreviewedAttachments();
    std::optional<display::EmailAttachment> Attachment(int row);

    IUserPrompts& m_prompts;
    CFrameMembers& m_frame;
    std::function<int64_t()> m_previewedEmail;
    std::vector<std::unique_ptr<QTemporaryDir>> m_copies;
};
