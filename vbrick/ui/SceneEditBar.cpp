/*
 * Builds the bar's controls and keeps them in step with the editor, which holds the state they
 * show. Input goes to SceneEditor, or straight to its undo stack. The editor answers with changed
 * or selectionChanged, and showScene and showForm then write its state back into the controls.
 * Edits that may be refused run through attempt, which puts the message into the label below the
 * tools. Writing back must not look like input, so showForm blocks the spin boxes' signals and the
 * shape box is connected by a signal that only the user triggers.
 */
#include "ui/SceneEditBar.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/FlowLayout.h"
#include "ui/SceneEditor.h"
#include "ui/SceneView.h"
#include "world/ObstacleShapes.h"
#include "world/SceneEditLimits.h"
#include "world/SceneFile.h"

namespace vbrick {

namespace {

constexpr int kSpacing = 2;

QPushButton* button(const QString& text, const QString& objectName, const QString& toolTip) {
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    // A click leaves the focus in the scene, where Delete removes what is selected.
    button->setFocusPolicy(Qt::TabFocus);
    // It has no parent yet; the layout it is added to hands it to a widget, which then owns it.
    return button;
}

QDoubleSpinBox* centimetres(const QString& objectName, const QString& accessibleName) {
    auto* spin = new QDoubleSpinBox;
    spin->setObjectName(objectName);
    spin->setAccessibleName(accessibleName);
    spin->setDecimals(1);
    spin->setRange(editlimits::kMinObstacleCm, editlimits::kMaxObstacleCm);
    spin->setSuffix(QStringLiteral(" cm"));
    // A typed number is reported once it is finished, not at every key. Otherwise typing 25 would
    // first apply 2 as a size.
    spin->setKeyboardTracking(false);
    return spin;
}

// A length of the obstacle's kind, in the label and the spin box it names.
void showMeasure(QLabel& label, QDoubleSpinBox& spin, const ObstacleMeasure& measure) {
    const QString name = QString::fromUtf8(measure.caption);
    label.setText(name + u':');
    spin.setAccessibleName(name + QStringLiteral(" des Hindernisses"));
}

QLabel* caption(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

SceneEditBar::SceneEditBar(SceneEditor& editor, SceneView& view, QWidget* parent)
    : QWidget(parent), editor_(editor), view_(view) {
    setObjectName(QStringLiteral("sceneEditBar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    auto* tools = new QWidget;
    auto* flow = new FlowLayout(tools);
    flow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tools);

    QHBoxLayout* history = addRow(*flow, kSpacing);
    undo_ = button(QStringLiteral("Rückgängig"), QStringLiteral("undoEdit"), {});
    redo_ = button(QStringLiteral("Wiederholen"), QStringLiteral("redoEdit"), {});
    // The stack needs no attempt around it: undo and redo replay edits that were checked when they
    // were made. Its indexChanged makes the editor emit changed, which brings the bar up to date.
    connect(undo_, &QPushButton::clicked, &editor_.history(), &QUndoStack::undo);
    connect(redo_, &QPushButton::clicked, &editor_.history(), &QUndoStack::redo);
    history->addWidget(undo_);
    history->addWidget(redo_);

    QHBoxLayout* naming = addRow(*flow, kSpacing);
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("sceneName"));
    name_->setAccessibleName(QStringLiteral("Name der Szene"));
    name_->setToolTip(
        QStringLiteral("Mit der Eingabetaste übernehmen; die Szene wird unter "
                       "diesem Namen gespeichert."));
    // This comes with the Enter key and also when the field loses the focus, so rename must cope
    // with a name nobody changed.
    connect(name_, &QLineEdit::editingFinished, this, &SceneEditBar::rename);
    naming->addWidget(caption(QStringLiteral("Name:"), name_));
    naming->addWidget(name_);

    drawWalls_ = button(QStringLiteral("Wände zeichnen"), QStringLiteral("drawWalls"),
                        QStringLiteral("Eingeschaltet zeichnet die Maus mit gedrückter Taste eine "
                                       "gerade Wand in die Szene."));
    drawWalls_->setCheckable(true);
    // Connected to toggled rather than clicked, so that unchecking the button in hideEvent reaches
    // the view as well.
    connect(drawWalls_, &QPushButton::toggled, &view_, &SceneView::setDrawingWalls);
    flow->addWidget(drawWalls_);

    QHBoxLayout* form = addRow(*flow, kSpacing);
    shape_ = new QComboBox;
    shape_->setObjectName(QStringLiteral("obstacleShape"));
    shape_->setAccessibleName(QStringLiteral("Form des Hindernisses"));
    for (const ObstacleKind& kind : obstacleKinds()) {
        // The shape travels as item data, so the order of the entries need not follow the values
        // of the enum; applyForm and showForm both go by this data.
        shape_->addItem(QString::fromUtf8(kind.caption), static_cast<int>(kind.shape));
    }
    form->addWidget(caption(QStringLiteral("Hindernis:"), shape_));
    form->addWidget(shape_);
    width_ =
        centimetres(QStringLiteral("obstacleWidth"), QStringLiteral("Breite des Hindernisses"));
    height_ =
        centimetres(QStringLiteral("obstacleHeight"), QStringLiteral("Höhe des Hindernisses"));
    widthLabel_ = caption(QStringLiteral("Breite:"), width_);
    heightLabel_ = caption(QStringLiteral("Höhe:"), height_);
    // Apart, so that the narrow window breaks the line between them.
    QHBoxLayout* width = addRow(*flow, kSpacing);
    width->addWidget(widthLabel_);
    width->addWidget(width_);
    QHBoxLayout* height = addRow(*flow, kSpacing);
    height->addWidget(heightLabel_);
    height->addWidget(height_);
    // Unlike currentIndexChanged, activated comes only from a choice by the user, so showForm can
    // set the index without starting an edit.
    connect(shape_, &QComboBox::activated, this, &SceneEditBar::applyForm);
    connect(width_, &QDoubleSpinBox::valueChanged, this, &SceneEditBar::applyForm);
    connect(height_, &QDoubleSpinBox::valueChanged, this, &SceneEditBar::applyForm);
    auto* add = button(QStringLiteral("Hindernis hinzufügen"), QStringLiteral("addObstacle"),
                       QStringLiteral("Ein Hindernis dieser Form und Größe vor das Fahrzeug "
                                      "stellen"));
    connect(add, &QPushButton::clicked, this,
            [this] { attempt([this] { editor_.addObstacle(); }); });
    flow->addWidget(add);

    refusal_ = new QLabel;
    refusal_->setObjectName(QStringLiteral("editRefusal"));
    refusal_->setWordWrap(true);
    refusal_->hide();
    column->addWidget(refusal_);

    connect(&view_, &SceneView::refused, this, &SceneEditBar::showRefusal);
    connect(&editor_, &SceneEditor::selectionChanged, this, &SceneEditBar::showForm);
    connect(&editor_, &SceneEditor::changed, this, &SceneEditBar::showScene);
    // The signals tell only of changes from here on, so the controls are filled once by hand.
    showForm();
    showScene();
}

void SceneEditBar::addShortcutsTo(QWidget& window) {
    QUndoStack* history = &editor_.history();
    // The window is the shortcut's parent, not the bar, as shortcuts of a hidden widget do not
    // fire.
    new QShortcut(QKeySequence::Undo, &window, history, &QUndoStack::undo);
    // Ctrl+Y is the redo key of other systems; one shortcut holds both, as two would be ambiguous
    // where the system's redo keys include it.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    if (!redoKeys.contains(ctrlY)) redoKeys << ctrlY;
    auto* redo = new QShortcut(&window);
    redo->setKeys(redoKeys);
    connect(redo, &QShortcut::activated, history, &QUndoStack::redo);
}

void SceneEditBar::showRefusal(const QString& why) {
    refusal_->setText(why);
    refusal_->setVisible(!why.isEmpty());
}

void SceneEditBar::hideEvent(QHideEvent* event) {
    // Hidden tools draw no walls.
    drawWalls_->setChecked(false);
    QWidget::hideEvent(event);
}

template <typename Edit>
void SceneEditBar::attempt(Edit edit) {
    // Only a SceneError counts as a refusal; anything else passes on. The message is shown after
    // the edit has ended, because an edit may emit changed on its way, and showScene would wipe a
    // message set earlier. It stays until the next change of the scene.
    try {
        edit();
    } catch (const SceneError& error) {
        showRefusal(error.message());
    }
}

void SceneEditBar::applyForm() {
    const auto shape = static_cast<Obstacle::Shape>(shape_->currentData().toInt());
    attempt([&] { editor_.setObstacleForm(shape, {width_->value(), height_->value()}); });
    // Shows what the editor really took: the fitted size, or after a refusal the form as it was
    // before.
    showForm();
}

void SceneEditBar::showForm() {
    const Obstacle form = editor_.obstacleForm();
    const std::span<const ObstacleMeasure> measures = obstacleKind(form.shape).measures;
    // Without the blockers, setValue would call applyForm halfway through. If the boxes hold 10 by
    // 10 and an obstacle of 30 by 20 is selected, setting the width would apply 30 by 10 to it
    // before the height is written.
    const QSignalBlocker blockWidth(width_);
    const QSignalBlocker blockHeight(height_);
    shape_->setCurrentIndex(shape_->findData(static_cast<int>(form.shape)));
    width_->setValue(form.size.width());
    height_->setValue(form.size.height());
    // Every kind must have at least one measure, as the first is read unchecked.
    showMeasure(*widthLabel_, *width_, measures.front());
    if (measures.size() > 1) showMeasure(*heightLabel_, *height_, measures[1]);
    // The label shares this parent, so both vanish together. The hidden box keeps a value, which
    // applyForm still hands over with the width.
    height_->parentWidget()->setVisible(measures.size() > 1);
}

void SceneEditBar::showScene() {
    const QUndoStack& history = editor_.history();
    undo_->setEnabled(history.canUndo());
    redo_->setEnabled(history.canRedo());
    undo_->setToolTip(QStringLiteral("Rückgängig: %1 (Strg+Z)").arg(history.undoText()));
    redo_->setToolTip(
        QStringLiteral("Wiederholen: %1 (Strg+Umschalt+Z oder Strg+Y)").arg(history.redoText()));
    // A name being typed survives changes made meanwhile, such as an undo by button; setText marks
    // the field as unmodified again.
    if (!name_->isModified()) showName();
    showForm();
    // Any change of the scene makes an older refusal outdated.
    showRefusal({});
}

void SceneEditBar::rename() {
    attempt([this] { editor_.rename(name_->text()); });
    name_->setModified(false);
    // The field may differ from the scene's name: blanks around it are trimmed, so " Halle "
    // becomes "Halle", and a refused name gives way to the one still in force.
    showName();
}

void SceneEditBar::showName() {
    name_->setText(editor_.scene().name);
    // A long name shows its beginning.
    name_->setCursorPosition(0);
}

}  // namespace vbrick
