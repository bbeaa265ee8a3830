/*
 * Asks for a file and a slot in one modal step by adding a labelled combo box to Qt's file dialog.
 * The constructor builds the dialog, and ask() runs it and reads both answers. A folder shared by
 * all instances while the process runs carries the last accepted place to the next dialog.
 */
#include "ui/ProgramDialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QStandardPaths>
#include <algorithm>

#include "BrickOperations.h"

namespace vbrick {

namespace {

// Each dialog opens where the last one left off.
QString& lastFolder() {
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

}  // namespace

ProgramDialog::ProgramDialog(QWidget* parent, int selectedSlot)
    : dialog_(new QFileDialog(parent, QStringLiteral("Programm öffnen"), lastFolder())) {
    dialog_->setObjectName(QStringLiteral("programDialog"));
    dialog_->setFileMode(QFileDialog::ExistingFile);
    dialog_->setNameFilters({QStringLiteral("Programme und Journale (*.txt *.calls *.log)"),
                             QStringLiteral("Alle Dateien (*)")});
    // The slot's choice is a row of Qt's own dialog; a desktop's dialog has no room for it.
    dialog_->setOption(QFileDialog::DontUseNativeDialog);
    auto* slotChoice = new QComboBox;
    slotChoice->setObjectName(QStringLiteral("programDialogSlot"));
    for (int slot = 0; slot < spirit::kSlotCount; ++slot)
        slotChoice->addItem(QString::number(slot));
    // A slot outside the list, such as -1, moves to the nearest end; an index of -1 would leave
    // the box without a choice.
    slotChoice->setCurrentIndex(std::clamp(selectedSlot, 0, spirit::kSlotCount - 1));
    slotChoice->setToolTip(
        QStringLiteral("Ein Journal lädt jedes Programm in den Programmplatz, in den Kiwa es "
                       "geladen hat."));
    auto* caption = new QLabel(QStringLiteral("In &Programmplatz:"));
    caption->setBuddy(slotChoice);
    // The grid belongs to Qt's own dialog, so the native one has to be turned off before this. The
    // choice goes into a new last row.
    auto* grid = qobject_cast<QGridLayout*>(dialog_->layout());
    const int row = grid->rowCount();
    grid->addWidget(caption, row, 0);
    grid->addWidget(slotChoice, row, 1, Qt::AlignLeft);
}

ProgramDialog::~ProgramDialog() {
    // The pointer is null when the parent has already deleted the dialog, and deleting null does
    // nothing.
    delete dialog_.data();
}

std::optional<ProgramChoice> ProgramDialog::ask() {
    if (dialog_->exec() != QDialog::Accepted || dialog_->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString path = dialog_->selectedFiles().front();
    // A cancelled dialog returns above and leaves the shared folder as it was.
    lastFolder() = QFileInfo(path).absolutePath();
    const auto* slotChoice = dialog_->findChild<QComboBox*>(QStringLiteral("programDialogSlot"));
    // The entries were added from 0 upwards, so the index is the slot number.
    return ProgramChoice{path, static_cast<std::int16_t>(slotChoice->currentIndex())};
}

}  // namespace vbrick
