/*
 * Implements the user prompts with standard Qt message boxes and file dialogs, each owned by the
 * active window, plus the desktop services for opening addresses. Every chooser returns an empty
 * string or list when cancelled.
 */
#include "ui/dialogs/QtUserPrompts.h"

#include "platform/AppTitle.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace {

QWidget* Owner()
{
    // May be null when no window of the application is active; the prompt then opens as its own
    // top-level window.
    return QApplication::activeWindow();
}

} // namespace

// The text can be selected and copied: boxes carry paths and addresses a user may need elsewhere.
void CQtUserPrompts::MessageBox(const QString& text)
{
    QMessageBox box(QMessageBox::Information, platform::kAppTitle(), text, QMessageBox::Ok, Owner());
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

bool CQtUserPrompts::AskYesNo(const QString& text, bool questionIcon)
{
    QMessageBox box(questionIcon ? QMessageBox::Question : QMessageBox::Information, platform::kAppTitle(), text,
        QMessageBox::Yes | QMessageBox::No, Owner());
    return box.exec() == QMessageBox::Yes;
}

QStringList CQtUserPrompts::ChooseOpenFiles()
{
    return QFileDialog::getOpenFileNames(Owner());
}

QString CQtUserPrompts::ChooseFolder(const QString& start, const QString& title)
{
    return QFileDialog::getExistingDirectory(Owner(), title, start);
}

QString CQtUserPrompts::ChooseSaveFile(const QString& filter, const QString& defaultSuffix,
                                      const QString& suggestedName)
{
    QFileDialog dialog(Owner(), QString(), suggestedName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // Cancelling, or accepting with nothing chosen, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString CQtUserPrompts::ChooseOpenFile(const QString& filter)
{
    return QFileDialog::getOpenFileName(Owner(), QString(), QString(), filter);
}

bool CQtUserPrompts::OpenUrl(const QString& url)
{
    // fromUserInput turns loose text such as a bare host name into a full URL. The result is false
    // when the desktop cannot open it.
    return QDesktopServices::openUrl(QUrl::fromUserInput(url));
}
