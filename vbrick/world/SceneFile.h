#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>

#include "ReadableError.h"
#include "world/Scene.h"

namespace vbrick {

// A scene file is JSON beside its floor image; lengths in cm, heading in degrees (see Pose):
//   {"name": "Arena", "floor": "arena.png", "pixelsPerCm": 4,
//    "start": {"x": 35, "y": 35, "heading": 0},
//    "walls": [{"x1": 0, "y1": 0, "x2": 200, "y2": 0}],
//    "obstacles": [{"shape": "rectangle", "x": 150, "y": 40, "width": 24, "height": 16},
//                  {"shape": "circle", "x": 110, "y": 75, "diameter": 14}]}
// "floor" is relative to the JSON file; an obstacle's x and y are its centre. "name", "walls"
// and "obstacles" may be left out.

// Why a scene or floor image cannot be used, in German for the user.
class SceneError : public spirit::ReadableError {
public:
    explicit SceneError(const QString& message) : spirit::ReadableError(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// What a floor must be, so that the vehicle fits on it and its light grid stays small.
namespace floorlimits {
inline constexpr int kMinPixels = 10;
inline constexpr int kMaxPixels = 8000;
inline constexpr double kMinPixelsPerCm = 0.5;
inline constexpr double kMaxPixelsPerCm = 50.0;
inline constexpr double kMinCm = 25.0;
inline constexpr double kMaxCm = 600.0;
// Every coordinate and length in a scene file lies within this many cm of the floor's corner: a
// classroom floor, with room for walls around it.
inline constexpr double kMaxCoordinateCm = 2 * kMaxCm;
// More would slow every brick millisecond down and is no scene a class builds.
inline constexpr int kMaxObstacles = 1000;
inline constexpr int kMaxWalls = 1000;
// A scene file with the most walls and obstacles is some 400 kB; anything larger is refused
// before it is read, so that a stray huge file cannot take the machine's memory.
inline constexpr qint64 kMaxSceneFileBytes = 2 * 1024 * 1024;
}  // namespace floorlimits

// Throws SceneError for a missing, unreadable or too large file, broken JSON, a missing or wrong
// entry, too many walls or obstacles, a floor that is no image or breaks the limits, or a start
// pose off the floor.
Scene loadScene(const QString& jsonPath);

// Reads the floor a scene names: its path beside the scene file and the scene's scale.
using FloorReader = std::function<QImage(const QString& floorPath, double pixelsPerCm)>;

// The scene in the JSON text of the file at jsonPath, which names it in messages; readFloor
// supplies the floor. Throws SceneError as loadScene does.
Scene sceneFromJson(const QByteArray& json, const QString& jsonPath, const FloorReader& readFloor);

// A floor image from a device, checked and made opaque as loadScene does with a floor file; name
// stands for it in messages. Throws SceneError.
QImage floorFromDevice(QIODevice& device, const QString& name, double pixelsPerCm);

// Writes the JSON and, beside it, the floor as a PNG named like it ("x.json", "x.png"). The PNG
// replaces no picture but the floor of the scene file it replaces: when "x.png" is taken by
// anything else, the floor goes to the first free "x-2.png", "x-3.png", … and the JSON names it.
// Both files are written in full before either takes its place, so that a failed write leaves
// an old scene whole. Throws SceneError, with the system's reason, for a file it cannot write,
// and writes nothing for a scene whose start is off the floor or blocked, which would not open.
void saveScene(const Scene& scene, const QString& jsonPath);

// The JSON text saveScene writes for a scene whose floor is stored as floorName.
QByteArray sceneToJson(const Scene& scene, const QString& floorName);

// A scene with no walls or obstacles on a floor image of the user's, the vehicle in its middle.
Scene sceneFromImage(const QString& imagePath, double pixelsPerCm);

// The size of a floor image in pixels, read without decoding it; throws SceneError, as loading
// it would, for a missing file, one that is no image or one of too few or too many pixels.
QSize floorImageSize(const QString& imagePath);

// The widths in cm a floor image of this size may be given: its scale and both its sides then
// keep within the limits above. minCm > maxCm when no width does.
struct FloorWidths {
    double minCm = 0.0;
    double maxCm = 0.0;
};
FloorWidths allowedFloorWidths(QSize pixels);

}  // namespace vbrick
