#pragma once

#include <QPointF>
#include <QString>
#include <vector>

namespace vbrick {

struct Scene;

// Draws the scene's floor at its own size, its walls and obstacles, and the driven path over
// them, the start marked green and the end red; saves it as PNG. Throws spirit::ReadableError with
// a German message and the system's reason when the file cannot be written whole.
void savePathPicture(const Scene& scene, const std::vector<QPointF>& path, const QString& file);

}  // namespace vbrick
