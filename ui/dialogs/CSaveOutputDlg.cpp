/*
 * Builds the "Save output" dialog and turns its controls into an exports::ExportOptions. Each
 * control carries an object name built from its numeric id, and both Options() and outside callers
 * find controls by that name through Control(). The format radio buttons share one exclusive
 * button group, while the two PST layout buttons sit in a second group that is enabled only while
 * "Save as PST" is checked. accept() keeps the dialog open until ExportFolderProblem finds nothing
 * wrong with the folder, so Ask() only returns options once that check has passed.
 */
#include "ui/dialogs/CSaveOutputDlg.h"

#include "export/ExportFolderCheck.h"
#include "platform/DesktopFolder.h"
#include "platform/UserPrompts.h"
#include "ui/dialogs/CDialogUnits.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>

namespace {

// Links a radio button's id to the format it stands for; Options() walks the table below to find
// the checked one.
struct FormatOption {
    int id;
    exports::ExportFormat format;
};

// Holds one entry per format button. Only one button in the exclusive group can be checked, so at
// most one entry sets the format.
constexpr std::array<FormatOption, 7> kFormatOptions{{
    {1027, exports::ExportFormat::Pst},
    {1024, exports::ExportFormat::Eml},
    {1025, exports::ExportFormat::Msg},
    {1029, exports::ExportFormat::Html},
    {1028, exports::ExportFormat::Rtf},
    {CSaveOutputDlg::kPdfOptionId, exports::ExportFormat::Pdf},
    {CSaveOutputDlg::kAttachmentsOptionId, exports::ExportFormat::Attachments},
}};

// Turns an id into the object name used to find the control, for example 1021 into "control1021".
QString ControlName(int id) { return QStringLiteral("control%1").arg(id); }

} // namespace

CSaveOutputDlg::CSaveOutputDlg(IUserPrompts& prompts, QWidget* parent) : QDialog(parent), m_prompts(prompts)
{
    setWindowTitle(QStringLiteral("Save output"));
    const CDialogUnits units(font());
    // Fixes the dialog size using the CDialogUnits built from the dialog's font, as for every
    // geometry below.
    setFixedSize(units.Size(355, 184));

    auto* formats = new QGroupBox(QStringLiteral("Select output format"), this);
    formats->setGeometry(units.Rect(7, 7, 341, 86));
    auto* pstOptions = new QButtonGroup(this);
    // The layout buttons are created disabled and only become usable through the toggled handler
    // on "Save as PST".
    pstOptions->addButton(AddOption(1023, QStringLiteral("Create separate pst file per MBOX file"),
                                    units.Rect(27, 33, 170, 10), false), 1023);
    pstOptions->addButton(AddOption(1021, QStringLiteral("Create single pst file for selected MBOX files"),
                                    units.Rect(27, 45, 200, 10), false), 1021);
    // Checks the per-file layout at the start, so bSinglePst stays false unless the user picks the
    // single-file layout.
    pstOptions->button(1023)->setChecked(true);
    auto* attach = new QCheckBox(QStringLiteral("Attach PST file to MS Outlook"), this);
    attach->setObjectName(ControlName(1001));
    attach->setGeometry(units.Rect(27, 57, 170, 10));
    attach->setEnabled(false);
    attach->setToolTip(QStringLiteral("There is no Microsoft Outlook on this system to attach the PST file to."));
    auto* group = new QButtonGroup(this);
    QAbstractButton* pst = AddOption(1027, QStringLiteral("Save as PST"), units.Rect(15, 20, 150, 10), true);
    group->addButton(pst, 1027);
    // Enables or disables every layout button together with the PST button. Because EML is checked
    // at the start, they stay disabled until PST is chosen.
    connect(pst, &QAbstractButton::toggled, this, [pstOptions](bool on) {
        for (QAbstractButton* option : pstOptions->buttons())
            option->setEnabled(on);
    });
    // Each tuple holds the id, label, top position and enabled state of one button in the
    // right-hand column at x 230.
    for (const auto& [id, text, y, enabled] : {std::tuple{1024, "Save as EML", 20, true},
             std::tuple{1025, "Save as MSG", 32, true}, std::tuple{1028, "Save as RTF", 44, true},
             std::tuple{1029, "Save as HTML", 56, true}, std::tuple{kPdfOptionId, "Save as PDF", 68, true}})
        group->addButton(AddOption(id, QString::fromLatin1(text), units.Rect(230, y, 100, 10), enabled), id);
    AddAttachmentsOption(*group, units);
    // Makes EML the format the dialog opens with.
    group->button(1024)->setChecked(true);

    auto* folder = new QGroupBox(QStringLiteral("Select folder path to save files"), this);
    folder->setGeometry(units.Rect(7, 99, 341, 54));
    // Starts the folder field at the desktop folder.
    m_pPath = new QLineEdit(platform::GetDesktopFolder(), this);
    m_pPath->setObjectName(ControlName(1051));
    m_pPath->setGeometry(units.Rect(15, 113, 296, 14));
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(ControlName(1013));
    browse->setGeometry(units.Rect(316, 113, 24, 14));
    connect(browse, &QPushButton::clicked, this, &CSaveOutputDlg::Browse);
    m_pHierarchy = new QCheckBox(QStringLiteral("Save in folder hierarchy"), this);
    m_pHierarchy->setObjectName(ControlName(1000));
    m_pHierarchy->setGeometry(units.Rect(15, 135, 150, 10));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(ControlName(1));
    ok->setGeometry(units.Rect(240, 161, 50, 16));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CSaveOutputDlg::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(ControlName(2));
    cancel->setGeometry(units.Rect(298, 161, 50, 16));
    connect(cancel, &QPushButton::clicked, this, &CSaveOutputDlg::reject);
}

