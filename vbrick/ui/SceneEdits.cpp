#include "ui/SceneEdits.h"

#include <utility>

namespace vbrick {

SceneEdit::SceneEdit(const QString& text, Action redo, Action undo, std::optional<Series> series)
    : redo_(std::move(redo)), undo_(std::move(undo)), series_(series) {
    setText(text);
}

bool SceneEdit::mergeWith(const QUndoCommand* other) {
    // QUndoStack asks only for an edit of the same id, which only a series has.
    const auto* next = static_cast<const SceneEdit*>(other);
    if (next->series_ != series_) return false;
    redo_ = next->redo_;
    return true;
}

}  // namespace vbrick
