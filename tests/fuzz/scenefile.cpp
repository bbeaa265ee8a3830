// Scene files with their floor images, from memory: the input is the JSON text, a zero byte and
// the floor image's bytes. A scene is refused with a SceneError or comes out within the floor's
// limits, lights every point of the floor within the sensor's range, and reads back unchanged
// from the JSON that saving writes.
#include "world/SceneFile.h"

#include <QBuffer>
#include <QDir>
#include <cmath>
#include <typeinfo>

#include "FuzzInput.h"
#include "world/Collision.h"
#include "world/LightMap.h"

namespace {

using namespace vbrick;

const QString kSceneFolder = QStringLiteral("/szenen");
const QString kScenePath = kSceneFolder + QStringLiteral("/szene.json");
// Floors up to this many pixels also go through a PNG and back.
constexpr qint64 kPngRoundTripPixels = 256 * 256;

bool samePlacing(const Scene& a, const Scene& b) {
    return a.name == b.name && a.pixelsPerCm == b.pixelsPerCm && a.start == b.start &&
           a.walls == b.walls && a.obstacles == b.obstacles;
}

void checkLimits(const Scene& scene) {
    using namespace floorlimits;
    invariant(scene.pixelsPerCm >= kMinPixelsPerCm && scene.pixelsPerCm <= kMaxPixelsPerCm,
              "the scale is within its limits");
    const QSize pixels = scene.floor.size();
    invariant(pixels.width() >= kMinPixels && pixels.width() <= kMaxPixels &&
                  pixels.height() >= kMinPixels && pixels.height() <= kMaxPixels,
              "the floor's pixels are within their limits");
    const QSizeF cm = scene.sizeCm();
    invariant(cm.width() >= kMinCm && cm.width() <= kMaxCm && cm.height() >= kMinCm &&
                  cm.height() <= kMaxCm,
              "the floor's extent is within its limits");
    invariant(scene.floor.format() == QImage::Format_RGB32, "the floor is opaque");
    invariant(scene.obstacles.size() <= static_cast<std::size_t>(kMaxObstacles),
              "no more obstacles than allowed");
    invariant(scene.walls.size() <= static_cast<std::size_t>(kMaxWalls),
              "no more walls than allowed");
    invariant(scene.start.heading >= 0.0 && scene.start.heading < 360.0,
              "the start heading lies in [0, 360)");
    invariant(QRectF(QPointF(), cm).contains(scene.start.position()) &&
                  !bodyOverlaps(scene, scene.start.position()),
              "the vehicle starts free on the floor");
    for (const Obstacle& obstacle : scene.obstacles) {
        invariant(obstacle.size.width() > 0.0 && obstacle.size.height() > 0.0,
                  "an obstacle has an area");
    }
}

void checkLight(const Scene& scene) {
    const LightMap light(scene.floor, scene.pixelsPerCm);
    const QSizeF cm = scene.sizeCm();
    for (const QPointF at : {QPointF(), QPointF(cm.width(), cm.height()), scene.start.position(),
                             QPointF(-cm.width(), 2 * cm.height())}) {
        const int reading = light.reading(at);
        invariant(reading >= 30 && reading <= 60, "a light reading lies from 30 to 60");
    }
}

void checkRoundTrip(const Scene& scene) {
    QImage floor = scene.floor;
    if (qint64{floor.width()} * floor.height() <= kPngRoundTripPixels) {
        QBuffer png;
        png.open(QIODevice::ReadWrite);
        invariant(floor.save(&png, "PNG"), "a floor saves as PNG");
        png.seek(0);
        floor = floorFromDevice(png, QStringLiteral("boden.png"), scene.pixelsPerCm);
        invariant(floor == scene.floor, "a floor reads back from its PNG");
    }
    const Scene again = sceneFromJson(sceneToJson(scene, QStringLiteral("boden.png")), kScenePath,
                                      [&](const QString&, double) { return floor; });
    invariant(samePlacing(again, scene), "a scene reads back from the JSON saving writes");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Qt's image readers warn about every broken image; the fuzzer makes millions of them.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = input.indexOf('\0');
    const QByteArray json = split < 0 ? input : input.left(split);
    const QByteArray image = split < 0 ? QByteArray() : input.mid(split + 1);
    // The floor comes from the input's bytes, never from the path the scene names.
    const auto floorFromInput = [&](const QString& floorPath, double pixelsPerCm) {
        invariant(QDir::cleanPath(floorPath).startsWith(kSceneFolder + QLatin1Char('/')),
                  "a floor lies in the scene's folder: " + floorPath.toStdString());
        QBuffer buffer;
        buffer.setData(image);
        buffer.open(QIODevice::ReadOnly);
        return floorFromDevice(buffer, floorPath, pixelsPerCm);
    };
    Scene scene;
    try {
        scene = sceneFromJson(json, kScenePath, floorFromInput);
    } catch (const SceneError& error) {
        invariant(!error.message().isEmpty(), "a refused scene says why");
        return 0;
    } catch (const std::exception& error) {
        invariant(false, std::string("reading a scene threw ") + typeid(error).name() + ": " +
                             error.what());
    }
    checkLimits(scene);
    checkLight(scene);
    checkRoundTrip(scene);
    return 0;
}
