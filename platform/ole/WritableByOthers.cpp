/*
 * Judges by owner and mode bits whether another user could change what lies at a path, and reports
 * a refusal on stderr. The checks run from owner to everyone to group, and the first that applies
 * supplies the reason.
 */
#include "ole/WritableByOthers.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <cstdio>
#include <cstring>

namespace {

// The user's own group, as Debian makes one for every user: named after the user, no members.
bool isPrivateGroupOfUser(gid_t group, uid_t user) {
    const passwd* account = ::getpwuid(user);
    const struct group* entry = ::getgrgid(group);
    // Either lookup may find no entry, for instance for a group id without a name; the group then
    // counts as shared.
    if (!account || !entry) return false;
    return std::strcmp(account->pw_name, entry->gr_name) == 0 &&
           (!entry->gr_mem || !entry->gr_mem[0]);
}

}  // namespace

QString writableByOthers(const QString& path) {
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
    const uid_t user = ::getuid();
    // An owner can change the mode at will, so a foreign owner is refused before the mode bits are
    // looked at.
    if (info.st_uid != 0 && info.st_uid != user) {
        return QStringLiteral("gehört einem anderen Benutzer");
    }
    if (info.st_mode & S_IWOTH) return QStringLiteral("alle Benutzer können dort schreiben");
    // Group 0 counts as the system. The account lookups come last, so they run only for a path
    // that another group can write.
    if ((info.st_mode & S_IWGRP) && info.st_gid != 0 && !isPrivateGroupOfUser(info.st_gid, user)) {
        return QStringLiteral("eine Gruppe anderer Benutzer kann dort schreiben");
    }
    return {};
}

bool trustedToLoad(const QString& path, const QString& kind) {
    const QString reason = writableByOthers(path);
    if (reason.isEmpty()) return true;
    std::fprintf(stderr, "Kiwa: %s %s übergangen: %s.\n", kind.toLocal8Bit().constData(),
                 QDir::toNativeSeparators(path).toLocal8Bit().constData(),
                 reason.toLocal8Bit().constData());
    return false;
}
