#include "ole/ComponentRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

#include "ole/Apartment.h"
#include "ole/Exceptions.h"
#include "ole/WritableByOthers.h"

namespace {

// A folder or plugin that others could have changed is not loaded: it would run their code in
// the user's program.
bool trusted(const QString& path) {
    return trustedToLoad(path, QStringLiteral("Komponente"));
}

}  // namespace

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::registerClass(const QUuid& classId, Creator creator) {
    registered_[classId] = std::move(creator);
}

void ComponentRegistry::unregisterClass(const QUuid& classId) {
    registered_.erase(classId);
}

// Beside the program, and in the library folder of its installation: the one fixed when it was
// built, or, for a program in the bin/ folder of an installation tree moved elsewhere, that
// tree's own. A program copied anywhere else looks nowhere above its own folder.
QStringList ComponentRegistry::searchFolders() {
    const QDir programDir(QCoreApplication::applicationDirPath());
    QStringList folders{programDir.filePath(QStringLiteral(KIWA_COMPONENT_DIR_NAME)),
                        QStringLiteral(KIWA_INSTALL_PREFIX "/" KIWA_INSTALLED_COMPONENT_DIR)};
    if (programDir.dirName() == QStringLiteral(KIWA_INSTALL_BINDIR)) {
        folders << QDir::cleanPath(
            programDir.filePath(QStringLiteral("../" KIWA_INSTALLED_COMPONENT_DIR)));
    }
    folders.removeDuplicates();
    return folders;
}

std::unique_ptr<OleObject> ComponentRegistry::create(const QUuid& classId) {
    if (!OleApartment::isInitialized()) throw EOleSysError(hresult::NotInitialized);
    if (auto found = registered_.find(classId); found != registered_.end()) {
        return found->second();
    }
    if (ComponentFactory* factory = findPlugin(classId)) return factory->create(classId);
    throw EOleSysError(QStringLiteral("%1: %2").arg(sysErrorMessage(hresult::ClassNotRegistered),
                                                    classId.toString(QUuid::WithBraces).toUpper()),
                       hresult::ClassNotRegistered);
}

ComponentFactory* ComponentRegistry::findPlugin(const QUuid& classId) {
    for (const QString& folder : searchFolders()) {
        const QDir dir(folder);
        if (!dir.exists() || !trusted(folder)) continue;
        for (const QString& file : dir.entryList(QDir::Files)) {
            if (!trusted(dir.filePath(file))) continue;
            QPluginLoader loader(dir.filePath(file));
            const QJsonArray ids = loader.metaData()
                                       .value(QStringLiteral("MetaData"))
                                       .toObject()
                                       .value(QStringLiteral("classIds"))
                                       .toArray();
            for (const auto& id : ids) {
                if (QUuid::fromString(id.toString()) != classId) continue;
                if (auto* factory = qobject_cast<ComponentFactory*>(loader.instance())) {
                    return factory;
                }
                throw EOleSysError(QStringLiteral("%1: %2").arg(sysErrorMessage(hresult::Fail),
                                                                loader.errorString()),
                                   hresult::Fail);
            }
        }
    }
    return nullptr;
}
