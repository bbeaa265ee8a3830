#include "ComponentRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

#include "Apartment.h"
#include "Exceptions.h"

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

QStringList ComponentRegistry::searchFolders() {
    const QDir programDir(QCoreApplication::applicationDirPath());
    return {programDir.filePath(QStringLiteral(KIWA_COMPONENT_DIR_NAME)),
            QDir::cleanPath(programDir.filePath(QStringLiteral(KIWA_INSTALLED_COMPONENT_DIR)))};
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
        for (const QString& file : dir.entryList(QDir::Files)) {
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
