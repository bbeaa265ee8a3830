/*
 * Loads programs from files into the brick, starts and stops them, and keeps the three buttons in
 * step with the brick's state. Opening runs from askAndOpen() through open(), which reads the file
 * and passes it to openProgram() or openJournal(). These and the Start and Stopp buttons all go
 * through callBrick(), where a ReadableError thrown at any depth ends the action and becomes a
 * warning. callThrough() has to come first: while brick_ is null, callBrick() does nothing.
 */
#include "ui/ProgramOpening.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <variant>

#include "component/Download.h"
#include "component/JournalPrograms.h"
#include "engine/BrickEngine.h"
#include "ui/ProgramDialog.h"
#include "ui/ProgramNames.h"
#include "ui/Warning.h"

namespace vbrick {

namespace {

// Kiwa's START and STOP act on task 0 of the selected slot.
constexpr int kKiwasTask = 0;

// Leaves the whole opening at once; callBrick() catches the error and shows its text.
// toStdString() writes UTF-8, which is what callBrick() reads back.
[[noreturn]] void refuse(const QString& message) {
    throw spirit::ReadableError(message.toStdString());
}

QToolButton* button(const QString& text, const QString& name, QStyle::StandardPixmap icon) {
    // Made without a parent; adding the button to the widget's layout gives it one, which then
    // deletes it.
    auto* made = new QToolButton;
    made->setObjectName(name);
    made->setText(text);
    made->setAccessibleName(text);
    made->setIcon(made->style()->standardIcon(icon));
    // Tab reaches them, Space presses them, as the window's other buttons.
    made->setFocusPolicy(Qt::StrongFocus);
    return made;
}

// The tool tip names the button too: a narrow window shows only its symbol.
void explain(QToolButton& button, bool enabled, const QString& toolTip) {
    button.setEnabled(enabled);
    button.setToolTip(button.text() + QStringLiteral(": ") + toolTip);
    button.setAccessibleDescription(toolTip);
}

}  // namespace

ProgramOpening::ProgramOpening(const BrickEngine& engine, ProgramNames& names, QWidget* parent)
    : QWidget(parent), engine_(engine), names_(names) {
    setObjectName(QStringLiteral("programOpening"));
    open_ = button(QStringLiteral("Programm öffnen…"), QStringLiteral("openProgram"),
                   QStyle::SP_DialogOpenButton);
    start_ = button(QStringLiteral("Start"), QStringLiteral("startProgram"), QStyle::SP_MediaPlay);
    stop_ = button(QStringLiteral("Stopp"), QStringLiteral("stopProgram"), QStyle::SP_MediaStop);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (QToolButton* part : {open_, start_, stop_}) layout->addWidget(part);
    setCompact(false);

    connect(open_, &QToolButton::clicked, this, &ProgramOpening::askAndOpen);
    connect(start_, &QToolButton::clicked, this, [this] { callBrick(&startProgram); });
    connect(stop_, &QToolButton::clicked, this, [this] { callBrick(&stopProgram); });
    // Comes last, since it needs the buttons and sets their first tips and enabled states.
    refresh();
}

void ProgramOpening::callThrough(IDispatch& brick) {
    brick_ = &brick;
    refresh();
}

bool ProgramOpening::refresh() {
    const int slot = engine_.brick().selectedSlot();
    QString whyNot;
    // The first obstacle that applies is the one told. If whyNot stays empty, Start and Stopp can
    // be used.
    if (!brick_) {
        whyNot = QStringLiteral("Der Baustein ist nicht zu erreichen.");
    } else if (!engine_.switchedOn()) {
        whyNot = QStringLiteral("Der Baustein ist ausgeschaltet: erst „eingeschaltet“ anhaken.");
    } else if (engine_.storedTask(slot, kKiwasTask).empty()) {
        whyNot = QStringLiteral("Programmplatz %1 ist leer: erst ein Programm laden.").arg(slot);
    }
    const QString startTip =
        whyNot.isEmpty()
            ? QStringLiteral("Startet das Programm in Programmplatz %1, wie START in Kiwa")
                  .arg(slot)
            : whyNot;
    // Start's description stands for the state of all three buttons: it differs for no brick,
    // switched off, an empty slot and a ready one, and names the slot in the last two. The tool
    // tip would not compare equal, as explain() puts the button's name before it. On the first
    // call the description is still empty, so the buttons get set up.
    if (start_->accessibleDescription() == startTip && start_->isEnabled() == whyNot.isEmpty()) {
        return false;
    }
    // An empty slot does not count here: it disables Start and Stopp, but opening a file is the
    // way to fill it.
    const bool reachable = brick_ && engine_.switchedOn();
    explain(*open_, reachable,
            reachable ? QStringLiteral("Lädt eine Datei mit einem Aufruf je Zeile oder die "
                                       "Programme eines Journals in den Baustein")
                      : whyNot);
    explain(*start_, whyNot.isEmpty(), startTip);
    explain(*stop_, whyNot.isEmpty(),
            whyNot.isEmpty() ? QStringLiteral("Hält das Programm an und schaltet alle Motoren "
                                              "aus, wie STOP in Kiwa")
                             : whyNot);
    return true;
}

void ProgramOpening::setCompact(bool compact) {
    const int icon =
        style()->pixelMetric(compact ? QStyle::PM_SmallIconSize : QStyle::PM_ButtonIconSize);
    for (QToolButton* part : {open_, start_, stop_}) {
        part->setToolButtonStyle(compact ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        part->setAutoRaise(compact);
        part->setIconSize({icon, icon});
    }
}

void ProgramOpening::askAndOpen() {
    ProgramDialog dialog(this, engine_.brick().selectedSlot());
    if (const std::optional<ProgramChoice> choice = dialog.ask()) open(choice->path, choice->slot);
}

bool ProgramOpening::open(const QString& path, std::int16_t slot) {
    bool loaded = false;
    // callBrick() does not pass an error on, so loaded turns true only when the function ran to
    // its end. Reading the file happens inside it too, so that an unreadable file also ends in a
    // warning.
    callBrick([&](IDispatch&) {
        const std::variant<ProgramFile, JournalPrograms> opened = readProgramOrJournal(path);
        if (const auto* program = std::get_if<ProgramFile>(&opened)) {
            openProgram(*program, slot);
        } else {
            openJournal(std::get<JournalPrograms>(opened));
        }
        loaded = true;
    });
    return loaded;
}

void ProgramOpening::openProgram(const ProgramFile& program, std::int16_t slot) {
    if (program.body.empty()) {
        refuse(QStringLiteral("%1: Die Datei enthält keinen Aufruf des Bausteins, also kein "
                              "Programm.")
                   .arg(program.path));
    }
    // Comes before the download, so that an error here ends the opening with nothing sent to the
    // brick.
    refuseOwnTaskEnd(program);
    downloadProgram(*brick_, program, slot);
    const QString name = QFileInfo(program.path).fileName();
    // Has to follow the download, because a download into a slot ends the name kept for it. If the
    // download throws, no name is set.
    names_.remember(slot, name);
    confirmDownload(*brick_);
    Q_EMIT told(QStringLiteral("„%1“ ist in Programmplatz %2 geladen.").arg(name).arg(slot));
}

void ProgramOpening::openJournal(const JournalPrograms& journal) {
    if (journal.downloads == 0) {
        refuse(QStringLiteral("%1: Im Journal hat Kiwa kein Programm in den Baustein geladen.")
                   .arg(journal.path));
    }
    // No file name is remembered here, so these programs go by the brick's own names for them.
    loadJournalPrograms(*brick_, journal);
    confirmDownload(*brick_);
    Q_EMIT told(journalSummary(journal));
}

template <typename Calls>
void ProgramOpening::callBrick(Calls calls) {
    if (!brick_) return;
    try {
        calls(*brick_);
    } catch (const spirit::ReadableError& error) {
        // Calls made before the error may already have changed the brick, so listeners hear of a
        // failed action too, and before the warning appears.
        Q_EMIT brickCalled();
        Warning::show(this, QString::fromUtf8(error.what()));
        return;
    }
    Q_EMIT brickCalled();
}

}  // namespace vbrick
