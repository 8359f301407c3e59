#pragma once
#include "export/ExportOptions.h"

#include <QDialog>
#include <optional>

class CDialogUnits;
class IUserPrompts;
class QButtonGroup;
class QAbstractButton;
class QCheckBox;
class QLineEdit;

// The "Save output" dialog: the format, the folder to save in and whether each mailbox file gets a folder.
// PST comes with its two layouts (a file per mailbox file, or one for all).
class CSaveOutputDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPdfOptionId = 1030;
    static constexpr int kAttachmentsOptionId = 1031;

    CSaveOutputDlg(IUserPrompts& prompts, QWidget* parent = nullptr);

    // Shows the dialog modally; the chosen options, or nullopt when cancelled.
    static std::optional<exports::ExportOptions> Ask(IUserPrompts& prompts, QWidget* parent);

    exports::ExportOptions Options() const;
    // The control with a template id (objectName "control<id>"); tests and screenshots find controls by it.
    QWidget* Control(int id) const;

    void accept() override;

private:
    QAbstractButton* AddOption(int id, const QString& text, const QRect& where, bool enabled);
    void AddAttachmentsOption(QButtonGroup& group, const CDialogUnits& units);
    void Browse();

    IUserPrompts& m_prompts;
    QLineEdit* m_pPath = nullptr;
    QCheckBox* m_pHierarchy = nullptr;
};
