#pragma once

#include <QUndoCommand>
#include <functional>
#include <optional>

namespace vbrick {

// One edit of the scene for the undo history: what it does and what undoes it, both acting on
// the world. Edits of one kind on one thing in a row (a size spun up step by step) may be taken
// together as one, so that a single undo takes them all back.
class SceneEdit : public QUndoCommand {
public:
    using Action = std::function<void()>;

    // Joined to the next edit of the same kind on the same thing.
    struct Series {
        int kind = 0;
        std::size_t index = 0;
        bool operator==(const Series&) const = default;
    };

    SceneEdit(const QString& text, Action redo, Action undo, std::optional<Series> series = {});

    void redo() override { redo_(); }
    void undo() override { undo_(); }
    int id() const override { return series_ ? series_->kind : -1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    Action redo_;
    Action undo_;
    std::optional<Series> series_;
};

}  // namespace vbrick
