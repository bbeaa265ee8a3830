#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "sim/Simulation.h"
#include "ui/BrickWindow.h"
#include "ui/SceneView.h"
#include "ui/Warning.h"
#include "world/BuiltInScenes.h"

namespace vbrick {

// The brick window as its tests open it: on the arena with seed 3, its parts found by their
// object names, and the warnings it gives collected rather than shown.
class BrickWindowFixture {
protected:
    void create() {
        simulation_ = std::make_unique<Simulation>(loadBuiltInScene(BuiltInScene::Arena), 3);
        window_ = std::make_unique<BrickWindow>(*simulation_);
    }
    // Creates and shows the window at 1000 x 800 with a folder for the test's files; false when
    // the folder or the window's exposure failed.
    [[nodiscard]] bool open() {
        folder_ = std::make_unique<QTemporaryDir>();
        create();
        window_->resize(1000, 800);
        window_->show();
        warnings_.clear();
        Warning::redirect([this](const QString& text) { warnings_ << text; });
        return folder_->isValid() && QTest::qWaitForWindowExposed(window_.get());
    }
    void destroy() {
        Warning::redirect({});
        window_.reset();
        simulation_.reset();
    }

    template <typename T>
    T* child(const QString& name) const {
        T* found = window_->findChild<T*>(name);
        if (!found) qFatal("no child %s", qPrintable(name));
        return found;
    }
    SceneView* view() const { return child<SceneView>(QStringLiteral("sceneView")); }
    // Where a floor point appears in the scene view at its present zoom.
    QPoint widgetPoint(QPointF cm) const { return view()->mapping().toWidget(cm).toPoint(); }

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<Simulation> simulation_;
    std::unique_ptr<BrickWindow> window_;
    QStringList warnings_;
};

}  // namespace vbrick
