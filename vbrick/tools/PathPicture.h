#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <vector>

namespace vbrick {

struct Scene;

// What the picture shows of a run over its scene.
struct DrivenPath {
    std::vector<QPointF> points;  // the axle's way in floor centimetres, the first the start
    double endHeading = 0.0;      // degrees, as Pose
    std::vector<QPointF> bumps;   // where the bumper struck
};

// The marks' colours; a ring for the start and an arrow for the end keep both in sight where a
// program ends where it began.
namespace pathmarks {
inline const QColor kPath(0, 90, 200);
inline const QColor kStart(0, 150, 0);
inline const QColor kEnd(215, 0, 0);
inline const QColor kBump(255, 140, 0);
}  // namespace pathmarks

// The scene's floor at its own size with its walls and obstacles, the driven path over them, a
// ring at the start, an arrow at the end pointing the end heading, a cross at each bump, a scale
// bar and a legend. Text needs a QGuiApplication (the offscreen platform will do).
QImage pathPicture(const Scene& scene, const DrivenPath& driven);

// The scale bar's length: the longest of 1, 2, 5, 10, 20, 50, … cm that takes at most a fifth
// of the picture's width; 1 cm where even that is longer.
int scaleBarCm(double pixelsPerCm, int widthPixels);

// The picture saved as PNG. Throws spirit::ReadableError with a German message and the system's
// reason when the file cannot be written whole.
void savePathPicture(const Scene& scene, const DrivenPath& driven, const QString& file);

}  // namespace vbrick
