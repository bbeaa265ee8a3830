#pragma once

// Qt looks for its own plugins (platforms, styles, image formats, …) in its installed folder and
// also beside the program. A program started from a folder that others can write, such as a
// copy in /tmp, would then run their code, as a component from such a folder may not. Call this
// before the application object is made: Qt then looks only in its installed folder and in those
// the user names in QT_PLUGIN_PATH, never in the program's own folder.
void keepQtPluginsToInstalledFolders();