// Runs the dialog as a local modal object. The options are read only while the dialog still
// exists, and only after an accepted close.
std::optional<exports::ExportOptions> CSaveOutputDlg::Ask(IUserPrompts& prompts, QWidget* parent)
{
    CSaveOutputDlg dialog(prompts, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Options();
}

exports::ExportOptions CSaveOutputDlg::Options() const
{
    exports::ExportOptions options;
    for (const FormatOption& option : kFormatOptions) {
        // Finds each button by its object name, so every id in kFormatOptions needs a matching
        // radio button.
        if (static_cast<QAbstractButton*>(Control(option.id))->isChecked())
            options.eFormat = option.format;
    }
    // Normalises the folder. For example, "/home/u/out/ " trims to "/home/u/out/" and cleanPath
    // turns it into "/home/u/out".
    options.strFolder = QDir::cleanPath(m_pPath->text().trimmed());
    options.bHierarchy = m_pHierarchy->isChecked();
    options.bSinglePst = static_cast<QAbstractButton*>(Control(1021))->isChecked();
    return options;
}

QWidget* CSaveOutputDlg::Control(int id) const { return findChild<QWidget*>(ControlName(id)); }

void CSaveOutputDlg::accept()
{
    // A non-empty string names the problem with the folder. The user is shown it and the dialog
    // stays open instead of closing as accepted.
    const QString problem = exports::ExportFolderProblem(m_pPath->text().trimmed());
    if (!problem.isEmpty()) {
        m_prompts.MessageBox(problem);
        return;
    }
    QDialog::accept();
}

// Creates a radio button named after its id, placed and enabled as given. The caller adds it to a
// button group with the same id.
QAbstractButton* CSaveOutputDlg::AddOption(int id, const QString& text, const QRect& where, bool enabled)
{
    auto* option = new QRadioButton(text, this);
    option->setObjectName(ControlName(id));
    option->setGeometry(where);
    option->setEnabled(enabled);
    return option;
}

// Writes the attachments of the checked mailboxes instead of their emails, one folder per mailbox.
void CSaveOutputDlg::AddAttachmentsOption(QButtonGroup& group, const CDialogUnits& units)
{
    group.addButton(
        AddOption(kAttachmentsOptionId, QStringLiteral("Save attachments"), units.Rect(230, 80, 100, 10), true),
        kAttachmentsOptionId);
}

void CSaveOutputDlg::Browse()
{
    // An empty answer means the folder chooser was cancelled, so the field keeps its text.
    const QString chosen = m_prompts.ChooseFolder(m_pPath->text());
    if (!chosen.isEmpty())
        m_pPath->setText(QDir::toNativeSeparators(chosen));
}
